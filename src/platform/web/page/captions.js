// Captions for the sounds: the program names each sound as its tones reach the speaker (the
// alert's kind, the Morse text spelt letter by letter). The caption stands under the screen while
// the sound lasts and a moment after, and a screen reader hears it once, when the sound is over,
// with all it came to say. The program names them in English; they are shown in the viewer's
// words (page_language.js), Morse letters as they are.
import { captionLanguage, trCaption } from './page_language.js';

const captions = {
  shown: null, // the element under the screen
  region: null, // a polite live region of its own, apart from the screen's announcements
  replay: false, // on the virtual clock the program's times are not the page's
  sound: null, // { start, whenOver, until } of the sound being captioned
  timers: [],
  onCaption: () => {},
};

// listener(fromMs, text) hears each caption as it comes to stand (the replay's record).
export function setUpCaptions({ shown, region, replay, listener }) {
  Object.assign(captions, { shown, region, replay, onCaption: listener || (() => {}) });
}

// The caption's line keeps its room when empty, so that the picture does not move.
function show(text, lang = 'en') {
  captions.shown.textContent = text;
  captions.shown.lang = lang;
}

function clearTimers() {
  for (const timer of captions.timers) clearTimeout(timer);
  captions.timers = [];
}

// The sound is over: its whole caption is said once.
function soundOver() {
  const { sound } = captions;
  if (!sound) return;
  captions.sound = null;
  captions.onCaption(sound.until / 1000, sound.whenOver);
  show(sound.whenOver, sound.lang);
  const item = document.createElement('p');
  item.textContent = sound.whenOver;
  item.lang = sound.lang;
  captions.region.replaceChildren(item);
}

// A caption from the program (times in microseconds on its monotonic clock, which is the page's
// performance.now when live); the empty text takes the caption away at once.
export function caption(
  englishText,
  englishWhenOver,
  soundStartUs,
  fromUs,
  untilUs,
  lingerUntilUs,
) {
  const text = englishText && trCaption(englishText);
  const whenOver = englishWhenOver && trCaption(englishWhenOver);
  clearTimers();
  if (!text) {
    captions.sound = null;
    show('');
    return;
  }
  if (captions.sound && captions.sound.start !== soundStartUs) soundOver();
  const lang = captionLanguage(englishText);
  captions.sound = { start: soundStartUs, whenOver, until: untilUs, lang };
  captions.onCaption(fromUs / 1000, text);
  show(text, lang);
  // On the virtual clock the caption stands until the tour waits for a key.
  if (captions.replay) return;
  const after = (us) => Math.max(0, us / 1000 - performance.now());
  captions.timers.push(
    setTimeout(soundOver, after(untilUs)),
    setTimeout(() => show(''), after(lingerUntilUs)),
  );
}

// The tour waits for a key: on the virtual clock every sound before it is over.
export function atPause() {
  if (captions.replay) tourStopped();
}

// Nothing more will sound.
export function tourStopped() {
  clearTimers();
  soundOver();
  show('');
}
