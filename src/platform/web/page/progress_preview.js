// The progress bar as a way to any pause: while it is hovered or dragged, a preview over it shows
// the pause under the pointer (its label, its chapter and a small picture of its golden screen);
// a click, or the end of a drag, goes to that pause. From the keyboard it is a slider: the arrows
// go a pause back or on, PgUp and PgDn to the chapter before or after, Home and End to the first
// and last pause, each previewed while the bar has the focus. The bar's pauses are equal parts of its
// width, pause k the k-th, as its fill and the chapters' ticks are drawn.
import { goldenScreen, paintPicture } from './screen_pictures.js';
import { format, tr } from './page_language.js';

const PICTURE_WIDTH = 160;

const byId = (id) => document.getElementById(id);

const preview = {
  path: null,
  shown: 0, // the pause previewed, 0 for none
  dragging: null, // the pointer that drags, while one does
  keyed: 0, // the pause the slider's keys went to last, while it has the focus
  actions: null, // { goToPause(pause), allowed(), currentPause() }
};

export function setUpProgressPreview(actions) {
  preview.actions = actions;
  const track = byId('track');
  track.addEventListener('pointermove', (event) => {
    if (preview.dragging === null && event.pointerType !== 'mouse') return;
    show(pauseAt(event));
  });
  track.addEventListener('pointerleave', () => {
    if (preview.dragging === null) hide();
  });
  track.addEventListener('pointerdown', (event) => {
    if (event.button !== 0 || !preview.path || !actions.allowed()) return;
    event.preventDefault();
    preview.dragging = event.pointerId;
    track.setPointerCapture(event.pointerId);
    show(pauseAt(event));
  });
  track.addEventListener('pointerup', (event) => {
    if (preview.dragging !== event.pointerId) return;
    preview.dragging = null;
    const pause = pauseAt(event);
    if (event.pointerType !== 'mouse') hide();
    if (pause > 0) actions.goToPause(pause);
  });
  track.addEventListener('pointercancel', () => {
    preview.dragging = null;
    hide();
  });
  track.addEventListener('keydown', (event) => {
    const pause = keyedPause(event.key);
    if (pause === null || !actions.allowed()) return;
    event.preventDefault();
    event.stopPropagation();
    preview.keyed = pause;
    show(pause);
    actions.goToPause(pause);
  });
  track.addEventListener('blur', () => {
    preview.keyed = 0;
    if (preview.dragging === null) hide();
  });
}

// The pause a key on the slider goes to, from the current one (or the one the last key went to,
// which the tour may still be on its way to), or null for a key that is not the slider's.
function keyedPause(key) {
  if (!preview.path) return null;
  const { steps, chapters } = preview.path;
  const from = preview.keyed || preview.actions.currentPause() || 1;
  const chapter = steps[from - 1].chapter;
  const firstOf = (number) => chapters.find((each) => each.number === number).first;
  const to = {
    ArrowLeft: from - 1,
    ArrowDown: from - 1,
    ArrowRight: from + 1,
    ArrowUp: from + 1,
    Home: 1,
    End: steps.length,
    PageUp: from > firstOf(chapter) ? firstOf(chapter) : chapter > 1 ? firstOf(chapter - 1) : 1,
    PageDown: chapter < chapters.length ? firstOf(chapter + 1) : steps.length,
  }[key];
  return to === undefined ? null : Math.max(1, Math.min(steps.length, to));
}

export function setPreviewPath(path) {
  preview.path = path;
}

// The pause under the pointer, 1 to the number of pauses.
function pauseAt(event) {
  if (!preview.path) return 0;
  const box = byId('track').getBoundingClientRect();
  const count = preview.path.steps.length;
  const share = box.width > 0 ? (event.clientX - box.left) / box.width : 0;
  return Math.min(count, Math.max(1, Math.floor(share * count) + 1));
}

function show(pause) {
  if (pause <= 0) return;
  const element = byId('preview');
  const { steps, chapters } = preview.path;
  const step = steps[pause - 1];
  const chapter = chapters.find((each) => each.number === step.chapter);
  element.hidden = false;
  if (pause !== preview.shown) {
    preview.shown = pause;
    byId('preview-place').textContent =
      `${format('Pause %s of %s', pause, steps.length)} · ${step.label.replace(/_/g, ' ')}`;
    byId('preview-chapter').textContent = chapter ? `${chapter.number}. ${tr(chapter.title)}` : '';
    const picture = byId('preview-picture');
    picture.dataset.label = step.label;
    delete picture.dataset.painted;
    goldenScreen(step.label).then(
      (page) => {
        if (!page || preview.shown !== pause) return;
        paintPicture(picture, page, PICTURE_WIDTH);
        picture.dataset.painted = 'true';
      },
      () => {},
    );
  }
  // Over the pause, kept inside the bar.
  const bar = byId('bar').getBoundingClientRect(),
    track = byId('track').getBoundingClientRect();
  const middle = track.left + ((pause - 0.5) / steps.length) * track.width - bar.left;
  const half = element.offsetWidth / 2;
  element.style.left = `${Math.max(half + 4, Math.min(bar.width - half - 4, middle))}px`;
}

function hide() {
  preview.shown = 0;
  byId('preview').hidden = true;
}
