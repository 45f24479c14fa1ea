// The guided player's side panels and the progress bar's preview, set up together: the chapter
// panel (which is also the end card), the transcript, the preview. panels.js hands them the guided
// path, the viewer's status and the tour's start and end; they ask the viewer through the
// player's actions.
import { player } from './player_state.js';
import { setUpPanels as setUpSidePanels, closePanel } from './side_panels.js';
import {
  setUpChapterPanel,
  setChapters,
  showChapter,
  toggleChapterPanel,
  showEndCard,
  hideEndCard,
} from './chapter_panel.js';
import { setUpTranscript, toggleTranscript, showPause } from './transcript_panel.js';
import { setUpProgressPreview, setPreviewPath } from './progress_preview.js';
import { format, tr } from './page_language.js';

const byId = (id) => document.getElementById(id);

// The panels and the preview, made when the player is set up: the first frame has no need of them.
// The chapters' panel is also the end card.
const CLOSE_ICON =
  '<svg viewBox="0 0 24 24" aria-hidden="true"><path d="M6.4 5 5 6.4 10.6 12 5 17.6 6.4 19l5.6-5.6 ' +
  '5.6 5.6 1.4-1.4-5.6-5.6L19 6.4 17.6 5 12 10.6z"/></svg>';
// A translation as text in the markup.
const ESCAPES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' };
const text = (words) => words.replace(/[&<>"]/g, (character) => ESCAPES[character]);
// In the viewer's language, once its catalogue has come.
const panelsMarkup = () => `
<section id="chapter-panel" class="side-panel player" role="dialog" aria-labelledby="chapter-panel-title" tabindex="-1" hidden>
<div class="panel-head"><h2 id="chapter-panel-title">${text(tr('Chapters'))}</h2>
<button id="chapter-panel-close" class="icon" aria-label="${text(tr('Close'))}" title="${text(tr('Close (ESC)'))}">${CLOSE_ICON}</button></div>
<div id="end-card" hidden><p id="end-note"></p><button id="again" hidden>${text(tr('Watch again'))}</button></div>
<ol id="chapter-items"></ol>
</section>
<section id="transcript-panel" class="side-panel player" role="dialog" aria-labelledby="transcript-title" tabindex="-1" hidden>
<div class="panel-head"><h2 id="transcript-title">${text(tr('Transcript'))}</h2>
<button id="transcript-close" class="icon" aria-label="${text(tr('Close'))}" title="${text(tr('Close (ESC)'))}">${CLOSE_ICON}</button></div>
<input id="transcript-search" type="search" aria-label="${text(tr('Search the transcript'))}" placeholder="${text(tr('Search the transcript'))}" autocomplete="off">
<p id="transcript-count" aria-live="polite"></p>
<div id="transcript-entries"></div>
</section>`;
// Over the bar, at the pause under the pointer.
const PREVIEW =
  '<div id="preview" aria-hidden="true" hidden><canvas id="preview-picture" width="160" height="100">' +
  '</canvas><span id="preview-place"></span><span id="preview-chapter"></span></div>';

// allowed(): whether a gesture may act now (not while the list of controls shows). Once the tour
// has ended the chapters are the end card again, and a pause chosen starts the tour there.
export function setUpPlayerPanels({ allowed }) {
  byId('reader').insertAdjacentHTML('beforebegin', panelsMarkup());
  byId('bar').insertAdjacentHTML('afterbegin', PREVIEW);
  byId('transcript-button').setAttribute('aria-controls', 'transcript-panel');
  const request = (text) => player.actions.request(text);
  setUpSidePanels({ frame: byId('frame'), covered: ['intro', 'stage', 'cue', 'bar'].map(byId) });
  const goToPause = (pause) => {
    if (player.ended) player.actions.startAgain(pause);
    else request(`goto ${pause}`);
  };
  setUpChapterPanel({
    goToChapter: (chapter) => request(`chapter ${chapter.number}`),
    watchAgain: (chapter) => player.actions.startAgain(chapter ? chapter.first : 1),
    // Auto play holds still while the list is open, and goes on when it closes.
    holdAuto: () => {
      if (!player.status || !player.status.auto) return false;
      request('pause');
      return true;
    },
    resumeAuto: () => request('play'),
  });
  setUpTranscript({ goToPause });
  setUpProgressPreview({
    goToPause,
    allowed,
    currentPause: () => (player.status ? player.status.pause : 0),
  });
  byId('chapters').addEventListener('click', () => {
    if (allowed()) toggleChapterPanel();
  });
  byId('transcript-button').addEventListener('click', () => {
    // The menu closes; the focus comes back to its button when the transcript closes.
    byId('settings').hidden = true;
    byId('settings-button').setAttribute('aria-expanded', 'false');
    byId('settings-button').focus({ preventScroll: true });
    toggleTranscript();
  });
}

export function panelsTakePath(path) {
  setChapters(path);
  setPreviewPath(path);
}

export function panelsShowStatus(status) {
  showChapter(status.chapter);
  if (status.pause > 0) showPause(status.pause);
}

// F2 and F12 open the chapter list, as in the terminal and the window.
export const panelsToggleChapters = toggleChapterPanel;

export const panelsTourStarted = hideEndCard;

// The end card; `fatal`, the message of a fatal error, says why the tour stopped.
export function panelsTourEnded(fatal) {
  closePanel(false);
  showEndCard(
    fatal
      ? format('The demonstration stopped: %s.', fatal)
      : tr('The demonstration has ended. Watch it again, or a chapter of it.'),
  );
}
