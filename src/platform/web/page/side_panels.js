// The player's panels (the chapters, which are also the end card, and the transcript): one open
// at a time, beside the player where the window is wide enough to keep the screen in sight, over
// it elsewhere. Opening one moves the focus into it; ESC (or its close button) closes it and
// gives the focus back to where it came from. Over the page, the rest of the page is inert
// meanwhile, so that Tab stays in the panel, as in a dialog; beside it, the screen and the bar
// stay usable. Keys typed in a panel are the panel's: they never reach the tour.

const WIDE = '(min-width: 900px)';

const panels = {
  open: null, // { element, opener, onClose }
  frame: null,
  covered: [], // what the panel covers when it stands over the page
  wide: null, // the media query of the windows wide enough for a panel beside the player
};

// frame: the element that holds the player and the panels; covered: its parts a panel over the
// page makes inert.
export function setUpPanels({ frame, covered }) {
  panels.frame = frame;
  panels.covered = covered;
  panels.wide = matchMedia(WIDE);
  panels.wide.addEventListener('change', showPlacement);
}

export const openPanel = () => (panels.open ? panels.open.element : null);

// Opens `element` (closing any other), with `focus` the element to focus in it; onClose runs
// when it closes, told whether the focus goes back.
export function showPanel(element, { focus, onClose = () => {} }) {
  if (panels.open && panels.open.element !== element) closePanel(false);
  const opener = panels.open ? panels.open.opener : document.activeElement;
  panels.open = { element, opener, onClose };
  element.hidden = false;
  showPlacement();
  (focus || element).focus({ preventScroll: true });
}

// Closes the open panel; with `giveFocusBack` the focus goes back to what had it before.
export function closePanel(giveFocusBack = true) {
  const { open } = panels;
  if (!open) return;
  panels.open = null;
  open.element.hidden = true;
  showPlacement();
  open.onClose();
  if (giveFocusBack && open.opener instanceof HTMLElement && open.opener.isConnected) {
    open.opener.focus({ preventScroll: true });
  }
}

function showPlacement() {
  const open = panels.open !== null;
  const beside = open && panels.wide.matches;
  document.body.classList.toggle('panel-beside', beside);
  document.body.classList.toggle('panel-over', open && !beside);
  for (const element of panels.covered) element.inert = open && !beside;
}

// The keys of a panel: ESC closes it, and `onKey(event)` (true: taken) sees the others first;
// none goes on to the tour but Tab, which moves the focus.
export function keepKeys(element, onKey = () => false) {
  element.addEventListener('keydown', (event) => {
    if (event.key === 'Tab') {
      keepTabInside(element, event);
      return;
    }
    event.stopPropagation();
    if (onKey(event)) {
      event.preventDefault();
      return;
    }
    if (event.key === 'Escape') {
      event.preventDefault();
      closePanel();
    }
  });
}

// Over the page, Tab goes round the panel's controls, as in a dialog.
function keepTabInside(element, event) {
  if (!document.body.classList.contains('panel-over')) return;
  const inside = [...element.querySelectorAll('button, input, [tabindex="0"]')].filter(
    (item) => !item.disabled && item.offsetParent !== null,
  );
  if (inside.length === 0) return;
  const [first, last] = [inside[0], inside[inside.length - 1]];
  const at = document.activeElement;
  if (event.shiftKey ? at === first || !element.contains(at) || at === element : at === last) {
    event.preventDefault();
    (event.shiftKey ? last : first).focus();
  }
}

// Whether the panel stands over the page (and hides the screen) rather than beside it.
export const panelCoversPage = () => document.body.classList.contains('panel-over');

// Up and Down (and Home and End) move the focus among `items` (the ones shown), from the one
// that has it; true when the key was one of them.
export function moveAmong(items, event) {
  const shown = items.filter((item) => item.offsetParent !== null);
  const at = shown.indexOf(document.activeElement);
  const to = { ArrowDown: at + 1, ArrowUp: at - 1, Home: 0, End: shown.length - 1 }[event.key];
  if (to === undefined || shown.length === 0) return false;
  shown[
    Math.max(
      0,
      Math.min(shown.length - 1, at < 0 && event.key === 'ArrowUp' ? shown.length - 1 : to),
    )
  ].focus();
  return true;
}
