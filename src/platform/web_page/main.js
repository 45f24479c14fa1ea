// The page around the demonstration: loads the program and its data, connects the program's
// calls to the screen, keys, sound, printing and replay modules, and runs the tour.
// Live by default; ?virtual&clock=YYYY-MM-DDTHH:MM:SS replays on the virtual clock for tests;
// ?aspect=4:3 shows the monitor's shape; ?text shows the screen as text; ?clock= starts the live
// tour's clock there.
import * as screen from './screen.js';
import * as screenText from './screen_text.js';
import * as announcer from './announcer.js';
import * as access from './access_controls.js';
import * as captions from './captions.js';
import * as keys from './keys.js';
import * as sound from './sound.js';
import * as replayApi from './replay_api.js';
import * as controls from './controls.js';
import { printText } from './printing.js';

const params = new URLSearchParams(location.search);
const byId = (id) => document.getElementById(id);

const page = {
  replay: params.has('virtual'),
  // The replay's clock starts at ?clock (UTC); the live page runs on the browser's clock unless given.
  clock: (params.get('clock') || (params.has('virtual') ? '1991-10-01T14:30:00' : '')).replace('T', ' '),
  program: null,   // the Emscripten module, once loaded
  ended: false,
};

function statusWhileRunning() {
  return page.replay ? 'Replay on the virtual clock.' : 'Press any key to go on; ESC ends the demonstration.';
}

function run() {
  page.ended = false;
  announcer.forget();
  controls.offerStartAgain(false);
  controls.showStatus(statusWhileRunning());
  page.program.ccall('orva_run_tour', null, ['number', 'string'], [page.replay ? 1 : 0, page.clock], { async: true });
}

function startAgain() {
  if (!page.ended || page.replay) return;
  run();
  byId(screenText.textViewShown() ? 'text-view' : 'screen').focus();
}

function tourStopped(status, message) {
  page.ended = true;
  replayApi.replayStopped(status, message);
  sound.silence();
  captions.tourStopped();
  controls.showStatus(status === 'fatal'
    ? `The demonstration stopped: ${message}. Press ENTER to start again.`
    : 'The demonstration has ended. Press ENTER to start again.');
  controls.offerStartAgain(true);
}

function pcKeyPressed(key) {
  if (page.ended) {
    if (key === 'ENTER') startAgain();
    return;
  }
  if (!page.replay) keys.queueKey(key);
}

function startSound() {
  if (!page.replay) sound.startSound();
}

// Keys on a control are the control's; the text view keeps the keys that scroll it while it
// overflows; Alt+Shift+R reads the screen wherever the focus is. Everything else is the tour's.
const CONTROLS = 'a[href], input, select, textarea, [role=slider], [role=listbox], [role=menu]';
const SCROLL_KEYS = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown', 'Home', 'End']);

function pageKeeps(event) {
  if (access.isReadScreenKey(event)) {
    event.preventDefault();
    announcer.readScreen(screenText.currentRows());
    return true;
  }
  const { target } = event;
  if (!(target instanceof Element)) return false;
  // A button takes Enter and Space; other keys typed there go on to the tour.
  if (target.closest('button, summary, [role=button]')) return event.key === 'Enter' || event.key === ' ';
  if (target.closest(CONTROLS)) return true;
  const view = byId('text-view');
  return target === view && SCROLL_KEYS.has(event.key) &&
         (view.scrollHeight > view.clientHeight || view.scrollWidth > view.clientWidth);
}

// The tour waits for a key: the moment a screen reader hears what is new.
function atPause() {
  captions.atPause();
  announcer.atPause(screenText.currentRows());
}

// The whole text, NUL bytes and all, goes to the program's key-script check (called directly:
// ccall would wait for the suspended tour).
function isValidScript(text) {
  const program = page.program;
  if (!program) return false;
  const bytes = new TextEncoder().encode(text);
  const at = program._malloc(bytes.length + 1);
  program.HEAPU8.set(bytes, at);
  const valid = program._orva_valid_keys(at, bytes.length);
  program._free(at);
  return valid === 1;
}

