// The player's controls around the screen: the bar under it (auto play and pause with its
// delay, back, next, the chapters, sound, the picture's shape, full screen, a copy of the link,
// the list of controls), the progress bar of pauses with the chapters as marks, the strip of keys
// the pause takes, the status line, the end of the tour's own controls, the address #p=<label>
// of the current pause, a stand's countdown and the embedding page's messages. The viewer in the
// program keeps what these show (its status comes as an object); they only ask it, as requests,
// or type keys as the keyboard does. The replay mode shows the status line, shape and full screen.
//
// Addresses: #p=<label> opens at that pause of the guided path; ?auto, ?auto=S (0.5 to 10 s),
// ?loop, ?mute and ?kiosk, ?kiosk=S (the idle time) as orvademo's options; ?embed for a frame:
// no heading or margins, and the postMessage API below.

import { labelOfAddress } from './address.js';

const byId = (id) => document.getElementById(id);

// The keys the page keeps for the player: F2 and F12 open the chapter list, as in the terminal and
// the window (no pause of the tour needs them), ? shows the list of controls.
const CHAPTER_LIST_KEYS = new Set(['F2', 'F12']);
const HELP_KEY = '?';

const controls = {
  actions: null,
  options: null,
  path: null,          // { chapters, steps } from the program
  status: null,        // the viewer's last status
  shape: 'auto',       // the picture's scaling mode (scaling.js's MODES)
  scaling: 'auto',     // the 16:10 scaling the shape control goes back to
  ended: false,
  delayMs: null,       // auto mode's delay as the control shows it (the options', else the viewer's default)
  copiedTimer: 0,
};


// actions: { startAgain(startPause), setSound(on), setShape(mode), request(text), pressKey(key) };
// options: { shape, replay, embed, kiosk, autoMs (null: not known yet), virtualTime, waitingForInput() }.
export function setUpControls(actions, options) {
  Object.assign(controls, { actions, options, shape: options.shape, delayMs: options.autoMs });
  if (options.shape !== '4:3') controls.scaling = options.shape;
  document.body.classList.toggle('replay', options.replay);
  document.body.classList.toggle('embed', options.embed);
  document.body.classList.toggle('kiosk', options.kiosk);
  byId('shape').addEventListener('click', () => {
    controls.shape = controls.shape === '4:3' ? controls.scaling : '4:3';
    showShape();
    actions.setShape(controls.shape);
  });
  byId('scaling').addEventListener('click', () => {
    controls.scaling = controls.scaling === 'exact' ? 'sharp' : 'exact';
    if (controls.shape !== '4:3') controls.shape = controls.scaling;
    showShape();
    actions.setShape(controls.shape);
  });
  byId('full').addEventListener('click', toggleFullScreen);
  byId('settings-button').addEventListener('click', () => showSettings(byId('settings').hidden));
  byId('captions-shown').addEventListener('click', () => {
    const shown = byId('captions-shown').getAttribute('aria-pressed') !== 'true';
    byId('captions-shown').setAttribute('aria-pressed', String(shown));
    document.body.classList.toggle('no-captions', !shown);
  });
  // The menu closes on ESC within it and on a click elsewhere.
  byId('settings').addEventListener('keydown', (event) => {
    if (event.key !== 'Escape') return;
    event.stopPropagation();
    showSettings(false);
    byId('settings-button').focus();
  });
  addEventListener('pointerdown', (event) => {
    if (!byId('settings').hidden && !event.target.closest('#settings, #settings-button')) showSettings(false);
  });
  showShape();
  if (options.replay) {
    byId('sound').addEventListener('click', () => {
      const on = byId('sound').getAttribute('aria-pressed') !== 'true';
      showSound(on);
      actions.setSound(on);
    });
    return;
  }
  const request = (text) => () => { gesture(text); };
  byId('sound').addEventListener('click', () => { actions.setSound(true); actions.request('sound'); });
  byId('back').addEventListener('click', request('back'));
  byId('next').addEventListener('click', request('next'));
  byId('chapters').addEventListener('click', request('chapters'));
  byId('play').addEventListener('click', () => {
    if (controls.status && controls.status.auto) return actions.request('pause');
    if (controls.delayMs !== null) actions.request(`delay ${controls.delayMs}`);
    actions.request('play');
  });
  const delay = byId('delay');
  if (controls.delayMs !== null) setDelay(controls.delayMs);
  delay.addEventListener('input', () => {
    controls.delayMs = Math.round(Number(delay.value) * 1000);
    showDelay();
  });
  delay.addEventListener('change', () => {
    // Auto mode takes the new delay when it is on; else the delay waits for the play button.
    const { status } = controls;
    if (status && (status.auto || status.autoPaused)) actions.request(`delay ${controls.delayMs}`);
  });
  byId('copy').addEventListener('click', copyLink);
  byId('help-button').addEventListener('click', () => { showSettings(false); showHelp(true); });
  byId('help-close').addEventListener('click', () => showHelp(false));
  byId('again').addEventListener('click', () => actions.startAgain(1));
  addEventListener('hashchange', () => {
    const pause = pauseOfAddress();
    if (!controls.ended && controls.status && pause !== controls.status.pause) actions.request(`goto ${pause}`);
  });
  addEventListener('message', embeddingMessage);
  offerPlayerApi();
}

