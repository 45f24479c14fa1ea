// The settings menu behind the bar's settings button: auto play's delay, the picture's shape and
// scaling, the captions shown or not, a copy of the link and the keyboard help (the text view,
// "Read the screen" and the blink are access_controls.js's). It closes on ESC and on a click
// elsewhere. The replay mode keeps the shape, scaling and captions.
import { player } from './player_state.js';
import { showHelp } from './panels.js';
import { currentLanguage, format, formatNumber, knownLanguages, tr } from './page_language.js';

const byId = (id) => document.getElementById(id);

const settings = {
  shape: 'auto', // the picture's scaling mode (scaling.js's MODES)
  scaling: 'auto', // the 16:10 scaling the shape control goes back to
  delayMs: null, // auto mode's delay as the control shows it (the options', else the viewer's default)
  copiedTimer: 0,
};

export function setUpSettings() {
  const { actions, options } = player;
  Object.assign(settings, { shape: options.shape, delayMs: options.autoMs });
  if (options.shape !== '4:3') settings.scaling = options.shape;
  byId('shape').addEventListener('click', () => {
    settings.shape = settings.shape === '4:3' ? settings.scaling : '4:3';
    showShape();
    actions.setShape(settings.shape);
  });
  byId('scaling').addEventListener('click', () => {
    settings.scaling = settings.scaling === 'exact' ? 'sharp' : 'exact';
    if (settings.shape !== '4:3') settings.shape = settings.scaling;
    showShape();
    actions.setShape(settings.shape);
  });
  byId('settings-button').addEventListener('click', () => showSettings(byId('settings').hidden));
  byId('captions-shown').addEventListener('click', () => {
    const shown = byId('captions-shown').getAttribute('aria-pressed') !== 'true';
    byId('captions-shown').setAttribute('aria-pressed', String(shown));
    document.body.classList.toggle('no-captions', !shown);
  });
  // ESC closes the open menu wherever the focus is (on its button, which a click leaves it on, or
  // nowhere) and goes no further: at most pauses the tour would take it as the key that ends it.
  document.addEventListener(
    'keydown',
    (event) => {
      if (event.key !== 'Escape' || byId('settings').hidden) return;
      event.stopPropagation();
      event.preventDefault();
      showSettings(false);
      byId('settings-button').focus();
    },
    true,
  );
  addEventListener('pointerdown', (event) => {
    if (!byId('settings').hidden && !event.target.closest('#settings, #settings-button'))
      showSettings(false);
  });
  showShape();
  if (options.replay) return;
  const delay = byId('delay');
  if (settings.delayMs !== null) setDelay(settings.delayMs);
  delay.addEventListener('input', () => {
    settings.delayMs = Math.round(Number(delay.value) * 1000);
    showDelay();
  });
  delay.addEventListener('change', () => {
    // Auto mode takes the new delay when it is on; else the delay waits for the play button.
    const { status } = player;
    if (status && (status.auto || status.autoPaused)) actions.request(`delay ${settings.delayMs}`);
  });
  byId('copy').addEventListener('click', copyLink);
  byId('help-button').addEventListener('click', () => {
    showSettings(false);
    showHelp(true);
  });
}

// Auto mode's delay as the control shows it, or null before the program's default is known.
export const chosenDelayMs = () => settings.delayMs;

// The viewer's default delay, from the program once it has loaded: the control takes it unless
// the address gave one.
// The language menu: each language named in itself, in its own language; choosing one opens the
// page again in it, at the same pause (the address keeps it).
export function showLanguages() {
  const menu = byId('language');
  menu.replaceChildren(
    ...knownLanguages().map(({ code, name }) => {
      const option = document.createElement('option');
      option.value = code;
      option.lang = code;
      option.textContent = name;
      option.selected = code === currentLanguage();
      return option;
    }),
  );
  menu.addEventListener('change', () => {
    const address = new URL(location.href);
    address.searchParams.set('lang', menu.value);
    location.assign(address);
  });
}

export function setDefaultDelay(autoDelayMs) {
  if (settings.delayMs === null) setDelay(autoDelayMs);
  byId('delay').disabled = false;
}

// The delay the viewer plays at, once it has changed it.
export function showSettingsStatus(status) {
  if (status.autoDelayMs > 0 && status.autoDelayMs !== settings.delayMs)
    setDelay(status.autoDelayMs);
}

function setDelay(ms) {
  settings.delayMs = ms;
  byId('delay').value = String(ms / 1000);
  showDelay();
}

function showSettings(shown) {
  byId('settings').hidden = !shown;
  byId('settings-button').setAttribute('aria-expanded', String(shown));
}

function showDelay() {
  byId('delay-shown').textContent = format('%s s', formatNumber(settings.delayMs / 1000, 1));
}

// The button names the shape shown and is pressed in the 4:3 mode.
function showShape() {
  byId('shape').textContent = settings.shape === '4:3' ? tr('Monitor 4:3') : tr('PC pixels 16:10');
  byId('shape').setAttribute('aria-pressed', String(settings.shape === '4:3'));
  byId('scaling').setAttribute('aria-pressed', String(settings.scaling === 'exact'));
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
  copy.textContent = copied ? tr('Link copied') : location.href;
  clearTimeout(settings.copiedTimer);
  settings.copiedTimer = setTimeout(() => {
    copy.textContent = tr('Copy link');
  }, 3000);
}