// The data file: gzip of [name length, name, 4-byte little-endian size, bytes] per file.
async function loadData() {
  const response = await fetch('orvademo.data');
  if (!response.ok) throw new Error(`orvademo.data: ${response.status}`);
  const stream = response.body.pipeThrough(new DecompressionStream('gzip'));
  const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
  const files = new Map();
  for (let at = 0; at < bytes.length;) {
    const nameLength = bytes[at++];
    const name = new TextDecoder().decode(bytes.subarray(at, at + nameLength));
    at += nameLength;
    const size = bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (bytes[at + 3] << 24);
    at += 4;
    files.set(name, bytes.subarray(at, at + size));
    at += size;
  }
  return files;
}

// What the program calls (platform/web_page_bridge.cpp); the two waits are the only calls that
// suspend it.
const bridge = {
  present: (page0) => {
    screen.present(page0);
    screenText.present(page0);
  },
  takeKey: keys.takeKey,
  waitForKeyOrDeadline: (deadlineMs, onKey) => {
    if (onKey) atPause();
    return keys.waitForKeyOrDeadline(deadlineMs, onKey);
  },
  waitForMoreKeys: () => {
    atPause();
    return replayApi.waitForMoreKeys();
  },
  noteWait: replayApi.noteWait,
  soundTone: sound.soundTone,
  stopTones: sound.stopTones,
  showCaption: captions.caption,
  printText,
  tourStopped,
  recordSnapshot: replayApi.recordSnapshot,
  recordTone: replayApi.recordTone,
  recordCommand: replayApi.recordCommand,
};

async function start() {
  const data = loadData();
  const [files, program] = await Promise.all([data, createOrvaModule({ orva: bridge })]);
  page.program = program;
  screen.setFont(files.get('glyphs.bin'));
  screenText.setCharacters(screen.characters());
  files.delete('glyphs.bin');
  for (const [name, bytes] of files) program.addFile(`/run/${name}`, bytes);
  run();
}

const shape = params.get('aspect') === '4:3' ? '4:3' : 'exact';
screen.setUpScreen({ canvas: byId('screen'), stage: byId('stage'), mode: shape });
screenText.setUpTextView({ view: byId('text-view'), lines: byId('text-lines'), stage: byId('stage') });
screenText.showTextView(params.has('text'));
announcer.setUpAnnouncer(byId('reader'));
captions.setUpCaptions({
  shown: byId('caption'), region: byId('caption-reader'), replay: page.replay,
  listener: page.replay ? replayApi.recordCaption : null,
});
controls.setUpControls(
  { frame: byId('frame'), bar: byId('bar'), status: byId('status'), again: byId('again'),
    sound: byId('sound'), shape: byId('shape'), full: byId('full') },
  { startAgain, setSound: (on) => { sound.setSoundOn(on); startSound(); }, setShape: screen.setScalingMode },
  shape);
access.setUpAccessControls(
  { text: byId('text'), read: byId('read'), blink: byId('blink') },
  { showText: screenText.showTextView, readScreen: () => announcer.readScreen(screenText.currentRows()),
    setBlinking: screen.setBlinking },
  params.has('text'));
access.showBlinking(screen.blinkingOn());
screen.listenToBlinking(access.showBlinking);
sound.listenToSpeaker(controls.showSpeaker);
keys.listenForKeys({ onEvent: startSound, onKey: pcKeyPressed, pageKeeps });
byId('screen').addEventListener('click', () => { startSound(); startAgain(); });
if (page.replay) {
  replayApi.offerReplayApi({
    isValidScript, finalScreen: screen.shownPage, probe: params.has('probe'),
    keyName: (event) => keys.pcKey({ ctrlKey: false, metaKey: false, altKey: false, ...event }),
  });
}
start().catch((failure) => {
  controls.showStatus(`The demonstration could not start: ${failure.message}`);
  replayApi.replayStopped('fatal', String(failure.message));
});
