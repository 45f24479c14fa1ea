// Captions for the sounds: the program names each sound as its tones come (the alert's kind, the
// Morse text spelt letter by letter); the caption stands under the screen while the sound lasts,
// and a screen reader hears it once, when the sound is over, with all it came to say.

const captions = {
  shown: null,        // the element under the screen
  region: null,       // a polite live region of its own, apart from the screen's announcements
  replay: false,      // on the virtual clock the sound's times are not the page's
  sound: null,        // { start, text } of the sound being captioned
  endTimer: 0,
  onCaption: () => {},
};

// listener(startMs, endMs, text) hears each caption as it comes (the replay's record).
export function setUpCaptions({ shown, region, replay, listener }) {
  Object.assign(captions, { shown, region, replay, onCaption: listener || (() => {}) });
}

function show(text) {
  captions.shown.textContent = text;
  captions.shown.hidden = !text;
}

// The sound is over: the caption goes, and its last text is said once.
function soundEnded() {
  clearTimeout(captions.endTimer);
  captions.endTimer = 0;
  if (!captions.sound) return;
  const item = document.createElement('p');
  item.textContent = captions.sound.text;
  captions.region.replaceChildren(item);
  captions.sound = null;
  show('');
}

// A caption from the program: `text` for the sound that began at soundStartUs, standing until
// endUs (microseconds on the program's monotonic clock, which is the page's performance.now when
// live).
export function caption(text, soundStartUs, startUs, endUs) {
  captions.onCaption(startUs / 1000, endUs / 1000, text);
  if (captions.sound && captions.sound.start !== soundStartUs) soundEnded();
  captions.sound = { start: soundStartUs, text };
  show(text);
  clearTimeout(captions.endTimer);
  // On the virtual clock the caption stands until the next key moves the tour on.
  if (!captions.replay) captions.endTimer = setTimeout(soundEnded, Math.max(0, endUs / 1000 - performance.now()));
}

// The speaker was stopped, or the tour moved on past the sound.
export function endSound() {
  soundEnded();
}
