// The words the page shows and says of the tour's state, chosen here alone from the viewer's
// status: the status line under the screen, a stand's countdown, the progress bar's value and
// the lines at the start and the end of the tour.
import { entryOf } from './pause_keys.js';

// What the keys do at the wait, from the wait's own list; a tap does what the path's key does.
// At a stand a key that would end the tour only pauses, and the closing takes none.
export function keysText(status, kiosk) {
  if (status.chapterListOpen) return '1..9 or the arrows and ENTER choose · ESC closes';
  if (!status.waiting) return '';
  if (kiosk && status.endsAuto) return 'Any key or a tap pauses';
  const tapped = entryOf(status, status.pathKey);
  const text = status.keys
    .map((entry) => {
      const name = `${entry.key === '' ? 'any key' : entry.key}${entry === tapped ? ' or a tap' : ''}`;
      return `${name} ${kiosk && entry.endsTour ? 'pauses' : entry.does}`;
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

// The status line: the chapter, the place on the path, auto mode and what the keys do.
export function statusLine(status, kiosk) {
  const place = status.pause > 0 ? `pause ${status.pause} of ${status.pauses}` : 'off the path';
  const parts = [`${status.chapter} ${status.title}`, place];
  if (status.nothingBefore) parts.push('nothing before it');
  const auto = autoText(status);
  if (auto) parts.push(auto);
  const keys = keysText(status, kiosk);
  if (keys) parts.push(keys);
  return parts.join(' · ');
}

export const progressText = (status) =>
  `pause ${status.pause} of ${status.pauses}, chapter ${status.chapter}`;

// A stand's countdown while auto play waits to resume, or nothing.
export function countdownText(status) {
  return status.autoPaused && status.resumesInMs !== null
    ? `Auto play resumes in ${Math.ceil(status.resumesInMs / 1000)} s`
    : '';
}

export const STARTED = 'Any key or a tap goes on · ESC ends';
export const REPLAY_STARTED = 'Replay on the virtual clock.';

// The tour ended, or stopped with a fatal error's message.
export function endedText(fatal) {
  return fatal
    ? `The demonstration stopped: ${fatal}. Press ENTER to start again.`
    : 'The demonstration has ended. Press ENTER to start again.';
}

export const couldNotStartText = (message) => `The demonstration could not start: ${message}`;
