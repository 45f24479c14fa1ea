// The keys of the wait the tour stands at, from the wait's own list in the viewer's status: which
// entry a key comes under, and which keys the key strip offers.

// Whether a key named as in the replay's scripts is the one an entry of the wait names (a letter
// in either case, as the tour's windows take it).
function sameKey(a, b) {
  return a.length === 1 && b.length === 1
    ? a.toLowerCase() === b.toLowerCase()
    : a.toUpperCase() === b.toUpperCase();
}

// The entry of the wait's keys that a key comes under: the one naming it, else the one for any key.
export function entryOf(status, key) {
  return (
    status.keys.find((entry) => entry.key !== '' && sameKey(entry.key, key)) ||
    status.keys.find((entry) => entry.key === '') ||
    null
  );
}

// The keys the chapter list takes while it is open: a chapter's number, the arrows and ENTER,
// and ESC.
const chapterListKeys = (chapters) => [
  ...Array.from({ length: chapters }, (_, i) => String(i + 1)),
  'UP',
  'DOWN',
  'ENTER',
  'ESC',
];

// Whether the wait takes keys of its own (a window's: "M shows the chart", "6 goes on"), beyond
// "any key" and the ESC that ends the tour, which a tap, Next and the end card stand for. A
// phone has no other way to type those, so the strip is for them alone.
export function takesOwnKeys(status) {
  return status.keys.some((entry) => entry.key !== '' && !entry.endsTour);
}

// The keys the strip offers, in one row: none at a wait without keys of its own; else the path's
// key first, then the wait's own, ENTER standing for any key; at a stand none that would end the
// tour. `chapters`: how many the path has.
export function stripKeys(status, chapters) {
  if (status.chapterListOpen) return chapterListKeys(chapters);
  if (!takesOwnKeys(status)) return [];
  const keys = [status.pathKey];
  if (status.kiosk && status.endsAuto) return keys;
  for (const entry of status.keys) {
    if (status.kiosk && entry.endsTour) continue;
    keys.push(entry.key === '' ? 'ENTER' : entry.key);
  }
  return [...new Set(keys)];
}
