// The words the page shows and says of the tour's state, chosen here alone from the facts the
// viewer gives (its status, its path): the status line under the screen, the place a screen
// reader hears, a stand's countdown, the progress bar's value, the play and sound buttons' names,
// the chapter marks' names, the key strip's notes and the lines at the start and end of the tour.
// Each fact comes from the program; none is worked out here (a stand is the status's, not the
// address's, and the chapter list's keys follow the path's chapters). All of them in the viewer's
// language, the program's own words (a chapter's title, what a key does) by its catalogue.
import { entryOf, stripKeys } from './pause_keys.js';
import { format, formatNumber, tr } from './page_language.js';

// The chapter list's keys: 1.. the number of chapters.
const chapterKeys = (chapters) => `1..${chapters}`;
// The chapters' numbers as the list of controls names them.
export const chapterNumbers = (chapters) => `1–${chapters}`;

// What the keys do at the wait, from the wait's own list; a tap does what the path's key does.
// At a stand a key that would end the tour only pauses, and the closing takes none. `touch`: the
// viewer has shown no keyboard yet, so the words are of a tap, Next and the strip's keys alone.
export function keysText(status, chapters, touch = false) {
  if (status.chapterListOpen) {
    if (touch) return tr('A tap on a chapter chooses it');
    return `${format('%s or the arrows and ENTER choose', chapterKeys(chapters))} · ${tr('ESC closes')}`;
  }
  if (!status.waiting) return '';
  if (status.kiosk && status.endsAuto)
    return touch ? tr('A tap pauses') : tr('Any key or a tap pauses');
  const tapped = entryOf(status, status.pathKey);
  // On a touch screen a key is named only where the strip offers it.
  const offered = new Set(stripKeys(status, chapters));
  const text = status.keys
    .map((entry) => {
      const does = status.kiosk && entry.endsTour ? tr('pauses') : tr(entry.does);
      const anyKey = entry.key === '';
      if (touch) {
        if (entry === tapped) return format('a tap or Next %s', does);
        const key = anyKey ? 'ENTER' : entry.key;
        return offered.has(key) ? `${key} ${does}` : '';
      }
      if (entry === tapped)
        return anyKey
          ? format('any key or a tap %s', does)
          : format('%s or a tap %s', entry.key, does);
      return anyKey ? format('any key %s', does) : `${entry.key} ${does}`;
    })
    .filter((part) => part !== '')
    .join(' · ');
  return text.charAt(0).toUpperCase() + text.slice(1);
}

function autoText(status) {
  if (status.auto) return format('auto play every %s s', formatNumber(status.autoDelayMs / 1000));
  if (status.autoPaused && status.resumesInMs !== null) {
    return format('auto play resumes in %s s', Math.ceil(status.resumesInMs / 1000));
  }
  return status.autoPaused ? tr('auto play paused') : '';
}

// Where the tour is: "pause k of n", or off the path (a wait the path does not go through).
export const placeText = (status) =>
  status.pause > 0 ? format('pause %s of %s', status.pause, status.pauses) : tr('off the path');

// The status line: the chapter, the place on the path, auto mode and what the keys do.
// `touch` as for keysText.
export function statusLine(status, chapters, touch = false) {
  const parts = [`${status.chapter} ${tr(status.title)}`, placeText(status)];
  if (status.nothingBefore) parts.push(tr('nothing before it'));
  const auto = autoText(status);
  if (auto) parts.push(auto);
  const keys = keysText(status, chapters, touch);
  if (keys) parts.push(keys);
  return parts.join(' · ');
}

// What a screen reader hears of the place, before the rows that changed.
export const spokenPlace = (status) =>
  format('Chapter %s, %s: %s', status.chapter, tr(status.title), placeText(status));

export const progressText = (status) =>
  format('pause %s of %s, chapter %s', status.pause, status.pauses, status.chapter);

// A stand's countdown while auto play waits to resume, or nothing.
export function countdownText(status) {
  return status.autoPaused && status.resumesInMs !== null
    ? format('Auto play resumes in %s s', Math.ceil(status.resumesInMs / 1000))
    : '';
}

// The play button: its name and its tooltip, as auto mode is on or not.
export const playButtonWords = (auto) =>
  auto
    ? // TRANSLATORS: the name of the button that pauses auto play.
      { name: tr('Pause'), title: tr('Pause auto play') }
    : { name: tr('Auto play'), title: tr('Auto play') };

export const soundButtonTitle = (on) => (on ? tr('Sound on (F9)') : tr('Sound off (F9)'));

// A key of the strip that would end the tour says so.
export const endsTourTitle = (key) => format('%s ends the demonstration', key);

export const chapterMarkWords = (chapter) => ({
  name: format('Chapter %s: %s', chapter.number, tr(chapter.title)),
  title: `${chapter.number} ${tr(chapter.title)}`,
});

// Until the viewer's first status: the program runs to the pause it starts at.
export const startingText = () => tr('Starting the demonstration ...');
export const replayStartedText = () => tr('Replay on the virtual clock.');

// The tour ended, or stopped with a fatal error's message (the program's, in English).
export function endedText(fatal) {
  return fatal
    ? format('The demonstration stopped: %s. Press ENTER to start again.', fatal)
    : tr('The demonstration has ended. Press ENTER to start again.');
}

export const couldNotStartText = (message) =>
  format('The demonstration could not start: %s', message);
