// The page around the demonstration, loaded by page_start.js once the first screen is shown:
// connects the program's calls to the screen, keys, sound, printing and replay modules, and runs
// the tour.
// The guided player by default: the viewer's controls around the tour (the bar, the settings
// menu, the panels, the address, the embedding API and the test API, sharing player_state.js);
// options.js reads and documents the address's options (?virtual replays on the virtual clock for
// tests).
import * as screen from './screen.js';
import * as screenText from './screen_text.js';
import * as announcer from './announcer.js';
import * as access from './access_controls.js';
import * as captions from './captions.js';
import * as keys from './keys.js';
import * as sound from './sound.js';
import * as replayApi from './replay_api.js';
import * as bar from './bar.js';
import * as settings from './settings_menu.js';
import * as panels from './panels.js';
import { player, setUpPlayer } from './player_state.js';
import { followAddress, pauseOfAddress, showAddress } from './address.js';
import { setUpEmbedding, tellEmbedder } from './embedding_api.js';
import { offerTestApi } from './test_api.js';
import { describeNoWait, setUpDescribe, showDescribeStatus } from './describe.js';
import { couldNotStartText, endedText, replayStartedText, startingText } from './status_words.js';
import * as touch from './touch.js';
import { printText } from './printing.js';
import { translatePage, useLanguage } from './page_language.js';
import createOrvaModule from './orvademo.js';
import { DEFAULT, pageOptions, withinRange } from './options.js';

const options = pageOptions();
const byId = (id) => document.getElementById(id);

const page = {
  replay: options.virtual,
  // The replay's clock starts at ?clock (UTC); the live page runs on the browser's clock unless given.
  clock: options.clock || (options.virtual ? '1991-10-01T14:30:00' : ''),
  program: null, // the Emscripten module, once loaded
  titleStacks: [], // the program's stack pointer at the last few title screens (for the tests)
  player: 0, // the guided player running, if any
  earlierStarts: 0, // the tour's starts from the title by the players before it
  // The player's screen as the tour last waited, the last a viewer saw: the end card stands by it,
  // as a recording ends on it, not by the screen the tour clears as it ends.
  lastSeen: null,
  options: {
    // As orvademo's --auto [SECONDS], --loop, --mute and --kiosk [SECONDS].
    autoMs: options.auto,
    loop: options.loop,
    muted: options.mute,
    kioskIdleMs: options.kiosk,
    // The player's clock jumps over its waits as the replay's does (tests, the benchmark).
    virtualTime: options['virtual-time'],
    lang: options.lang,
  },
};

function run(startPause = 1) {
  player.ended = false;
  page.lastSeen = null;
  announcer.forget();
  if (page.replay) {
    bar.showStatus(replayStartedText());
    // The program has read the clock before the tour first waits, so the text goes at once.
    withProgramText(page.clock, (at, length) =>
      page.program.ccall('orva_run_tour', null, ['number', 'number'], [at, length], {
        async: true,
      }),
    );
    return;
  }
  panels.showEndCard(false);
  bar.showStatus(startingText());
  const { autoMs, loop, muted, kioskIdleMs, virtualTime } = page.options;
  // At a stand without ?auto the viewer plays at its default delay.
  runPlayer([
    page.clock,
    virtualTime ? 1 : 0,
    autoMs ?? -1,
    loop ? 1 : 0,
    muted ? 1 : 0,
    kioskIdleMs ?? -1,
    startPause,
  ]);
}

// The viewer's defaults for the options given bare, and its ranges for those given a value.
function takeDefaults(defaults) {
  const { options } = page;
  if (options.autoMs === DEFAULT) options.autoMs = defaults.autoDelayMs;
  else if (options.autoMs !== null)
    options.autoMs = withinRange(options.autoMs, defaults.autoDelayRangeMs);
  if (options.kioskIdleMs === DEFAULT) options.kioskIdleMs = defaults.kioskIdleMs;
  else if (options.kioskIdleMs !== null)
    options.kioskIdleMs = withinRange(options.kioskIdleMs, defaults.kioskIdleRangeMs);
}

// How many times the tour started from its title: the viewer counts its own, and each player the
// page makes starts again from none.
function starts() {
  const { program, player, earlierStarts } = page;
  return earlierStarts + (player ? program._orva_player_starts(player) : 0);
}

// The player's sessions, a call each (see apps/orvademo_web.cpp).
async function runPlayer(settings) {
  const { program } = page;
  const [clock, ...rest] = settings;
  const player = withProgramText(clock, (at, length) =>
    program.ccall(
      'orva_player_create',
      'number',
      ['number', 'number', 'number', 'number', 'number', 'number', 'number', 'number'],
      [at, length, ...rest],
    ),
  );
  if (!player) return;
  page.player = player;
  try {
    while (
      await program.ccall('orva_player_session', 'number', ['number'], [player], { async: true })
    );
  } finally {
    page.earlierStarts += program._orva_player_starts(player);
    page.player = 0;
    program._orva_player_destroy(player);
  }
}

