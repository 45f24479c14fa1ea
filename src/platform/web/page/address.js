// The page's address names a pause of the guided path as #p=<label>; anything else names none,
// and the tour starts at its first pause. The first frame needs it (page_start.js), so it
// imports nothing.

export function labelOfAddress(hash) {
  const label = /^#p=([a-z0-9_]+)$/.exec(hash);
  return label ? label[1] : null;
}

// The pause (1 to the number of steps) whose label is `label` on the path, or 0.
export function pauseOfLabel(path, label) {
  if (!label || !path) return 0;
  return path.steps.findIndex((step) => step.label === label) + 1;
}

// The pause the page's address names, or 1.
export function pauseOfAddress(path) {
  return pauseOfLabel(path, labelOfAddress(location.hash)) || 1;
}

// The address follows the tour: each pause of the path as it is reached (replaced, so that the
// history is not filled with them), which an address can open again.
export function showAddress(label) {
  history.replaceState(null, '', `${location.pathname}${location.search}#p=${label}`);
}

// An address typed or followed while the page is open: goTo(pause) for the pause it names.
export function followAddress(path, goTo) {
  addEventListener('hashchange', () => goTo(pauseOfAddress(path)));
}