// --- The guided path -----------------------------------------------------------------------------

export function setPath(path) {
  controls.path = path;
  // Each chapter's start is a tick on the track where it lies, and a numbered button under it
  // (in a row of equal buttons: the first chapters are too short for a button where they lie).
  const marks = byId('marks'), ticks = byId('ticks');
  marks.textContent = '';
  ticks.textContent = '';
  for (const chapter of path.chapters) {
    const tick = document.createElement('span');
    tick.className = 'tick';
    tick.style.left = `${(100 * (chapter.first - 1)) / path.steps.length}%`;
    ticks.appendChild(tick);
    const mark = document.createElement('button');
    mark.className = 'mark';
    mark.textContent = String(chapter.number);
    mark.title = `${chapter.number} ${chapter.title}`;
    mark.setAttribute('aria-label', `Chapter ${chapter.number}: ${chapter.title}`);
    mark.dataset.chapter = String(chapter.number);
    mark.addEventListener('click', () => gesture(`chapter ${chapter.number}`));
    marks.appendChild(mark);
  }
  const list = byId('end-chapters');
  list.textContent = '';
  for (const chapter of path.chapters) {
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.textContent = `${chapter.number} ${chapter.title}`;
    button.dataset.chapter = String(chapter.number);
    button.addEventListener('click', () => controls.actions.startAgain(chapter.first));
    item.appendChild(button);
    list.appendChild(item);
  }
}

// The viewer's defaults and its number of pauses, from the program once it has loaded: the page
// names none of them before.
export function setViewerDefaults({ autoDelayMs, pauses }) {
  byId('track').setAttribute('aria-valuemax', String(pauses));
  if (controls.delayMs === null) setDelay(autoDelayMs);
  byId('delay').disabled = false;
}

function setDelay(ms) {
  controls.delayMs = ms;
  byId('delay').value = String(ms / 1000);
  showDelay();
}

// The pause the address names (#p=<label>), or 1.
export function pauseOfAddress() {
  const label = labelOfAddress(location.hash);
  if (!label || !controls.path) return 1;
  const at = controls.path.steps.findIndex((step) => step.label === label);
  return at < 0 ? 1 : at + 1;
}

// --- The viewer's status -------------------------------------------------------------------------

// Whether a key named as in the replay's scripts is the one an entry of the wait names (a letter
// in either case, as the tour's windows take it).
function sameKey(a, b) {
  return a.length === 1 && b.length === 1 ? a.toLowerCase() === b.toLowerCase()
                                          : a.toUpperCase() === b.toUpperCase();
}

// The entry of the wait's keys that a key comes under: the one naming it, else the one for any key.
export function entryOf(status, key) {
  return status.keys.find((entry) => entry.key !== '' && sameKey(entry.key, key)) ||
         status.keys.find((entry) => entry.key === '') || null;
}

// What the keys do at the wait, from the wait's own list; a tap does what the path's key does.
// At a stand a key that would end the tour only pauses, and the closing takes none.
export function keysText(status, kiosk) {
  if (status.chapterListOpen) return '1..9 or the arrows and ENTER choose · ESC closes';
  if (!status.waiting) return '';
  if (kiosk && status.endsAuto) return 'Any key or a tap pauses';
  const tapped = entryOf(status, status.pathKey);
  const text = status.keys.map((entry) => {
    const name = `${entry.key === '' ? 'any key' : entry.key}${entry === tapped ? ' or a tap' : ''}`;
    return `${name} ${kiosk && entry.endsTour ? 'pauses' : entry.does}`;
  }).join(' · ');
  return text.charAt(0).toUpperCase() + text.slice(1);
}