function startAgain(startPause = 1) {
  if (!player.ended || page.replay) return;
  run(startPause);
  byId(screenText.textViewShown() ? 'text-view' : 'screen').focus();
}

function tourStopped(status, message) {
  player.ended = true;
  replayApi.replayStopped(status, message);
  sound.silence();
  captions.tourStopped();
  const fatal = status === 'fatal' ? message : null;
  bar.showStatus(endedText(fatal));
  if (page.replay) return;
  if (status === 'ended' && page.lastSeen) showPage(page.lastSeen);
  describeNoWait();
  panels.showEndCard(true, fatal);
  tellEmbedder({ event: 'ended', fatal });
}

// The viewer's status, at every change: the controls show it, the address follows the pauses of
// the path (which an address can open) and the embedding page is told.
function showViewerStatus(status) {
  const before = player.status;
  player.status = status;
  bar.showBarStatus(status);
  settings.showSettingsStatus(status);
  showDescribeStatus(status);
  panels.showPanelsStatus(status);
  if (status.pause > 0 && (!before || before.label !== status.label)) showAddress(status.label);
  tellEmbedder({ event: 'status', ...status });
}

function pcKeyPressed(key) {
  if (page.replay) return;
  if (player.ended) {
    if (key === 'ENTER') startAgain();
    return;
  }
  if (panels.takesKey(key)) return;
  keys.queueKey(key);
}

function startSound() {
  if (!page.replay) sound.startSound();
}

// Keys on a control are the control's; the text view keeps the keys that scroll it while it
// overflows; Alt+Shift+R reads the screen wherever the focus is. Everything else is the tour's.
const CONTROLS = 'a[href], input, select, textarea, [role=slider], [role=listbox], [role=menu]';
const SCROLL_KEYS = new Set([
  'ArrowUp',
  'ArrowDown',
  'ArrowLeft',
  'ArrowRight',
  'PageUp',
  'PageDown',
  'Home',
  'End',
]);

function pageKeeps(event) {
  if (access.isReadScreenKey(event)) {
    event.preventDefault();
    announcer.readScreen(screenText.currentRows());
    return true;
  }
  const { target } = event;
  if (!(target instanceof Element)) return false;
  // A button takes Enter and Space; other keys typed there go on to the tour.
  if (target.closest('button, summary, [role=button]'))
    return event.key === 'Enter' || event.key === ' ';
  if (target.closest(CONTROLS)) return true;
  const view = byId('text-view');
  return (
    target === view &&
    SCROLL_KEYS.has(event.key) &&
    (view.scrollHeight > view.clientHeight || view.scrollWidth > view.clientWidth)
  );
}

// The tour waits for a key: the moment a screen reader hears what is new.
function atPause() {
  captions.atPause();
  announcer.atPause(screenText.currentRows());
}

// Calls `call(at, length)` with the whole text in the program's memory as UTF-8, NUL bytes and
// all (a C string would end at the first), and frees it when the call returns.
function withProgramText(text, call) {
  const { program } = page;
  const bytes = new TextEncoder().encode(text);
  const at = program._malloc(bytes.length + 1);
  program.HEAPU8.set(bytes, at);
  try {
    return call(at, bytes.length);
  } finally {
    program._free(at);
  }
}

// The whole text goes to the program's key-script check (called directly: ccall would wait for
// the suspended tour).
function isValidScript(text) {
  if (!page.program) return false;
  return withProgramText(text, (at, length) => page.program._orva_valid_keys(at, length)) === 1;
}

// A screen on the canvas and in the text view; `programUs`: the program's clock as it presents.
function showPage(page0, programUs) {
  screen.present(page0, programUs);
  screenText.present(page0);
}

