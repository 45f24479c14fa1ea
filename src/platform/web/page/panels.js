// The panels over the screen: the end card (the chapters and "Start again" once the tour has
// ended) and the list of controls (the keyboard help, `?`). The chapter list is the viewer's own,
// drawn by the program. The page keeps for itself F2 and F12, which open the chapter list as in
// the terminal and the window (no pause of the tour needs them), `?` and ESC while the list of
// controls shows.
import { player } from './player_state.js';

const byId = (id) => document.getElementById(id);

const CHAPTER_LIST_KEYS = new Set(['F2', 'F12']);
const HELP_KEY = '?';

export function setUpPanels() {
  if (player.options.replay) return;
  byId('help-close').addEventListener('click', () => showHelp(false));
  byId('again').addEventListener('click', () => player.actions.startAgain(1));
}

// The end card's chapters, each starting the tour again at its first pause.
export function showEndChapters(path) {
  const list = byId('end-chapters');
  list.textContent = '';
  for (const chapter of path.chapters) {
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.textContent = `${chapter.number} ${chapter.title}`;
    button.dataset.chapter = String(chapter.number);
    button.addEventListener('click', () => player.actions.startAgain(chapter.first));
    item.appendChild(button);
    list.appendChild(item);
  }
}

export function showEndCard(shown) {
  byId('end').hidden = !shown;
  byId('again').hidden = !shown;
  if (shown) byId('again').focus();
}

// Whether the page keeps a key for itself (its own keys, and ESC while the list of controls shows).
export function takesKey(key) {
  if (key === HELP_KEY) {
    showHelp(!helpShown());
    return true;
  }
  if (helpShown()) {
    if (key === 'ESC') showHelp(false);
    return true;
  }
  if (CHAPTER_LIST_KEYS.has(key)) {
    player.actions.request('chapters');
    return true;
  }
  return false;
}

export const helpShown = () => !byId('help').hidden;

// The list opens at its top, its own focus there.
export function showHelp(shown) {
  const help = byId('help');
  help.hidden = !shown;
  if (shown) {
    help.scrollTop = 0;
    help.focus();
  }
}