function autoText(status) {
  if (status.auto) return `auto play every ${status.autoDelayMs / 1000} s`;
  if (status.autoPaused && status.resumesInMs !== null) {
    return `auto play resumes in ${Math.ceil(status.resumesInMs / 1000)} s`;
  }
  return status.autoPaused ? 'auto play paused' : '';
}

// The keys the strip offers: the path's key first, then the wait's own (ENTER and space for any
// key, and ESC where it is one of them); at a stand none that would end the tour.
export function stripKeys(status, kiosk) {
  if (status.chapterListOpen) return ['1', '2', '3', '4', '5', '6', '7', '8', '9', 'UP', 'DOWN', 'ENTER', 'ESC'];
  const keys = [status.pathKey];
  if (kiosk && status.endsAuto) return keys;
  for (const entry of status.keys) {
    if (kiosk && entry.endsTour) continue;
    if (entry.key !== '') keys.push(entry.key);
    else keys.push('ENTER', ' ', ...(entryOf(status, 'ESC') === entry ? ['ESC'] : []));
  }
  return [...new Set(keys)];
}

const KEY_LABELS = { ' ': 'SPACE' };

function showStrip(status) {
  // Busy between waits: the strip of the wait stays (a key pressed now is kept for the next).
  if (!status.waiting && !status.chapterListOpen) return;
  const strip = byId('strip');
  const wanted = stripKeys(status, controls.options.kiosk);
  if (strip.dataset.keys === wanted.join('\n')) return;
  strip.dataset.keys = wanted.join('\n');
  strip.textContent = '';
  for (const key of wanted) {
    const button = document.createElement('button');
    button.textContent = KEY_LABELS[key] || key;
    button.dataset.key = key;
    const entry = status.chapterListOpen ? null : entryOf(status, key);
    if (entry && entry.endsTour && !controls.options.kiosk) button.title = `${KEY_LABELS[key] || key} ends the demonstration`;
    button.addEventListener('click', () => controls.actions.pressKey(key));
    strip.appendChild(button);
  }
}

export function showViewerStatus(status) {
  const before = controls.status;
  controls.status = status;
  const onPath = status.pause > 0;
  const place = onPath ? `pause ${status.pause} of ${status.pauses}` : 'off the path';
  const parts = [`${status.chapter} ${status.title}`, place];
  if (status.nothingBefore) parts.push('nothing before it');
  const auto = autoText(status);
  if (auto) parts.push(auto);
  const keys = keysText(status, controls.options.kiosk);
  if (keys) parts.push(keys);
  showStatus(parts.join(' · '));
  // A wait off the path leaves the progress where the path was left.
  if (onPath) {
    byId('fill').style.width = `${(100 * status.pause) / status.pauses}%`;
    // The bar alone is the progress bar: the chapter marks beside it are buttons.
    const progress = byId('track');
    progress.setAttribute('aria-valuenow', String(status.pause));
    progress.setAttribute('aria-valuetext', `pause ${status.pause} of ${status.pauses}, chapter ${status.chapter}`);
  }
  for (const mark of byId('marks').children) {
    mark.classList.toggle('current', Number(mark.dataset.chapter) === status.chapter);
  }
  showSound(!status.muted && status.soundDevice);
  const play = byId('play');
  play.setAttribute('aria-label', status.auto ? 'Pause' : 'Auto play');
  play.title = status.auto ? 'Pause auto play' : 'Auto play';
  play.setAttribute('aria-pressed', String(status.auto));
  byId('back').disabled = status.waiting && status.waitsBefore === 0;
  byId('countdown').textContent = status.autoPaused && status.resumesInMs !== null
    ? `Auto play resumes in ${Math.ceil(status.resumesInMs / 1000)} s` : '';
  if (status.autoDelayMs > 0 && status.autoDelayMs !== controls.delayMs) {
    controls.delayMs = status.autoDelayMs;
    byId('delay').value = String(status.autoDelayMs / 1000);
    showDelay();
  }
  showStrip(status);
  // The address names pauses of the path alone, which an address can open.
  if (onPath && (!before || before.label !== status.label)) {
    history.replaceState(null, '', `${location.pathname}${location.search}#p=${status.label}`);
  }
  tellEmbedder({ event: 'status', ...status });
}

export function tourStarted() {
  controls.ended = false;
  byId('end').hidden = true;
  byId('again').hidden = true;
  showStatus('Any key or a tap goes on · ESC ends');
}

