// Every option the page's address takes (?name or ?name=value), each with its default, the
// values it takes and what it does, in one list: the page reads them here alone, and the list of
// controls and the README show this list. A value the option does not take is ignored with one
// warning on the console: the page goes on as if it had not been given.

// Marks the texts the list of controls shows in the viewer's language (panels.js translates
// them); this module reads the address before any catalogue has come, and needs none.
const toTranslate = (text) => text;

// An option given bare where it could take seconds (?auto, ?kiosk): the program's default, known
// once it has loaded.
export const DEFAULT = 'default';

const flag = { values: '', parse: () => true };
// In ms; bare: the program's default. The range is the program's too, so a value outside it is
// brought to its nearest end once the program has loaded (withinRange).
const seconds = {
  values: 'SECONDS',
  parse: (text) => {
    if (text === '') return DEFAULT;
    const value = Number(text);
    if (!/^[0-9]+(\.[0-9]+)?$/.test(text) || !Number.isFinite(value)) return undefined;
    return value * 1000;
  },
};

// A value of ?auto or ?kiosk (ms) brought into the program's range for it ([least, most] ms).
export const withinRange = (ms, [least, most]) => Math.min(most, Math.max(least, ms));
const oneOf = (...choices) => ({
  values: choices.join(' | '),
  parse: (text) => (choices.includes(text) ? text : undefined),
});
// As orvademo's --clock, or with a T for the blank as an address writes it; empty: the default.
const CLOCK = /^[0-9]{4}-[0-9]{2}-[0-9]{2}[T ][0-9]{2}:[0-9]{2}:[0-9]{2}$/;
const clock = {
  values: 'YYYY-MM-DDTHH:MM:SS',
  parse: (text) => {
    if (text === '') return text;
    if (!CLOCK.test(text)) return undefined;
    const [date, time] = text.split(/[T ]/);
    const [year, month, day] = date.split('-').map(Number);
    const [hour, minute, second] = time.split(':').map(Number);
    const leap = year % 4 === 0 && (year % 100 !== 0 || year % 400 === 0);
    const days = [31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][month - 1];
    const valid = year >= 1 && day >= 1 && day <= days && hour < 24 && minute < 60 && second < 60;
    return valid ? text : undefined;
  },
};

// A value as a warning shows it: at most 40 characters, so that no address can flood the console.
const LONGEST_SHOWN = 40;
export function shownValue(text) {
  const characters = [...text];
  return characters.length <= LONGEST_SHOWN
    ? text
    : `${characters.slice(0, LONGEST_SHOWN - 1).join('')}…`;
}

// name: { values (as the documentation shows them), parse(text) -> value or undefined for a
// value it does not take, absent (the value when not given), byDefault (what the page does when
// it is not given, as the documentation says it), doc, shown (false: for tests) }. The list of
// controls (`?`) shows the options of this list, and the README's table is checked against it.
export const OPTIONS = {
  auto: {
    ...seconds,
    absent: null,
    byDefault: toTranslate('off'),
    doc: toTranslate(
      // TRANSLATORS: SECONDS is the value the address gives, as in ?auto=SECONDS.
      "plays by itself, a pause every SECONDS (bare: the default delay; beyond orvademo --auto's range: its nearest end)",
    ),
  },
  loop: {
    ...flag,
    absent: false,
    byDefault: toTranslate('off'),
    doc: toTranslate('starts again at the end'),
  },
  mute: {
    ...flag,
    absent: false,
    byDefault: toTranslate('off'),
    doc: toTranslate('starts with the speaker off'),
  },
  kiosk: {
    ...seconds,
    absent: null,
    byDefault: toTranslate('off'),
    doc: toTranslate(
      "a stand: auto play, resuming after SECONDS idle (beyond orvademo --kiosk's range: its nearest end); ESC does not end",
    ),
  },
  embed: {
    ...flag,
    absent: false,
    byDefault: toTranslate('off'),
    doc: toTranslate('for a frame: no heading, and the embedding messages'),
  },
  text: {
    ...flag,
    absent: false,
    byDefault: toTranslate('off'),
    doc: toTranslate('shows the screen as text'),
  },
  describe: {
    ...flag,
    absent: false,
    byDefault: toTranslate('off'),
    doc: toTranslate('shows what each pause means under the screen and speaks it'),
  },
  aspect: {
    ...oneOf('16:10', '4:3'),
    absent: '16:10',
    byDefault: '16:10',
    doc: toTranslate("the picture's shape: the PC's pixels, or the monitor's 4:3"),
  },
  scale: {
    ...oneOf('auto', 'sharp', 'exact'),
    absent: 'auto',
    byDefault: 'auto',
    doc: toTranslate(
      // TRANSLATORS: sharp, exact and auto are the values the address takes, kept as they are.
      'sharp: as large as the room allows; exact: whole device pixels a PC pixel; auto: exact where it is nearly as large',
    ),
  },
  lang: {
    values: 'CODE',
    // Any code: a language the page has no catalogue for is English, said nowhere.
    parse: (text) => text,
    absent: null,
    byDefault: toTranslate("the browser's languages"),
    doc: toTranslate(
      "the viewer's words in that language where the page has it (the settings list them); the PC's screens stay English",
    ),
  },
  clock: {
    ...clock,
    absent: '',
    byDefault: toTranslate("the browser's clock"),
    doc: toTranslate("starts the tour's clock there (UTC)"),
  },
  virtual: {
    ...flag,
    absent: false,
    byDefault: toTranslate('off'),
    doc: 'a replay on the virtual clock (tests)',
    shown: false,
  },
  'virtual-time': {
    ...flag,
    absent: false,
    byDefault: toTranslate('off'),
    doc: "the player's clock jumps over its waits (tests)",
    shown: false,
  },
  probe: {
    ...flag,
    absent: false,
    byDefault: toTranslate('off'),
    doc: 'notes the functions on the stack at each wait (tests)',
    shown: false,
  },
};

// The options of an address's query: every name of OPTIONS with its value. Unknown names and
// values an option does not take are each warned about once and ignored.
export function readOptions(search, warn = (text) => console.warn(text)) {
  const params = new URLSearchParams(search);
  const options = {};
  for (const [name, option] of Object.entries(OPTIONS)) {
    options[name] = option.absent;
    if (!params.has(name)) continue;
    const text = params.get(name);
    const value = option.parse(text);
    if (value === undefined) {
      warn(
        `orvademo: ?${name}=${shownValue(text)} ignored: ${name} takes ${option.values || 'no value'}`,
      );
      continue;
    }
    options[name] = value;
  }
  for (const name of new Set(params.keys())) {
    if (!(name in OPTIONS))
      warn(`orvademo: ?${shownValue(name)} ignored: the page has no such option`);
  }
  return options;
}

// An option as the documentation names it: ?name, or ?name=VALUES where it takes a value.
export const optionSyntax = (name, option) =>
  option.values ? `?${name}=${option.values}` : `?${name}`;

// The scaling mode the screen takes (scaling.js's MODES).
export const scalingModeOf = (options) => (options.aspect === '4:3' ? '4:3' : options.scale);

let read = null;
// The page's own address's options, read once (so each warning comes once).
export function pageOptions() {
  read ||= readOptions(location.search);
  return read;
}
