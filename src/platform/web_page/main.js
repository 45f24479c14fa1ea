// The page around the demonstration: loads the program and its data, connects the program's
// calls to the screen, keys, sound, printing and replay modules, and runs the tour.
// Live by default; ?virtual&clock=YYYY-MM-DDTHH:MM:SS replays on the virtual clock for tests;
// ?aspect=4:3 shows the monitor's shape; ?clock= starts the live tour's clock there.
import * as screen from './screen.js';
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
  controls.offerStartAgain(false);
  controls.showStatus(statusWhileRunning());
  page.program.ccall('orva_run_tour', null, ['number', 'string'], [page.replay ? 1 : 0, page.clock], { async: true });
}

function startAgain() {
  if (!page.ended || page.replay) return;
  run();
  byId('screen').focus();
}

function tourStopped(status, message) {
  page.ended = true;
  replayApi.replayStopped(status, message);
  sound.silence();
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
  present: (page0) => screen.present(page0),
  takeKey: keys.takeKey,
  waitForKeyOrDeadline: keys.waitForKeyOrDeadline,
  waitForMoreKeys: replayApi.waitForMoreKeys,
  noteWait: replayApi.noteWait,
  soundTone: sound.soundTone,
  stopTones: sound.stopTones,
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
  files.delete('glyphs.bin');
  for (const [name, bytes] of files) program.addFile(`/run/${name}`, bytes);
  run();
}

const shape = params.get('aspect') === '4:3' ? '4:3' : 'exact';
screen.setUpScreen({ canvas: byId('screen'), stage: byId('stage'), reader: byId('reader'), mode: shape });
controls.setUpControls(
  { frame: byId('frame'), bar: byId('bar'), status: byId('status'), again: byId('again'),
    sound: byId('sound'), shape: byId('shape'), full: byId('full') },
  { startAgain, setSound: (on) => { sound.setSoundOn(on); startSound(); }, setShape: screen.setScalingMode },
  shape);
sound.listenToSpeaker(controls.showSpeaker);
keys.listenForKeys({ onEvent: startSound, onKey: pcKeyPressed });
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