// The tour ended (or stopped with a fatal error's message): the chapters and "Start again".
export function tourEnded(fatal) {
  controls.ended = true;
  showStatus(fatal ? `The demonstration stopped: ${fatal}. Press ENTER to start again.`
                   : 'The demonstration has ended. Press ENTER to start again.');
  byId('end').hidden = false;
  byId('again').hidden = false;
  byId('again').focus();
  tellEmbedder({ event: 'ended', fatal });
}

// --- Keys, taps and buttons ----------------------------------------------------------------------

// Whether the page keeps a key for itself (its own keys, and ESC while the list of controls shows).
export function takesKey(key) {
  if (key === HELP_KEY) {
    showHelp(byId('help').hidden);
    return true;
  }
  if (!byId('help').hidden) {
    if (key === 'ESC') showHelp(false);
    return true;
  }
  if (CHAPTER_LIST_KEYS.has(key)) {
    controls.actions.request('chapters');
    return true;
  }
  return false;
}

// A tap or a button: a request of the viewer's, not a key (the viewer types the path's key for
// "next"); none once the tour has ended.
export function gesture(text) {
  if (controls.ended || !byId('help').hidden) return;
  controls.actions.request(text);
}

// The list opens at its top, its own focus there.
function showHelp(shown) {
  const help = byId('help');
  help.hidden = !shown;
  if (shown) {
    help.scrollTop = 0;
    help.focus();
  }
}

function showSettings(shown) {
  byId('settings').hidden = !shown;
  byId('settings-button').setAttribute('aria-expanded', String(shown));
}

export function showStatus(text) {
  byId('status').textContent = text;
}

function showSound(on) {
  const sound = byId('sound');
  sound.title = on ? 'Sound on (F9)' : 'Sound off (F9)';
  sound.setAttribute('aria-pressed', String(on));
}

function showDelay() {
  byId('delay-shown').textContent = `${(controls.delayMs / 1000).toFixed(1)} s`;
}

// The button names the shape shown and is pressed in the 4:3 mode.
function showShape() {
  byId('shape').textContent = controls.shape === '4:3' ? 'Monitor 4:3' : 'PC pixels 16:10';
  byId('shape').setAttribute('aria-pressed', String(controls.shape === '4:3'));
  byId('scaling').setAttribute('aria-pressed', String(controls.scaling === 'exact'));
}

// Full screen holds the screen alone, in the shape chosen, centred on black.
function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else byId('frame').requestFullscreen();
}

async function copyLink() {
  const copy = byId('copy');
  let copied = false;
  try {
    await navigator.clipboard.writeText(location.href);
    copied = true;
  } catch {
    // No clipboard here (an insecure origin, a refusal): the link is shown to copy by hand.
  }
  copy.textContent = copied ? 'Link copied' : location.href;
  clearTimeout(controls.copiedTimer);
  controls.copiedTimer = setTimeout(() => { copy.textContent = 'Copy link'; }, 3000);
}

// Whether the speaker sounds, and how often it started (the tests read them).
export function showSpeaker(sounding) {
  const { dataset } = byId('sound');
  dataset.speaker = sounding ? 'sounding' : 'quiet';
  if (sounding) dataset.sounded = String(Number(dataset.sounded || 0) + 1);
}

// --- Embedding -----------------------------------------------------------------------------------

// The page in a frame answers its parent's messages { orvademo: 'play' | 'pause' | 'status' |
// 'goto', label } and tells it { orvademo: 'status', ...status } at every change and
// { orvademo: 'ended' } at the end.
function embeddingMessage(event) {
  if (event.source !== parent || parent === window || !event.data || typeof event.data !== 'object') return;
  const { orvademo: command, label } = event.data;
  if (command === 'play') controls.actions.request('play');
  else if (command === 'pause') controls.actions.request('pause');
  else if (command === 'status' && controls.status) tellEmbedder({ event: 'status', ...controls.status });
  else if (command === 'goto' && controls.path) {
    const at = controls.path.steps.findIndex((step) => step.label === label);
    if (at < 0) return;
    if (controls.ended) controls.actions.startAgain(at + 1);
    else controls.actions.request(`goto ${at + 1}`);
  }
}

function tellEmbedder({ event, ...detail }) {
  if (parent === window) return;
  parent.postMessage({ orvademo: event, ...detail }, '*');
}

// For the tests and the benchmark: the viewer's status, whether the tour waits for input, and the
// end (main.js adds how many runs began).
function offerPlayerApi() {
  window.orvaplayer = {
    status: () => controls.status,
    waiting: () => !controls.ended && controls.options.waitingForInput(),
    ended: () => controls.ended,
  };
}
