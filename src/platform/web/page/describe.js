// The "Describe" setting: at each pause, what the screen shows and why it matters (the build's
// descriptions.js, from assets/descriptions.tsv, by the wait's label) is shown under the screen
// and spoken by the browser's speech synthesis, once a pause. While it is spoken, auto mode waits
// for its end before it goes on. The screen reader's live region is left as it is: the
// description is spoken here, not put there to be read a second time. Without a voice, or with
// the sound off, the text is shown and nothing waits.
import { holdDeadlines } from './keys.js';
import { descriptionLanguage, trDescription } from './page_language.js';

const byId = (id) => document.getElementById(id);

const describe = {
  on: false,
  descriptions: null, // label -> text, once loaded
  loading: null, // the promise of their loading
  status: null, // the viewer's last status
  label: '', // the wait described
  spoken: '', // the wait whose description was spoken
  speech: null, // { utterance, ended: Promise } while one is spoken
};

// A synthesiser that never tells the end of an utterance must not hold auto mode for ever: the
// hold ends, at the latest, after a generous reading time for the text.
const longestSpeechMs = (text) => 5000 + 200 * text.length;

export function setUpDescribe(on) {
  byId('describe').addEventListener('click', () => setDescribing(!describe.on));
  holdDeadlines(deadlineHold);
  if (typeof speechSynthesis !== 'undefined' && speechSynthesis.addEventListener) {
    // The voices come after the page has loaded: a pause reached before them is spoken then.
    speechSynthesis.addEventListener('voiceschanged', () => describeWait());
  }
  setDescribing(on);
}

// Whether the description is in sight: Describe is on, or the page's style shows it anyway where
// the room has space for it (a phone held upright, under the bar).
const inSight = () => describe.on || byId('description').getClientRects().length > 0;

function setDescribing(on) {
  describe.on = on;
  byId('describe').setAttribute('aria-pressed', String(on));
  byId('description').hidden = !on;
  if (!on) {
    stopSpeaking();
    describe.spoken = '';
    if (!inSight()) {
      describe.label = '';
      byId('description').textContent = '';
    }
    return;
  }
  if (describe.descriptions) describeWait();
  else load();
}

function load() {
  // A page that cannot load them (offline before they were kept, say) describes nothing.
  describe.loading ||= import('./descriptions.js')
    .catch(() => ({ descriptions: {} }))
    .then(({ descriptions }) => {
      describe.descriptions = descriptions;
      describeWait();
    });
}

// The viewer's status, at every change: a new wait is described; when the tour goes on the
// description goes, and its speech with it.
export function showDescribeStatus(status) {
  describe.status = status;
  if (describe.descriptions) describeWait();
  else if (inSight()) load();
}

// The tour has ended: no wait is described any more.
export function describeNoWait() {
  describe.status = null;
  stopSpeaking();
  describe.label = '';
  describe.spoken = '';
  byId('description').textContent = '';
}

// Shown wherever it is in sight, spoken only while Describe is on.
function describeWait() {
  const { status, descriptions } = describe;
  if (!status || !descriptions || !inSight()) return;
  const at = status.waiting && !status.chapterListOpen ? status.label : '';
  if (at !== describe.label) {
    stopSpeaking();
    describe.label = at;
    describe.spoken = '';
    const text = at && descriptions[at] ? trDescription(at, descriptions[at]) : '';
    byId('description').textContent = text;
    byId('description').lang = descriptionLanguage(at);
  }
  if (!describe.on || status.muted) stopSpeaking();
  else if (at && describe.spoken !== at && descriptions[at])
    speak(at, trDescription(at, descriptions[at]));
}

function voiceAvailable() {
  return typeof speechSynthesis !== 'undefined' && speechSynthesis.getVoices().length > 0;
}

function speak(label, text) {
  if (!voiceAvailable()) return;
  describe.spoken = label;
  const utterance = new SpeechSynthesisUtterance(text);
  utterance.lang = descriptionLanguage(label);
  const ended = new Promise((resolve) => {
    utterance.addEventListener('end', resolve);
    utterance.addEventListener('error', resolve);
    setTimeout(resolve, longestSpeechMs(text));
  });
  const speech = { utterance, ended };
  describe.speech = speech;
  ended.then(() => {
    if (describe.speech === speech) describe.speech = null;
  });
  speechSynthesis.speak(utterance);
}

function stopSpeaking() {
  if (!describe.speech) return;
  describe.speech = null;
  speechSynthesis.cancel();
}

// What a wait with a deadline waits for besides it: while the description of the wait is being
// spoken in auto mode, its end; while the descriptions load, their loading and then that.
function deadlineHold() {
  const { status, speech } = describe;
  if (!describe.on || !status || !status.auto || !status.waiting) return null;
  if (!describe.descriptions && describe.loading) return describe.loading.then(deadlineHold);
  return speech ? speech.ended : null;
}
