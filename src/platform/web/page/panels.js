// The panels: the list of controls (the keyboard help, `?`) over the screen, and the player's
// side panels (player_panels.js): the chapters with their pictures, which are also the end card,
// and the transcript. The page keeps for itself F2 and F12, which open the chapter panel as in
// the terminal and the window (no pause of the tour needs them), `?` and ESC while the list of
// controls shows.
import { player } from './player_state.js';
import { OPTIONS, optionSyntax } from './options.js';
import { format, tr } from './page_language.js';
import {
  setUpPlayerPanels,
  panelsTakePath,
  panelsShowStatus,
  panelsToggleChapters,
  panelsTourStarted,
  panelsTourEnded,
} from './player_panels.js';
import { chapterNumbers } from './status_words.js';

const byId = (id) => document.getElementById(id);

const CHAPTER_LIST_KEYS = new Set(['F2', 'F12']);
const HELP_KEY = '?';

export function setUpPanels() {
  showOptionsList();
  if (player.options.replay) return;
  byId('help-close').addEventListener('click', () => showHelp(false));
  setUpPlayerPanels({ allowed: () => !helpShown() });
}

// The chapters of the panel and the progress bar's preview, each chapter starting the tour
// there (again, from the end card).
export const showEndChapters = panelsTakePath;

// The end card once the tour has ended (`fatal`: the message it stopped with), or none.
export function showEndCard(shown, fatal = null) {
  if (shown) panelsTourEnded(fatal);
  else panelsTourStarted();
}

export const showPanelsStatus = panelsShowStatus;

// The list of controls names the chapters' numbers as the program's path has them.
export function showChapterNumbers(chapters) {
  for (const numbers of document.querySelectorAll('#help .chapter-numbers'))
    numbers.textContent = chapterNumbers(chapters);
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
    panelsToggleChapters();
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
    description.textContent = format('%s (without it: %s)', tr(option.doc), tr(option.byDefault));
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
