// The transcript: every pause of the guided path in order under its chapter's heading, with the
// rows of text the pause changed on the screen and the captions of the sounds heard on the way
// to it; the page's text alternative for the whole tour. The build writes it from the tour's own
// screens and captions (transcript.data). It can be searched; a click or ENTER on an entry goes
// to that pause, and the current pause's entry is marked and kept in view as the tour moves.
import {
  showPanel,
  closePanel,
  openPanel,
  keepKeys,
  moveAmong,
  panelCoversPage,
} from './side_panels.js';
import { unpacked } from './packed_files.js';
import { captionLanguage, format, tr, trCaption } from './page_language.js';

const byId = (id) => document.getElementById(id);

const transcript = {
  panel: null,
  entries: [], // the entries' buttons, by pause - 1
  loading: null, // the transcript's promise, once asked for
  current: 0, // the pause the tour is at
  actions: null, // { goToPause(pause) }
};

export function setUpTranscript(actions) {
  transcript.actions = actions;
  transcript.panel = byId('transcript-panel');
  byId('transcript-close').addEventListener('click', () => closePanel());
  const search = byId('transcript-search');
  search.addEventListener('input', () => filter(search.value));
  keepKeys(transcript.panel, (event) => {
    if (event.target === search) {
      if (event.key !== 'ArrowDown') return false;
      const first = transcript.entries.find((entry) => entry.offsetParent !== null);
      if (first) first.focus();
      return true;
    }
    const shown = transcript.entries.filter((entry) => entry.offsetParent !== null);
    if (event.key === 'ArrowUp' && shown[0] === document.activeElement) {
      search.focus();
      return true;
    }
    return moveAmong(transcript.entries, event);
  });
}

export const transcriptOpen = () => openPanel() === transcript.panel;

export function toggleTranscript() {
  if (transcriptOpen()) {
    closePanel();
    return;
  }
  const current = transcript.entries[transcript.current - 1];
  showPanel(transcript.panel, { focus: current || byId('transcript-search') });
  load().then(
    () => showCurrent(true),
    () => {
      byId('transcript-count').textContent = tr('The transcript could not be loaded.');
    },
  );
}

function load() {
  transcript.loading ||= unpacked('transcript.data')
    .then((files) => {
      build(JSON.parse(new TextDecoder().decode(files.get('transcript.json'))));
    })
    .catch((failure) => {
      transcript.loading = null;
      throw failure;
    });
  return transcript.loading;
}

const humane = (label) => label.replace(/_/g, ' ');

function build({ chapters, pauses }) {
  const list = byId('transcript-entries');
  list.textContent = '';
  transcript.entries = [];
  for (const chapter of chapters) {
    const section = document.createElement('section');
    section.className = 'transcript-chapter';
    const heading = document.createElement('h3');
    heading.textContent = `${chapter.number}. ${tr(chapter.title)}`;
    const items = document.createElement('ol');
    section.append(heading, items);
    for (const pause of pauses.filter((each) => each.chapter === chapter.number)) {
      const item = document.createElement('li');
      const entry = document.createElement('button');
      entry.className = 'transcript-entry';
      entry.dataset.pause = String(pause.pause);
      const place = document.createElement('span');
      place.className = 'entry-place';
      place.textContent = `${format('Pause %s', pause.pause)} · ${humane(pause.label)}`;
      entry.appendChild(place);
      for (const sound of pause.sounds) {
        const line = document.createElement('span');
        line.className = 'entry-sound';
        line.textContent = trCaption(sound);
        line.lang = captionLanguage(sound);
        entry.appendChild(line);
      }
      for (const row of pause.rows) {
        const line = document.createElement('span');
        line.className = 'entry-row';
        // The PC's screen's words, which stay English.
        line.lang = 'en';
        line.textContent = row;
        entry.appendChild(line);
      }
      if (pause.rows.length === 0 && pause.sounds.length === 0) {
        const line = document.createElement('span');
        line.className = 'entry-row quiet';
        line.textContent = tr('The text on the screen stays as it was.');
        entry.appendChild(line);
      }
      entry.dataset.text = entry.textContent.toLowerCase();
      entry.addEventListener('click', () => {
        // Over the page the panel makes way for the screen; beside it, it stays and follows.
        if (panelCoversPage()) closePanel();
        transcript.actions.goToPause(pause.pause);
      });
      item.appendChild(entry);
      items.appendChild(item);
      transcript.entries[pause.pause - 1] = entry;
    }
    list.appendChild(section);
  }
  filter(byId('transcript-search').value);
  // The focus was on the search field while the entries came; the current one takes it.
  const current = transcript.entries[transcript.current - 1];
  if (
    current &&
    document.activeElement === byId('transcript-search') &&
    !byId('transcript-search').value
  )
    current.focus({ preventScroll: true });
}

// Only the entries whose text holds every word searched for, and their chapters' headings.
function filter(text) {
  const words = text.toLowerCase().split(/\s+/).filter(Boolean);
  let shown = 0;
  for (const entry of transcript.entries) {
    const matches = words.every((word) => entry.dataset.text.includes(word));
    entry.parentElement.hidden = !matches;
    shown += matches ? 1 : 0;
  }
  for (const section of byId('transcript-entries').children) {
    section.hidden = [...section.querySelectorAll('li')].every((item) => item.hidden);
  }
  byId('transcript-count').textContent =
    words.length === 0 ? '' : format('%s of %s pauses match', shown, transcript.entries.length);
}

// The pause the tour is at: its entry marked, and brought into view while the panel is open.
export function showPause(pause) {
  if (pause === transcript.current) return;
  transcript.current = pause;
  showCurrent(false);
}

function showCurrent(opening) {
  for (const entry of transcript.entries) {
    if (Number(entry.dataset.pause) === transcript.current)
      entry.setAttribute('aria-current', 'step');
    else entry.removeAttribute('aria-current');
  }
  const entry = transcript.entries[transcript.current - 1];
  if (entry && transcriptOpen() && entry.offsetParent !== null) {
    // An entry taller than the room shows its beginning.
    const tall = entry.offsetHeight > byId('transcript-entries').clientHeight;
    entry.scrollIntoView({ block: tall ? 'start' : opening ? 'center' : 'nearest' });
  }
}
