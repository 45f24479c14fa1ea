// The viewer's language on the page: ?lang= in the address, else the first of the browser's
// languages that the build has a catalogue for (languages.js, made from po/), else English. The
// texts that come from the program (the captions, the descriptions) are shown in it, each marked
// with its language; the page's own words are English yet, and so is the page's lang. A
// catalogue lacking a text leaves it English. The PC's screens stay English.
import { languages } from './languages.js';

const english = { language: 'en', messages: {}, descriptions: {} };
let catalogue = english;

// The language's code a tag names ("de-AT" -> "de"), if the build has it.
function known(tag) {
  if (!tag) return null;
  const code = String(tag).toLowerCase().split(/[-_]/)[0];
  return languages.some((language) => language.code === code) ? code : null;
}

// The language asked for: the address's (?lang=), else the browser's first known one, else
// English. An unknown one in the address is English, said nowhere.
export function languageAsked(asked, browserLanguages) {
  if (asked !== null && asked !== undefined) return known(asked) ?? 'en';
  for (const tag of browserLanguages ?? []) {
    const code = known(tag);
    if (code) return code;
  }
  return 'en';
}

// Loads the language's catalogue; English where it cannot be read.
export async function useLanguage(code) {
  const language = languages.find((entry) => entry.code === code);
  catalogue = english;
  if (language?.catalogue) {
    try {
      const response = await fetch(language.catalogue);
      if (response.ok) catalogue = await response.json();
    } catch {
      // Without its catalogue the page speaks English.
    }
  }
  return catalogue.language;
}

export const currentLanguage = () => catalogue.language;
export const tr = (text) => catalogue.messages[text] ?? text;
export const trDescription = (label, text) => catalogue.descriptions[label] ?? text;
// The language a pause's description is shown and spoken in.
export const descriptionLanguage = (label) =>
  catalogue.descriptions[label] ? catalogue.language : 'en';

// A text with its %s filled in order (a translation may take them as %1$s, %2$s, ...).
export function format(text, ...values) {
  let next = 0;
  return tr(text).replace(/%(?:(\d+)\$)?s|%%/g, (directive, number) => {
    if (directive === '%%') return '%';
    const value = number ? values[Number(number) - 1] : values[next++];
    return value === undefined ? '' : String(value);
  });
}

// A caption of the program's in the viewer's words: a Morse caption's letters stay letters.
const MORSE = '[Morse] ';
const TONE = /^\[Tone, ([0-9]+) Hz\]$/;
const captionPattern = (text) =>
  text.startsWith(MORSE) ? MORSE : TONE.test(text) ? '[Tone, %s Hz]' : text;
export function trCaption(text) {
  if (text.startsWith(MORSE)) return tr(MORSE) + text.slice(MORSE.length);
  const tone = TONE.exec(text);
  return tone ? format('[Tone, %s Hz]', tone[1]) : tr(text);
}
// The language a caption is shown in.
export const captionLanguage = (text) =>
  catalogue.messages[captionPattern(text)] ? catalogue.language : 'en';

export { languages };