// What the program calls (platform/web_page_bridge.cpp); the two waits are the only calls that
// suspend it.
const bridge = {
  present: showPage,
  takeKey: keys.takeKey,
  waitForKeyOrDeadline: (deadlineMs, onKey) => {
    page.lastSeen = screen.shownPage().slice();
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
  takeRequest: keys.takeRequest,
  inputHeld: keys.inputHeld,
  showStatus: (json) => {
    const status = JSON.parse(json);
    announcer.setPlace(status);
    showViewerStatus(status);
    // For the tests: where the program's stack stands each time the title shows, which the same
    // call path reaches every loop of a stand (it must not creep down).
    if (status.pause === 1)
      page.titleStacks = [...page.titleStacks.slice(-19), page.program.stackSave()];
  },
  setMuted: (muted) => sound.setSoundOn(!muted),
  recordSnapshot: replayApi.recordSnapshot,
  recordTone: replayApi.recordTone,
  recordCommand: replayApi.recordCommand,
};

// The Emscripten module around the wasm that page_start.js compiled; a wasm that did not load
// fails it.
function createProgram(compiledProgram) {
  return new Promise((resolve, reject) => {
    const instantiateWasm = (imports, receiveInstance) => {
      compiledProgram
        .then((module) => WebAssembly.instantiate(module, imports))
        .then((instance) => receiveInstance(instance), reject);
      return {};
    };
    createOrvaModule({ orva: bridge, instantiateWasm }).then(resolve, reject);
  });
}

// The JSON text a call of the program returns, parsed.
function programJson(call) {
  const text = page.program[call]();
  const value = JSON.parse(page.program.UTF8ToString(text));
  page.program._free(text);
  return value;
}

async function start({ compiledProgram, dataFiles }) {
  const program = createProgram(compiledProgram);
  program.catch(() => {}); // reported below, once awaited
  const files = await dataFiles;
  screenText.setCharacters(screen.characters());
  page.program = await program;
  for (const [name, bytes] of files) page.program.addFile(`/run/${name}`, bytes);
  if (!page.replay) {
    const path = programJson('_orva_guided_path');
    player.path = path;
    bar.showPath(path);
    panels.showEndChapters(path);
    panels.showChapterNumbers(path.chapters.length);
    followAddress(path, (pause) => {
      if (!player.ended && player.status && pause !== player.status.pause)
        keys.queueRequest(`goto ${pause}`);
    });
    const defaults = programJson('_orva_viewer_defaults');
    takeDefaults(defaults);
    bar.showPauseCount(defaults.pauses);
    settings.setDefaultDelay(defaults.autoDelayMs);
  }
  run(page.replay ? 1 : pauseOfAddress(player.path));
}

// The viewer's language before any of the page's words is shown in it; the program's wasm and
// data go on loading meanwhile.
await useLanguage(page.options.lang, navigator.languages);
translatePage();
const shape = screen.scalingMode();
screenText.setUpTextView({
  view: byId('text-view'),
  lines: byId('text-lines'),
  stage: byId('stage'),
});
screenText.showTextView(options.text);
announcer.setUpAnnouncer(byId('reader'));
captions.setUpCaptions({
  shown: byId('caption'),
  region: byId('caption-reader'),
  replay: page.replay || page.options.virtualTime,
  listener: page.replay ? replayApi.recordCaption : null,
});
setUpPlayer(
  {
    startAgain,
    setSound: (on) => {
      sound.setSoundOn(on);
      startSound();
    },
    setShape: screen.setScalingMode,
    request: keys.queueRequest,
    pressKey: (key) => {
      startSound();
      pcKeyPressed(key);
    },
  },
  {
    shape,
    replay: page.replay,
    embed: options.embed,
    virtualTime: page.options.virtualTime,
    waitingForInput: keys.waitingForInput,
    // Until the program's defaults come, a bare ?auto's delay is not known.
    autoMs: typeof page.options.autoMs === 'number' ? page.options.autoMs : null,
  },
);
document.body.classList.toggle('replay', page.replay);
document.body.classList.toggle('embed', options.embed);
document.body.classList.toggle('kiosk', page.options.kioskIdleMs !== null);
settings.setUpSettings();
settings.showLanguages();
bar.setUpBar();
panels.setUpPanels();
if (!page.replay) {
  setUpEmbedding();
  setUpDescribe(options.describe);
}
access.setUpAccessControls(
  { text: byId('text'), read: byId('read'), blink: byId('blink') },
  {
    showText: screenText.showTextView,
    readScreen: () => announcer.readScreen(screenText.currentRows()),
    setBlinking: screen.setBlinking,
  },
  options.text,
);
access.showBlinking(screen.blinkingOn());
screen.listenToBlinking(access.showBlinking);
sound.listenToSpeaker(bar.showSpeaker);
keys.listenForKeys({ onEvent: startSound, onKey: pcKeyPressed, pageKeeps });
if (page.replay) {
  byId('screen').addEventListener('click', () => startSound());
} else {
  // A tap goes on along the path, a swipe to the right steps back, one to the left goes on.
  touch.listenForGestures(byId('stage'), {
    onGesture: startSound,
    tap: () => bar.gesture('next'),
    swipeRight: () => bar.gesture('back'),
    swipeLeft: () => bar.gesture('next'),
  });
}
if (!page.replay) {
  replayApi.probeWaits(options.probe);
  // For the tests: the page shown, the record of tones and commands (on the virtual clock), and
  // the functions on the stack at the waits (?probe).
  offerTestApi({
    shown: () => btoa(String.fromCharCode(...screen.shownPage())),
    record: () => replayApi.recordState({}),
    waitStacks: replayApi.waitStackNames,
    path: () => player.path,
    wasmBytes: () => (page.program ? page.program.HEAPU8.length : 0),
    titleStacks: () => page.titleStacks,
    starts,
    clock: () => (page.player ? page.program._orva_player_clock(page.player) : null),
  });
}
if (page.replay) {
  replayApi.offerReplayApi({
    isValidScript,
    finalScreen: screen.shownPage,
    probe: options.probe,
    keyName: (event) => keys.pcKey({ ctrlKey: false, metaKey: false, altKey: false, ...event }),
  });
}
// page_start.js hands over the program's wasm and the data files as they load.
export function startPage(loading) {
  start(loading).catch((failure) => {
    bar.showStatus(couldNotStartText(failure.message));
    replayApi.replayStopped('fatal', String(failure.message));
  });
}
