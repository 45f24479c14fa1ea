// The viewer's language on the page: ?lang= in the address, else the first of the browser's
// languages that the build has a catalogue for (languages.js, made from po/), else English. The
// page's own words and the texts that come from the program (the captions, the descriptions) are
// shown in it; the page's lang says it, and a text a catalogue lacks stays English (a program's
// text then marked so). The PC's screens stay English, and are marked so.
const english = { language: 'en', messages: {}, descriptions: {} };
let catalogue = english;
// The build's languages (languages.js), read when the page chooses one: until then, and for the
// scripts that word things without a build (the transcript's, Node's tests), English alone.
let languages = [{ code: 'en', name: 'English', catalogue: null }];
export const knownLanguages = () => languages;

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

// Chooses the language (languageAsked) and loads its catalogue; English where it cannot be read.
export async function useLanguage(asked, browserLanguages) {
  catalogue = english;
  try {
    ({ languages } = await import('./languages.js'));
  } catch {
    // A page without its list of languages speaks English.
  }
  const code = languageAsked(asked, browserLanguages);
  const language = languages.find((entry) => entry.code === code);
  if (language?.catalogue) {
    try {
      const response = await fetch(language.catalogue);
      if (response.ok) catalogue = await response.json();
    } catch {
      // Without its catalogue the page speaks English.
    }
  }
  document.documentElement.lang = catalogue.language;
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

// A number as the language writes it, with `digits` after its point ("0,5" in German).
export const formatNumber = (value, digits = 0) =>
  new Intl.NumberFormat(catalogue.language, {
    minimumFractionDigits: digits,
    maximumFractionDigits: Math.max(digits, 1),
  }).format(value);

// Markup a translation of the page's may hold: the words' own emphasis and keys, and a span the
// page fills later (the chapters' numbers), named by its class; never more.
const MARKUP = new Set(['B', 'KBD', 'CODE', 'SPAN']);

// A translation with markup as nodes, or null where it holds anything but MARKUP with no
// attribute but a class (a catalogue is text, never the page's structure).
function markupOf(text) {
  const template = document.createElement('template');
  template.innerHTML = text;
  const elements = [...template.content.querySelectorAll('*')];
  const plain = elements.every(
    (element) =>
      MARKUP.has(element.tagName) &&
      [...element.attributes].every((attribute) => attribute.name === 'class'),
  );
  return plain ? [...template.content.childNodes] : null;
}

// The attributes of the page's own words: a control's name, its tooltip, a field's hint.
const WORDED_ATTRIBUTES = ['aria-label', 'title', 'placeholder'];

// The page's own words in `root` in the viewer's language: each element marked data-tr (its
// content, the English of index.html being the text to translate, markup and all), and the
// names, tooltips and hints of every element. Once, after the language's catalogue has come.
export function translatePage(root = document) {
  if (catalogue === english) return;
  if (root === document) {
    document.title = tr(document.title);
    const about = document.querySelector('meta[name="description"]');
    if (about) about.content = tr(about.content);
  }
  for (const element of root.querySelectorAll('[data-tr]')) {
    const translation = catalogue.messages[element.innerHTML];
    if (translation === undefined) continue;
    if (element.children.length === 0) {
      element.textContent = translation;
    } else {
      const nodes = markupOf(translation);
      if (nodes) element.replaceChildren(...nodes);
    }
  }
  for (const name of WORDED_ATTRIBUTES) {
    for (const element of root.querySelectorAll(`[${name}]`))
      element.setAttribute(name, tr(element.getAttribute(name)));
  }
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
