// What a screen reader hears: one announcement at each pause, in one polite live region: the
// chapter and "pause k of n" when they changed, then the rows whose text changed since the last
// announcement, in reading order. The whole screen is read again only when the viewer asks.

import { spokenPlace } from './status_words.js';

const announcer = {
  region: null,
  place: null, // { chapter, title, pause, pauses } where the tour is, when known
  spokenPlace: '',
  spokenRows: null, // the rows as they were at the last announcement
};

// Frames, shading and blocks draw the screen; read aloud they would bury its words.
const DRAWING = /[\u2500-\u259f\u25a0-\u25ff]/g;

export function speechOf(row) {
  return row.replace(DRAWING, ' ').replace(/\s+/g, ' ').trim();
}

export function setUpAnnouncer(region) {
  announcer.region = region;
}

export function setPlace(place) {
  announcer.place = place;
}

function placeLine() {
  return announcer.place ? spokenPlace(announcer.place) : '';
}

function say(lines) {
  const { region } = announcer;
  region.replaceChildren(
    ...lines.map((line) => {
      const item = document.createElement('p');
      item.textContent = line;
      return item;
    }),
  );
}

// The tour waits for a key with `rows` on the screen: says what is new since the last time, or
// nothing when nothing is.
export function atPause(rows) {
  const lines = [];
  const where = placeLine();
  if (where && where !== announcer.spokenPlace) lines.push(where);
  rows.forEach((row, r) => {
    if (announcer.spokenRows && announcer.spokenRows[r] === row) return;
    const spoken = speechOf(row);
    if (spoken) lines.push(spoken);
  });
  announcer.spokenPlace = where;
  announcer.spokenRows = rows.slice();
  if (lines.length) say(lines);
}

// The whole screen, asked for by the viewer.
export function readScreen(rows) {
  const where = placeLine();
  say([...(where ? [where] : []), ...rows.map(speechOf).filter(Boolean)]);
  announcer.spokenPlace = where;
  announcer.spokenRows = rows.slice();
}

// The tour starts again: the first pause is read in full.
export function forget() {
  announcer.spokenPlace = '';
  announcer.spokenRows = null;
}
