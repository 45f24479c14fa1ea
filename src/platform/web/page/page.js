// The page around the demonstration: draws page 0 on the canvas, turns keyboard events into the
// PC's keys, plays the tones through Web Audio, keeps the screen as text for screen readers, and in
// replay mode (?virtual&clock=...) offers window.orvademo.type/state to tests.
'use strict';

(() => {
const COLUMNS = 80, ROWS = 25, CELL_W = 8, CELL_H = 16, PAGE_BYTES = 4000;
const WIDTH = COLUMNS * CELL_W, HEIGHT = ROWS * CELL_H;
// The PC's blink: 16 frames on, 16 off.
const BLINK_HALF_PERIOD_MS = 1000 / 1.875 / 2;
const CGA = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];
// The canvas takes pixels as little-endian 32-bit ABGR words.
const PIXEL = CGA.map((rgb) => (0xff000000 | ((rgb & 0xff) << 16) | (rgb & 0xff00) | (rgb >> 16)) >>> 0);

const params = new URLSearchParams(location.search);
const replay = params.has('virtual');
// ?virtual&probe: the names of the program's functions on the stack at every wait, for the build's
// list of functions that may suspend.
const probe = replay && params.has('probe');
const waitStacks = new Set();
if (probe) Error.stackTraceLimit = 1000;

function noteWait() {
  if (!probe) return;
  for (const line of new Error().stack.split('\n')) {
    const frame = /^\s*at (.*) \(\S*:wasm-function\[\d+\]/.exec(line);
    if (frame) waitStacks.add(frame[1]);
  }
}
// The replay's clock starts at ?clock (UTC); the live page runs on the browser's clock unless given.
const clock = (params.get('clock') || (replay ? '1991-10-01T14:30:00' : '')).replace('T', ' ');

const canvas = document.getElementById('screen');
const context = canvas.getContext('2d', { alpha: false });
const picture = context.createImageData(WIDTH, HEIGHT);
const pixels = new Uint32Array(picture.data.buffer);
const statusLine = document.getElementById('status');
const againButton = document.getElementById('again');
const soundButton = document.getElementById('sound');
const reader = document.getElementById('reader');

let glyphs = null;      // 256 x 16 rows, bit 7 leftmost
let unicode = null;     // code page 437 code -> character
const shown = new Uint8Array(PAGE_BYTES);
let anyShown = false;
let blinkOn = true;
let blinkTimer = 0;
let readerText = '';
let firstScreenShown = false;

// --- The screen ------------------------------------------------------------------------------

function drawCell(cell, character, attribute) {
  const ink = PIXEL[attribute & 0x0f], paper = PIXEL[(attribute >> 4) & 0x07];
  const hidden = (attribute & 0x80) !== 0 && !blinkOn;
  const row = Math.floor(cell / COLUMNS), column = cell % COLUMNS;
  let at = row * CELL_H * WIDTH + column * CELL_W;
  const glyph = character * CELL_H;
  for (let y = 0; y < CELL_H; ++y, at += WIDTH) {
    const bits = hidden ? 0 : glyphs[glyph + y];
    for (let x = 0; x < CELL_W; ++x) pixels[at + x] = (bits & (0x80 >> x)) ? ink : paper;
  }
}

// Draws the cells that differ from what is shown and puts only their rows on the canvas.
function show(page, onlyBlinking) {
  let top = ROWS, bottom = -1, blinking = false;
  for (let cell = 0; cell < COLUMNS * ROWS; ++cell) {
    const character = page[2 * cell], attribute = page[2 * cell + 1];
    const blinks = (attribute & 0x80) !== 0;
    blinking ||= blinks;
    const changed = anyShown === false || shown[2 * cell] !== character ||
                    shown[2 * cell + 1] !== attribute;
    if (onlyBlinking ? !blinks : !changed) continue;
    drawCell(cell, character, attribute);
    const row = Math.floor(cell / COLUMNS);
    top = Math.min(top, row);
    bottom = Math.max(bottom, row);
  }
  if (page !== shown) shown.set(page);
  anyShown = true;
  if (bottom >= 0) {
    context.putImageData(picture, 0, 0, 0, top * CELL_H, WIDTH, (bottom - top + 1) * CELL_H);
    if (!firstScreenShown) {
      firstScreenShown = true;
      // The benchmark's first-paint figure: the frame that shows the first screen.
      requestAnimationFrame(() => performance.mark('orvademo-first-screen'));
    }
  }
  keepBlinking(blinking);
}

// A timer runs only while some cell blinks.
function keepBlinking(blinking) {
  if (blinking && !blinkTimer) {
    blinkTimer = setInterval(() => {
      blinkOn = !blinkOn;
      show(shown, true);
    }, BLINK_HALF_PERIOD_MS);
  } else if (!blinking && blinkTimer) {
    clearInterval(blinkTimer);
    blinkTimer = 0;
    if (!blinkOn) {
      blinkOn = true;
    }
  }
}

function screenText(page) {
  const lines = [];
  for (let row = 0; row < ROWS; ++row) {
    let line = '';
    for (let column = 0; column < COLUMNS; ++column) line += unicode[page[2 * (row * COLUMNS + column)]];
    lines.push(line.trimEnd());
  }
  return lines.join('\n');
}

function present(page) {
  show(page, false);
  // Text changes only: a cursor move or a colour change has nothing new to read.
  const text = screenText(page);
  if (text !== readerText) {
    readerText = text;
    reader.textContent = text;
  }
}

// Whole multiples of the PC's picture, kept at 4:3 (the 640 x 400 cells on a 4:3 tube), centred.
function fitScreen() {
  const full = document.fullscreenElement !== null;
  const room = full ? [innerWidth, innerHeight] : [innerWidth - 16, innerHeight - 56];
  const fit = Math.min(room[0] / WIDTH, room[1] / (WIDTH * 3 / 4));
  const scale = fit >= 1 ? Math.floor(fit) : fit;
  canvas.style.width = `${WIDTH * scale}px`;
  canvas.style.height = `${WIDTH * 3 / 4 * scale}px`;
}

// --- Keys ------------------------------------------------------------------------------------

const NAMED_KEYS = {
  Enter: 'ENTER', Escape: 'ESC', Backspace: 'BKSP', Tab: 'TAB',
  ArrowUp: 'UP', ArrowDown: 'DOWN', ArrowLeft: 'LEFT', ArrowRight: 'RIGHT',
  PageUp: 'PGUP', PageDown: 'PGDN', Home: 'HOME', End: 'END', Insert: 'INS', Delete: 'DEL',
};
// Left to the browser: reloading, full screen and its developer tools.
const BROWSER_KEYS = new Set(['F5', 'F11', 'F12']);

// The PC key of a keyboard event, named as in the replay's key scripts, or null.
function pcKey(event) {
  if (event.ctrlKey || event.metaKey) return null;
  if (event.altKey) {
    const letter = /^Key([A-Z])$/.exec(event.code);
    return letter ? `ALT-${letter[1]}` : null;
  }
  if (NAMED_KEYS[event.key]) return NAMED_KEYS[event.key];
  if (/^F([1-9]|1[0-2])$/.test(event.key)) return BROWSER_KEYS.has(event.key) ? null : event.key;
  if (event.key.length === 1 && event.key.charCodeAt(0) >= 32 && event.key.charCodeAt(0) < 127) {
    return event.key;
  }
  return null;
}

const keys = [];
let waiter = null;

function wake() {
  if (!waiter) return;
  const { resolve, timer } = waiter;
  waiter = null;
  clearTimeout(timer);
  resolve();
}

function wait(deadlineMs, onKey) {
  if (onKey && keys.length) return Promise.resolve();
  return new Promise((resolve) => {
    waiter = { resolve, onKey, timer: 0 };
    if (deadlineMs >= 0) waiter.timer = setTimeout(wake, Math.max(0, deadlineMs - performance.now()));
  });
}

function keyDown(event) {
  const key = pcKey(event);
  startSound();
  if (key === null) return;
  event.preventDefault();
  if (ended) {
    if (key === 'ENTER') startAgain();
    return;
  }
  if (replay) return;
  keys.push(key);
  if (waiter && waiter.onKey) wake();
}

// --- Sound -----------------------------------------------------------------------------------

let audio = null;       // the AudioContext, once a gesture allowed it
let speaker = null;     // the worklet node running the tone synthesiser
let soundOn = true;
const pendingTones = [];
let quietTimer = 0;
let lastToneEnd = 0;

async function startSound() {
  if (audio || replay || !window.AudioContext) return;
  audio = new AudioContext({ latencyHint: 'interactive' });
  try {
    const bytes = await (await fetch('tone_synth.wasm')).arrayBuffer();
    await audio.audioWorklet.addModule('tone_worklet.js');
    speaker = new AudioWorkletNode(audio, 'pc-speaker', {
      numberOfInputs: 0, outputChannelCount: [1],
      processorOptions: { wasm: bytes, sampleRate: audio.sampleRate },
    });
    speaker.connect(audio.destination);
    speaker.port.onmessage = (event) => {
      if (event.data.type !== 'sounding') return;
      soundButton.dataset.speaker = event.data.sounding ? 'sounding' : 'quiet';
      if (event.data.sounding) soundButton.dataset.sounded = String(Number(soundButton.dataset.sounded || 0) + 1);
    };
    for (const tone of pendingTones.splice(0)) speaker.port.postMessage(tone);
    settleAudio();
  } catch (failure) {
    console.warn('no sound:', failure);
    speaker = null;
  }
}

// The audio thread runs only while a tone sounds or is about to.
function settleAudio() {
  if (!audio) return;
  clearTimeout(quietTimer);
  const left = lastToneEnd - performance.now();
  if (soundOn && left > -250) {
    if (audio.state === 'suspended') audio.resume();
    quietTimer = setTimeout(settleAudio, Math.max(left, 0) + 300);
  } else {
    // A moment more, so that the fade-out of a stopped tone is rendered and the synthesiser is idle.
    quietTimer = setTimeout(() => {
      if (audio.state === 'running') audio.suspend();
    }, 100);
  }
}

function soundTone(hz, startUs, durationUs) {
  lastToneEnd = Math.max(lastToneEnd, (startUs + durationUs) / 1000);
  if (!soundOn) return;
  const message = { type: 'tone', hz, startUs, durationUs, nowUs: performance.now() * 1000 };
  if (speaker) speaker.port.postMessage(message); else if (audio) pendingTones.push(message);
  settleAudio();
}

function stopTones() {
  pendingTones.length = 0;
  if (speaker) speaker.port.postMessage({ type: 'stop' });
}

// --- Printing --------------------------------------------------------------------------------

function printText(text) {
  // Announced first, for whatever else wants the text (the tests listen).
  dispatchEvent(new CustomEvent('orvademo-print', { detail: text }));
  const frame = document.createElement('iframe');
  frame.style.cssText = 'position:absolute;width:0;height:0;border:0';
  document.body.appendChild(frame);
  const doc = frame.contentDocument;
  const pre = doc.createElement('pre');
  pre.style.font = '11pt monospace';
  pre.textContent = text;
  doc.body.appendChild(pre);
  frame.contentWindow.focus();
  frame.contentWindow.print();
  // Keys go to the page again, not to the printed frame.
  window.focus();
  setTimeout(() => {
    frame.remove();
    window.focus();
  }, 1000);
}

// --- Replay mode -----------------------------------------------------------------------------

const record = { status: 'running', message: '', snapshots: [], tones: [], commands: [] };
let keysWanted = null;

function base64(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  }
  return btoa(text);
}

const orvademo = {
  type(script) {
    if (record.status === 'ended' || record.status === 'fatal') throw new Error('the tour has stopped');
    if (!module || !validKeys(script)) throw new Error(`not a key script: ${script}`);
    record.status = 'running';
    if (keysWanted) {
      const give = keysWanted;
      keysWanted = null;
      give(script);
    } else {
      queuedScript = queuedScript ? `${queuedScript},${script}` : script;
    }
  },
  state() {
    return {
      status: record.status,
      message: record.message,
      snapshots: record.snapshots.map(base64),
      final: base64(shown),
      tones: record.tones.map((tone) => tone.slice()),
      commands: record.commands.slice(),
    };
  },
  waitStacks: () => [...waitStacks].sort(),
  // The PC key a keyboard event (its key, code and modifier fields) would be, for the tests.
  keyName: (event) => pcKey({ ctrlKey: false, metaKey: false, altKey: false, ...event }),
};
let queuedScript = '';

// Called directly: ccall would wait for the suspended tour.
function validKeys(script) {
  const text = module.allocateUTF8(String(script));
  const valid = module._orva_valid_keys(text);
  module._free(text);
  return valid === 1;
}

function waitForMoreKeys() {
  if (queuedScript) {
    const script = queuedScript;
    queuedScript = '';
    return Promise.resolve(script);
  }
  record.status = 'waiting';
  return new Promise((resolve) => { keysWanted = resolve; });
}

// --- Running the tour ------------------------------------------------------------------------

let module = null;
let ended = false;

function tourStopped(status, message) {
  ended = true;
  record.status = status;
  record.message = message;
  lastToneEnd = 0;
  settleAudio();
  statusLine.textContent = status === 'fatal'
    ? `The demonstration stopped: ${message}. Press ENTER to start again.`
    : 'The demonstration has ended. Press ENTER to start again.';
  againButton.hidden = false;
}

function run() {
  ended = false;
  againButton.hidden = true;
  statusLine.textContent = replay
    ? 'Replay on the virtual clock.'
    : 'Press any key to go on; ESC ends the demonstration.';
  module.ccall('orva_run_tour', null, ['number', 'string'], [replay ? 1 : 0, clock], { async: true });
}

function startAgain() {
  if (!ended || replay) return;
  run();
  canvas.focus();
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

async function start() {
  const data = loadData();
  const bridge = {
    present, wait, soundTone, stopTones, printText, tourStopped, waitForMoreKeys, noteWait,
    takeKey: () => keys.shift() || null,
    recordSnapshot: (page) => record.snapshots.push(page),
    recordTone: (startMs, hz, ticks) => record.tones.push([startMs, hz, ticks]),
    recordCommand: (line) => record.commands.push(line),
  };
  const [files, instance] = await Promise.all([data, createOrvaModule({ orva: bridge })]);
  module = instance;
  const atlas = files.get('glyphs.bin');
  files.delete('glyphs.bin');
  glyphs = atlas.subarray(0, 256 * CELL_H);
  unicode = [];
  for (let code = 0; code < 256; ++code) {
    const at = 256 * CELL_H + 2 * code;
    unicode.push(String.fromCharCode(atlas[at] | (atlas[at + 1] << 8)));
  }
  for (const [name, bytes] of files) module.addFile(`/run/${name}`, bytes);
  run();
}

if (replay) window.orvademo = orvademo;
window.orvaPageStart = () => {
  start().catch((failure) => {
    statusLine.textContent = `The demonstration could not start: ${failure.message}`;
    record.status = 'fatal';
    record.message = String(failure.message);
  });
};

document.addEventListener('keydown', keyDown);
canvas.addEventListener('click', () => { startSound(); startAgain(); });
againButton.addEventListener('click', startAgain);
soundButton.addEventListener('click', () => {
  soundOn = !soundOn;
  soundButton.textContent = soundOn ? 'Sound on' : 'Sound off';
  soundButton.setAttribute('aria-pressed', String(soundOn));
  if (!soundOn) stopTones();
  startSound();
  settleAudio();
});
document.getElementById('full').addEventListener('click', () => {
  if (document.fullscreenElement) document.exitFullscreen();
  else document.getElementById('frame').requestFullscreen();
});
addEventListener('resize', fitScreen);
document.addEventListener('fullscreenchange', fitScreen);
fitScreen();
})();
