// The bar under the screen and the line above it: auto play and pause, back, next, the chapters
// (their panel is player_panels.js's), sound and full screen; the progress bar of pauses with the
// chapters as marks; the status line, the strip of keys the pause takes and a stand's countdown.
// All of it is drawn from the viewer's status; a button is a request of the viewer's (a tap too:
// the viewer types the path's key for "next"). The replay mode keeps the status line, sound and
// full screen.
import { player } from './player_state.js';
import { entryOf, stripKeys } from './pause_keys.js';
import {
  chapterMarkWords,
  countdownText,
  endsTourTitle,
  playButtonWords,
  progressText,
  soundButtonTitle,
  statusLine,
} from './status_words.js';
import { chosenDelayMs } from './settings_menu.js';
import { helpShown } from './panels.js';
import { keysAtHand } from './input_seen.js';

const byId = (id) => document.getElementById(id);

export function setUpBar() {
  const { actions, options } = player;
  byId('full').addEventListener('click', toggleFullScreen);
  if (options.replay) {
    byId('sound').addEventListener('click', () => {
      const on = byId('sound').getAttribute('aria-pressed') !== 'true';
      showSound(on);
      actions.setSound(on);
    });
    return;
  }
  const request = (text) => () => {
    gesture(text);
  };
  byId('sound').addEventListener('click', () => {
    actions.setSound(true);
    actions.request('sound');
  });
  byId('back').addEventListener('click', request('back'));
  byId('next').addEventListener('click', request('next'));
  byId('play').addEventListener('click', () => {
    if (player.status && player.status.auto) return actions.request('pause');
    const delayMs = chosenDelayMs();
    if (delayMs !== null) actions.request(`delay ${delayMs}`);
    actions.request('play');
  });
}

// A tap or a button: a request of the viewer's, not a key; none once the tour has ended or while
// the list of controls shows.
export function gesture(text) {
  if (player.ended || helpShown()) return;
  player.actions.request(text);
}

// Each chapter's start is a tick on the track where it lies, and a numbered button under it
// (in a row of equal buttons: the first chapters are too short for a button where they lie).
export function showPath(path) {
  const marks = byId('marks'),
    ticks = byId('ticks');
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
    const words = chapterMarkWords(chapter);
    mark.title = words.title;
    mark.setAttribute('aria-label', words.name);
    mark.dataset.chapter = String(chapter.number);
    mark.addEventListener('click', () => gesture(`chapter ${chapter.number}`));
    marks.appendChild(mark);
  }
}

// The number of pauses, from the program once it has loaded.
export function showPauseCount(pauses) {
  byId('track').setAttribute('aria-valuemax', String(pauses));
}

function showStrip(status) {
  // Busy between waits: the strip of the wait stays (a key pressed now is kept for the next).
  if (!status.waiting && !status.chapterListOpen) return;
  const strip = byId('strip');
  const wanted = stripKeys(status, player.path.chapters.length);
  if (strip.dataset.keys === wanted.join('\n')) return;
  strip.dataset.keys = wanted.join('\n');
  strip.textContent = '';
  for (const key of wanted) {
    const button = document.createElement('button');
    button.textContent = key;
    button.dataset.key = key;
    const entry = status.chapterListOpen ? null : entryOf(status, key);
    if (entry && entry.endsTour && !status.kiosk) button.title = endsTourTitle(key);
    button.addEventListener('click', () => player.actions.pressKey(key));
    strip.appendChild(button);
  }
}

export function showBarStatus(status) {
  const onPath = status.pause > 0;
  showStatus(statusLine(status, player.path.chapters.length, !keysAtHand()));
  // A wait off the path leaves the progress where the path was left.
  if (onPath) {
    byId('fill').style.width = `${(100 * status.pause) / status.pauses}%`;
    // The bar alone is the progress bar: the chapter marks beside it are buttons.
    const progress = byId('track');
    progress.setAttribute('aria-valuenow', String(status.pause));
    progress.setAttribute('aria-valuetext', progressText(status));
  }
  for (const mark of byId('marks').children) {
    mark.classList.toggle('current', Number(mark.dataset.chapter) === status.chapter);
  }
  showSound(!status.muted && status.soundDevice);
  const play = byId('play');
  const playWords = playButtonWords(status.auto);
  play.setAttribute('aria-label', playWords.name);
  play.title = playWords.title;
  play.setAttribute('aria-pressed', String(status.auto));
  byId('back').disabled = status.waiting && status.waitsBefore === 0;
  byId('countdown').textContent = countdownText(status);
  showStrip(status);
}

export function showStatus(text) {
  byId('status').textContent = text;
}

function showSound(on) {
  const sound = byId('sound');
  sound.title = soundButtonTitle(on);
  sound.setAttribute('aria-pressed', String(on));
}

// Whether the speaker sounds, and how often it started (the tests read them).
export function showSpeaker(sounding) {
  const { dataset } = byId('sound');
  dataset.speaker = sounding ? 'sounding' : 'quiet';
  if (sounding) dataset.sounded = String(Number(dataset.sounded || 0) + 1);
}

// Full screen holds the screen alone, in the shape chosen, centred on black.
function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else byId('frame').requestFullscreen();
}
