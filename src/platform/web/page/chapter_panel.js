// The chapter panel: each chapter of the guided path with a picture of its first pause (its
// golden screen, drawn by the page's own cell painter), its title and its pauses, the current one
// marked. F2, F12 and the bar's chapters button open it; the arrows move among the chapters,
// ENTER or a digit chooses one, ESC closes it. At the end of the tour the same panel is the end
// card, with "Watch again". While it is open auto play holds still, as the viewer's own list
// holds the tour's clocks.
import { showPanel, closePanel, openPanel, keepKeys, moveAmong } from './side_panels.js';
import { goldenScreen, paintPicture } from './screen_pictures.js';
import { format, tr } from './page_language.js';

// The pictures' width in CSS pixels (the panel's layout keeps room for it).
const PICTURE_WIDTH = 128;

const byId = (id) => document.getElementById(id);

const chapters = {
  panel: null,
  path: null,
  items: [], // the chapters' buttons, in order
  current: 0, // the chapter the tour is in
  ended: false,
  actions: null, // { goToChapter(chapter), watchAgain(), holdAuto(), resumeAuto() }
  held: false, // auto play was paused by the panel's opening
  paintedAt: 0, // the device pixel ratio the pictures were painted at
};

export function setUpChapterPanel(actions) {
  chapters.actions = actions;
  chapters.panel = byId('chapter-panel');
  byId('chapter-panel-close').addEventListener('click', () => closePanel());
  byId('again').addEventListener('click', () => actions.watchAgain());
  keepKeys(chapters.panel, (event) => {
    if (event.key === 'F2' || event.key === 'F12') {
      closePanel();
      return true;
    }
    if (
      /^[1-9]$/.test(event.key) &&
      chapters.path &&
      Number(event.key) <= chapters.path.chapters.length
    ) {
      choose(chapters.path.chapters[Number(event.key) - 1]);
      return true;
    }
    return moveAmong(chapters.items, event);
  });
}

export function setChapters(path) {
  chapters.path = path;
  const list = byId('chapter-items');
  list.textContent = '';
  chapters.items = path.chapters.map((chapter) => {
    const last =
      chapter.number < path.chapters.length
        ? path.chapters[chapter.number].first - 1
        : path.steps.length;
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.className = 'chapter-item';
    button.dataset.chapter = String(chapter.number);
    const picture = document.createElement('canvas');
    picture.className = 'chapter-picture';
    picture.width = PICTURE_WIDTH;
    picture.height = (PICTURE_WIDTH * 10) / 16;
    picture.setAttribute('aria-hidden', 'true');
    picture.dataset.label = path.steps[chapter.first - 1].label;
    const words = document.createElement('span');
    words.className = 'chapter-words';
    const title = document.createElement('span');
    title.className = 'chapter-title';
    title.textContent = `${chapter.number}. ${tr(chapter.title)}`;
    const pauses = document.createElement('span');
    pauses.className = 'chapter-pauses';
    const count = last - chapter.first + 1;
    pauses.textContent =
      count === 1
        ? format('Pause %s', chapter.first)
        : // TRANSLATORS: the chapter's pauses, the first and the last joined by a dash, and how many.
          format('Pauses %s (%s)', `${chapter.first}–${last}`, count);
    words.append(title, pauses);
    button.append(picture, words);
    button.addEventListener('click', () => choose(chapter));
    item.appendChild(button);
    list.appendChild(item);
    return button;
  });
  showCurrent();
}

// The chapter the tour is in, marked in the list.
export function showChapter(number) {
  if (number === chapters.current) return;
  chapters.current = number;
  showCurrent();
}

function showCurrent() {
  for (const item of chapters.items) {
    if (Number(item.dataset.chapter) === chapters.current && !chapters.ended)
      item.setAttribute('aria-current', 'true');
    else item.removeAttribute('aria-current');
  }
}

export const chapterPanelOpen = () => openPanel() === chapters.panel;

// Opens the list (or closes it when it is open), its focus on the current chapter.
export function toggleChapterPanel() {
  if (chapterPanelOpen()) {
    closePanel();
    return;
  }
  showChapterPanel();
}

function showChapterPanel() {
  const { panel } = chapters;
  panel.classList.toggle('ended', chapters.ended);
  byId('chapter-panel-title').textContent = chapters.ended ? tr('The end') : tr('Chapters');
  byId('end-card').hidden = !chapters.ended;
  byId('again').hidden = !chapters.ended;
  const current = chapters.items.find((item) => item.hasAttribute('aria-current'));
  const focus = chapters.ended ? byId('again') : current || chapters.items[0];
  if (!chapters.ended && !chapterPanelOpen()) chapters.held = chapters.actions.holdAuto();
  showPanel(panel, { focus, onClose: resumeAuto });
  if (focus && focus !== byId('again')) focus.scrollIntoView({ block: 'nearest' });
  paintPictures();
}

function resumeAuto() {
  if (chapters.held) chapters.actions.resumeAuto();
  chapters.held = false;
}

function choose(chapter) {
  if (chapters.ended) {
    closePanel(false);
    chapters.actions.watchAgain(chapter);
    return;
  }
  closePanel();
  chapters.actions.goToChapter(chapter);
}

// The tour ended (or stopped): the panel as the end card, `note` saying why.
export function showEndCard(note) {
  chapters.ended = true;
  showCurrent();
  byId('end-note').textContent = note;
  showChapterPanel();
}

export function hideEndCard() {
  if (!chapters.ended) return;
  chapters.ended = false;
  if (chapterPanelOpen()) closePanel(false);
  showCurrent();
}

// Each chapter's picture, once the golden screens have come, again at a new pixel ratio.
async function paintPictures() {
  const ratio = devicePixelRatio || 1;
  if (chapters.paintedAt === ratio) return;
  chapters.paintedAt = ratio;
  try {
    for (const item of chapters.items) {
      const picture = item.querySelector('canvas');
      const page = await goldenScreen(picture.dataset.label);
      if (page) {
        paintPicture(picture, page, PICTURE_WIDTH);
        picture.dataset.painted = 'true';
      }
    }
  } catch {
    // No golden screens (a build without them, or offline before they were kept): the list
    // stands without pictures, and tries again next time.
    chapters.paintedAt = 0;
  }
}
