// The panels over the screen: the end card (the chapters and "Start again" once the tour has
// ended) and the list of controls (the keyboard help, `?`). The chapter list is the viewer's own,
// drawn by the program. The page keeps for itself F2 and F12, which open the chapter list as in
// the terminal and the window (no pause of the tour needs them), `?` and ESC while the list of
// controls shows.
import { player } from './player_state.js';
import { OPTIONS, optionSyntax } from './options.js';

const byId = (id) => document.getElementById(id);

const CHAPTER_LIST_KEYS = new Set(['F2', 'F12']);
const HELP_KEY = '?';

export function setUpPanels() {
  showOptionsList();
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

// The list of controls names the address's options, from their own list: each with the values
// it takes, what it does and what the page does without it.
function showOptionsList() {
  const list = byId('help-options');
  list.textContent = '';
  for (const [name, option] of Object.entries(OPTIONS)) {
    if (option.shown === false) continue;
    const term = document.createElement('dt');
    const code = document.createElement('code');
    code.textContent = optionSyntax(name, option);
    term.appendChild(code);
    const description = document.createElement('dd');
    description.textContent = `${option.doc} (without it: ${option.byDefault})`;
    list.append(term, description);
  }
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
