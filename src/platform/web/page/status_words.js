// The words the page shows and says of the tour's state, chosen here alone from the facts the
// viewer gives (its status, its path): the status line under the screen, the place a screen
// reader hears, a stand's countdown, the progress bar's value, the play and sound buttons' names,
// the chapter marks' names, the key strip's notes and the lines at the start and end of the tour.
// Each fact comes from the program; none is worked out here (a stand is the status's, not the
// address's, and the chapter list's keys follow the path's chapters).
import { entryOf } from './pause_keys.js';

// The chapter list's keys: 1.. the number of chapters.
const chapterKeys = (chapters) => `1..${chapters}`;
// The chapters' numbers as the list of controls names them.
export const chapterNumbers = (chapters) => `1–${chapters}`;

// What the keys do at the wait, from the wait's own list; a tap does what the path's key does.
// At a stand a key that would end the tour only pauses, and the closing takes none.
export function keysText(status, chapters) {
  if (status.chapterListOpen) {
    return `${chapterKeys(chapters)} or the arrows and ENTER choose · ESC closes`;
  }
  if (!status.waiting) return '';
  if (status.kiosk && status.endsAuto) return 'Any key or a tap pauses';
  const tapped = entryOf(status, status.pathKey);
  const text = status.keys
    .map((entry) => {
      const name = `${entry.key === '' ? 'any key' : entry.key}${entry === tapped ? ' or a tap' : ''}`;
      return `${name} ${status.kiosk && entry.endsTour ? 'pauses' : entry.does}`;
    })
    .join(' · ');
  return text.charAt(0).toUpperCase() + text.slice(1);
}

function autoText(status) {
  if (status.auto) return `auto play every ${status.autoDelayMs / 1000} s`;
  if (status.autoPaused && status.resumesInMs !== null) {
    return `auto play resumes in ${Math.ceil(status.resumesInMs / 1000)} s`;
  }
  return status.autoPaused ? 'auto play paused' : '';
}

// Where the tour is: "pause k of n", or off the path (a wait the path does not go through).
export const placeText = (status) =>
  status.pause > 0 ? `pause ${status.pause} of ${status.pauses}` : 'off the path';

// The status line: the chapter, the place on the path, auto mode and what the keys do.
export function statusLine(status, chapters) {
  const parts = [`${status.chapter} ${status.title}`, placeText(status)];
  if (status.nothingBefore) parts.push('nothing before it');
  const auto = autoText(status);
  if (auto) parts.push(auto);
  const keys = keysText(status, chapters);
  if (keys) parts.push(keys);
  return parts.join(' · ');
}

// What a screen reader hears of the place, before the rows that changed.
export const spokenPlace = (status) =>
  `Chapter ${status.chapter}, ${status.title}: ${placeText(status)}`;

export const progressText = (status) =>
  `pause ${status.pause} of ${status.pauses}, chapter ${status.chapter}`;

// A stand's countdown while auto play waits to resume, or nothing.
export function countdownText(status) {
  return status.autoPaused && status.resumesInMs !== null
    ? `Auto play resumes in ${Math.ceil(status.resumesInMs / 1000)} s`
    : '';
}

// The play button: its name and its tooltip, as auto mode is on or not.
export const playButtonWords = (auto) =>
  auto ? { name: 'Pause', title: 'Pause auto play' } : { name: 'Auto play', title: 'Auto play' };

export const soundButtonTitle = (on) => (on ? 'Sound on (F9)' : 'Sound off (F9)');

// A key of the strip that would end the tour says so.
export const endsTourTitle = (key) => `${key} ends the demonstration`;

export const chapterMarkWords = (chapter) => ({
  name: `Chapter ${chapter.number}: ${chapter.title}`,
  title: `${chapter.number} ${chapter.title}`,
});

// Until the viewer's first status: the program runs to the pause it starts at.
export const STARTING = 'Starting the demonstration ...';
export const REPLAY_STARTED = 'Replay on the virtual clock.';

// The tour ended, or stopped with a fatal error's message.
export function endedText(fatal) {
  return fatal
    ? `The demonstration stopped: ${fatal}. Press ENTER to start again.`
    : 'The demonstration has ended. Press ENTER to start again.';
}

export const couldNotStartText = (message) => `The demonstration could not start: ${message}`;
