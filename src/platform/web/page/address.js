// The page's address names a pause of the guided path as #p=<label>; anything else names none,
// and the tour starts at its first pause.
export function labelOfAddress(hash) {
  const label = /^#p=([a-z0-9_]+)$/.exec(hash);
  return label ? label[1] : null;
}
