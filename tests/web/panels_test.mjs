// The player's panels and the progress bar's preview in headless Chromium, against the image
// tool and the golden screens: each chapter's picture is `orvabsv png` of its first pause's golden
// screen scaled by area, at a phone's and a laptop's pixel ratio; the chapter panel (and the end
// card) works from the keyboard and by touch, with the focus kept as a dialog keeps it; a click
// or ENTER on a transcript entry shows that pause's golden screen, the transcript holds each
// pause's changed rows and its sounds, is searchable and follows the tour; a drag or a click on
// the progress bar goes to the pause under it and previews it on the way; axe finds nothing
// wrong with any of them open.
// usage: node panels_test.mjs SITE_DIR DEMO_DIR SOURCE_DIR [GROUP]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { readPng, runGroups } from './harness.mjs';
import { CLOCK, openPlayer, atPause, statusOf, shownScreen } from './player_walk.mjs';

const [site, demo, source, group] = process.argv.slice(2);
const steps = execFileSync(path.join(demo, 'orvademo-replay'), ['--guided-path'], {
  encoding: 'utf8',
})
  .split('\n')
  .filter(Boolean)
  .map((line) => line.split('\t'))
  .map(([key, label, chapter]) => ({ key, label, chapter: Number(chapter) }));
const firstOf = (chapter) => steps.findIndex((step) => step.chapter === chapter) + 1;
const chapterCount = Math.max(...steps.map((step) => step.chapter));
const AXE = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const VIRTUAL = `virtual-time&clock=${CLOCK}`;
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const LAPTOP = { width: 1280, height: 800, deviceScaleFactor: 1.5 };

const failures = [];
function check(condition, message) {
  if (!condition) failures.push(message);
  return condition;
}

// --- The golden screens, as the image tool has them ------------------------------------------

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'orvademo-panels-'));
const goldens = new Map();
// The golden screen of `label`: its cells (as the page shows them), its PNG's pixels and its rows.
function golden(label) {
  if (!goldens.has(label)) {
    const text = path.join(source, 'tests/golden', `${label}.txt`);
    const image = path.join(scratch, `${label}.bsv`),
      png = path.join(scratch, `${label}.png`);
    execFileSync(path.join(demo, 'orvabsv'), ['compile', text, image]);
    execFileSync(path.join(demo, 'orvabsv'), ['png', image, png]);
    const lines = fs.readFileSync(text, 'utf8').split('\n');
    const start = lines.indexOf('glyphs') + 1;
    goldens.set(label, {
      cells: fs.readFileSync(image).subarray(7),
      picture: readPng(png),
      rows: lines.slice(start, start + 25).map((line) => line.slice(1, -1)),
    });
  }
  return goldens.get(label);
}

// A picture (RGB) scaled to width x height by area: each pixel the mean of the part of the
// source it covers.
function areaScaled({ width: sourceWidth, height: sourceHeight, pixels }, width, height) {
  const out = new Float64Array(width * height * 3);
  const sx = sourceWidth / width,
    sy = sourceHeight / height;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const sum = [0, 0, 0];
      for (let v = Math.floor(y * sy); v < Math.min(sourceHeight, Math.ceil((y + 1) * sy)); ++v) {
        const dy = Math.min((y + 1) * sy, v + 1) - Math.max(y * sy, v);
        for (let u = Math.floor(x * sx); u < Math.min(sourceWidth, Math.ceil((x + 1) * sx)); ++u) {
          const weight = dy * (Math.min((x + 1) * sx, u + 1) - Math.max(x * sx, u));
          for (let k = 0; k < 3; ++k) sum[k] += weight * pixels[3 * (v * sourceWidth + u) + k];
        }
      }
      for (let k = 0; k < 3; ++k) out[3 * (y * width + x) + k] = sum[k] / (sx * sy);
    }
  }
  return out;
}

// A canvas of the page against the golden screen of `label` scaled to the canvas's size: the
// largest difference of a colour channel, and whether the canvas fills its CSS box in whole
// device pixels.
async function comparePicture(page, selector, label) {
  const shot = await page.$eval(selector, (canvas) => {
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000)
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    const box = canvas.getBoundingClientRect();
    return {
      width: canvas.width,
      height: canvas.height,
      data: btoa(text),
      css: [box.width, box.height],
      ratio: devicePixelRatio,
    };
  });
  const data = Buffer.from(shot.data, 'base64');
  const wanted = areaScaled(golden(label).picture, shot.width, shot.height);
  let worst = 0;
  for (let i = 0, j = 0; i < data.length; i += 4, j += 3) {
    for (let k = 0; k < 3; ++k) worst = Math.max(worst, Math.abs(data[i + k] - wanted[j + k]));
  }
  const whole =
    Math.abs(shot.css[0] * shot.ratio - shot.width) < 0.5 &&
    Math.abs(shot.css[1] * shot.ratio - shot.height) < 0.5;
  return {
    worst,
    whole,
    size: `${shot.width}x${shot.height} in ${shot.css.map((c) => c.toFixed(2)).join('x')} CSS px`,
  };
}

async function showsGolden(page, pause, name) {
  if (
    !check(
      await atPause(page, pause),
      `${name}: not waiting at pause ${pause} (status ${JSON.stringify(await statusOf(page))})`,
    )
  )
    return false;
  return check(
    (await shownScreen(page)).equals(golden(steps[pause - 1].label).cells),
    `${name}: the screen at pause ${pause} is not its golden screen`,
  );
}

async function axeClean(page, name) {
  if (!(await page.evaluate(() => !!window.axe))) await page.evaluate(AXE);
  const violations = await page.evaluate(async () =>
    (await window.axe.run(document)).violations.map(
      (v) => `${v.id} at ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`,
    ),
  );
  check(violations.length === 0, `${name}: axe: ${violations.join('; ')}`);
}

const focusedIn = (page, id) =>
  page.evaluate((panel) => document.getElementById(panel).contains(document.activeElement), id);
const shownPanel = (page, id) => page.$eval(`#${id}`, (panel) => !panel.hidden);

// --- The chapters --------------------------------------------------------------------------------

// At a phone and a laptop: every chapter's picture is its first pause's golden screen scaled by
// area, in whole device pixels; the current chapter alone is marked; the panel lies beside the
// player where there is room and over it elsewhere, and axe is content with it.
async function chapterPictures(browser, url) {
  for (const [name, viewport, placement] of [
    ['phone', PHONE, 'over'],
    ['laptop', LAPTOP, 'beside'],
  ]) {
    const { page, errors } = await openPlayer(browser, url, {
      query: VIRTUAL,
      hash: 'alert_setup',
      viewport,
    });
    await atPause(page, firstOf(5));
    await page.keyboard.press('F2');
    const painted = await page
      .waitForFunction(
        (count) => document.querySelectorAll('.chapter-picture[data-painted]').length === count,
        { timeout: 10000 },
        chapterCount,
      )
      .then(
        () => true,
        () => false,
      );
    check(painted, `${name}: not every chapter's picture was painted`);
    for (let chapter = 1; chapter <= chapterCount; ++chapter) {
      const label = steps[firstOf(chapter) - 1].label;
      const result = await comparePicture(
        page,
        `.chapter-item[data-chapter="${chapter}"] canvas`,
        label,
      );
      check(
        result.worst <= 1 && result.whole,
        `${name}: chapter ${chapter}'s picture (${result.size}) is ${result.worst} off the image tool's ${label}, scaled`,
      );
    }
    const marked = await page.$$eval('.chapter-item[aria-current]', (items) =>
      items.map((item) => item.dataset.chapter),
    );
    check(
      JSON.stringify(marked) === '["5"]',
      `${name}: the chapters marked current are ${JSON.stringify(marked)}, not 5`,
    );
    const where = await page.evaluate(() => document.body.className);
    check(
      where.includes(`panel-${placement}`),
      `${name}: the panel is not ${placement} the player (${where})`,
    );
    check(await focusedIn(page, 'chapter-panel'), `${name}: the focus is not in the chapter panel`);
    await axeClean(page, `${name} chapter panel`);
    check(errors.length === 0, `${name} chapters: page errors ${errors.join('; ')}`);
    await page.close();
  }
}

// The arrows and ENTER, a digit, ESC, the close button and a tap; the focus in the panel while it
// is open (kept there by Tab where it covers the page) and back where it was once it closes.
async function chapterKeys(browser, url) {
  const { page, errors } = await openPlayer(browser, url, { query: VIRTUAL, viewport: PHONE });
  await atPause(page, 1);
  await page.focus('#screen');
  await page.keyboard.press('F2');
  check(await shownPanel(page, 'chapter-panel'), 'F2 does not open the chapter panel');
  check(
    (await page.evaluate(() => document.activeElement.dataset.chapter)) === '1',
    'the panel does not open with the focus on the current chapter',
  );
  for (let i = 0; i < 25; ++i) await page.keyboard.press('Tab');
  check(
    await focusedIn(page, 'chapter-panel'),
    'Tab leaves the chapter panel that covers the page',
  );
  await page.focus('.chapter-item[data-chapter="1"]');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  check(
    (await page.evaluate(() => document.activeElement.dataset.chapter)) === '3',
    'two Downs do not reach chapter 3',
  );
  await page.keyboard.press('Enter');
  await showsGolden(page, firstOf(3), 'ENTER on chapter 3');
  check(
    !(await shownPanel(page, 'chapter-panel')),
    'the panel stays open after a chapter was chosen',
  );
  check(
    (await page.evaluate(() => document.activeElement.id)) === 'screen',
    'the focus did not go back to the screen',
  );
  // ESC closes it where it was, and so does its close button; F12 opens it too.
  for (const [open, close] of [
    ['F2', 'Escape'],
    ['F12', 'F12'],
    ['F12', 'button'],
  ]) {
    await page.keyboard.press(open);
    check(await shownPanel(page, 'chapter-panel'), `${open} does not open the chapter panel`);
    if (close === 'button') await page.click('#chapter-panel-close');
    else await page.keyboard.press(close);
    check(!(await shownPanel(page, 'chapter-panel')), `${close} does not close the chapter panel`);
    await showsGolden(page, firstOf(3), `${open} then ${close}`);
  }
  // A digit chooses; the bar's button opens it, and a tap chooses.
  await page.keyboard.press('F2');
  await page.keyboard.press('7');
  await showsGolden(page, firstOf(7), 'the digit 7');
  await page.tap('#chapters');
  await page.tap('.chapter-item[data-chapter="4"]');
  await showsGolden(page, firstOf(4), 'a tap on chapter 4');
  check(errors.length === 0, `chapter keys: page errors ${errors.join('; ')}`);
  await page.close();
}

// Auto play holds while the list is open and goes on when it closes.
async function chapterHoldsAuto(browser, url) {
  const { page, errors } = await openPlayer(browser, url, {
    query: `${VIRTUAL}&auto=10`,
    viewport: LAPTOP,
  });
  await page.waitForFunction(() => window.orvaplayer.status().auto, { timeout: 10000 });
  await page.keyboard.press('F2');
  const held = await page
    .waitForFunction(() => !window.orvaplayer.status().auto, { timeout: 10000 })
    .then(
      () => true,
      () => false,
    );
  await page.keyboard.press('Escape');
  const resumed = await page
    .waitForFunction(() => window.orvaplayer.status().auto, { timeout: 10000 })
    .then(
      () => true,
      () => false,
    );
  check(held && resumed, `auto play with the chapter panel open: held ${held}, resumed ${resumed}`);
  check(errors.length === 0, `auto and chapters: page errors ${errors.join('; ')}`);
  await page.close();
}

// The end: the panel is the end card, "Watch again" with the focus, every chapter's picture,
// beside the last pause's screen (as a recording ends on it, not the one the tour clears as it
// ends), and a chapter chosen there starts the tour again there.
async function endCard(browser, url) {
  const { page, errors } = await openPlayer(browser, url, {
    query: VIRTUAL,
    hash: 'printer_prompt',
    viewport: LAPTOP,
  });
  await atPause(page, steps.length);
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => window.orvaplayer.ended(), { timeout: 10000 });
  const card = await page.evaluate(() => ({
    shown: !document.getElementById('chapter-panel').hidden,
    title: document.getElementById('chapter-panel-title').textContent,
    again: document.getElementById('again').textContent,
    focus: document.activeElement.id,
    chapters: document.querySelectorAll('.chapter-item').length,
    current: document.querySelectorAll('.chapter-item[aria-current]').length,
  }));
  check(
    card.shown &&
      card.again === 'Watch again' &&
      card.focus === 'again' &&
      card.chapters === chapterCount &&
      card.current === 0,
    `end card: ${JSON.stringify(card)}`,
  );
  await page
    .waitForFunction(
      (count) => document.querySelectorAll('.chapter-picture[data-painted]').length === count,
      { timeout: 10000 },
      chapterCount,
    )
    .catch(() => {});
  const result = await comparePicture(
    page,
    '.chapter-item[data-chapter="6"] canvas',
    steps[firstOf(6) - 1].label,
  );
  check(result.worst <= 1, `end card: chapter 6's picture is ${result.worst} off the image tool's`);
  const last = golden(steps[steps.length - 1].label);
  check(
    (await shownScreen(page)).equals(last.cells),
    "end card: the screen beside it is not the last pause's golden screen",
  );
  const textRows = await page.$eval('#text-lines', (lines) => lines.textContent.split('\n'));
  check(
    textRows[12].trimEnd() === last.rows[12].trimEnd(),
    `end card: the text view's row 13 is ${JSON.stringify(textRows[12])}`,
  );
  await axeClean(page, 'end card');
  await page.keyboard.press('Enter');
  await showsGolden(page, 1, 'ENTER on "Watch again"');
  check(!(await shownPanel(page, 'chapter-panel')), 'the end card stays after starting again');
  // To the end again by the address, and a chapter of the end card.
  await page.evaluate(() => {
    location.hash = '#p=printer_prompt';
  });
  await atPause(page, steps.length);
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => window.orvaplayer.ended(), { timeout: 10000 });
  await page.click('.chapter-item[data-chapter="6"]');
  await showsGolden(page, firstOf(6), 'chapter 6 from the end card');
  check(errors.length === 0, `end card: page errors ${errors.join('; ')}`);
  await page.close();
}

// --- The transcript ------------------------------------------------------------------------------

const speech = (row) =>
  row
    .replace(/[\u2500-\u259f\u25a0-\u25ff]/g, ' ')
    .replace(/\s+/g, ' ')
    .trim();
const ENTRIES = [
  { label: 'find_prefix', how: 'click' },
  { label: 'new_country_alert', how: 'Enter', sound: '[Klaxon: new country alert]' },
  { label: 'log_book', how: 'click' },
  { label: 'cw', how: 'Enter', sound: null },
  { label: 'title', how: 'click' },
];

async function openTranscript(page) {
  await page.click('#settings-button');
  await page.click('#transcript-button');
  await page.waitForFunction(() => document.querySelectorAll('.transcript-entry').length > 0, {
    timeout: 10000,
  });
}

const entryOf = (page, pause) =>
  page.$eval(`.transcript-entry[data-pause="${pause}"]`, (entry) => ({
    rows: [...entry.querySelectorAll('.entry-row:not(.quiet)')].map((row) => row.textContent),
    sounds: [...entry.querySelectorAll('.entry-sound')].map((sound) => sound.textContent),
    current: entry.getAttribute('aria-current'),
    // Its top in view, and all of it where it is no taller than the room.
    inView: (() => {
      const box = entry.getBoundingClientRect(),
        room = document.getElementById('transcript-entries').getBoundingClientRect();
      return box.top >= room.top - 1 && (box.bottom <= room.bottom + 1 || box.height > room.height);
    })(),
  }));

// Every pause under its chapter, its rows the ones that changed from the pause before (as the
// golden screens have them); a click or ENTER on an entry shows its pause's golden screen, and
// the entry of the current pause is marked and in view as the tour moves; the search keeps only
// the entries that match.
async function transcript(browser, url) {
  for (const [name, viewport] of [
    ['laptop', LAPTOP],
    ['phone', PHONE],
  ]) {
    const { page, errors } = await openPlayer(browser, url, { query: VIRTUAL, viewport });
    await atPause(page, 1);
    await openTranscript(page);
    const shape = await page.evaluate(() =>
      [...document.querySelectorAll('.transcript-chapter')].map((section) => ({
        heading: section.querySelector('h3').textContent,
        pauses: [...section.querySelectorAll('.transcript-entry')].map((entry) =>
          Number(entry.dataset.pause),
        ),
      })),
    );
    const pauses = shape.flatMap((section) => section.pauses);
    check(
      JSON.stringify(pauses) === JSON.stringify(steps.map((_, i) => i + 1)),
      `${name}: the transcript's pauses are ${pauses.join(',')}`,
    );
    check(
      shape.length === chapterCount &&
        shape.every(
          (section, i) =>
            section.heading.startsWith(`${i + 1}. `) &&
            section.pauses.every((pause) => steps[pause - 1].chapter === i + 1),
        ),
      `${name}: the transcript's chapters: ${JSON.stringify(shape).slice(0, 200)}`,
    );
    if (name === 'laptop') {
      for (let pause = 1; pause <= steps.length; ++pause) {
        const before = pause > 1 ? golden(steps[pause - 2].label).rows.map(speech) : [];
        const changed = golden(steps[pause - 1].label)
          .rows.map(speech)
          .filter((row, r) => row !== '' && row !== before[r]);
        const { rows } = await entryOf(page, pause);
        check(
          JSON.stringify(rows) === JSON.stringify(changed),
          `transcript: pause ${pause}'s rows ${JSON.stringify(rows).slice(0, 160)}, not ${JSON.stringify(changed).slice(0, 160)}`,
        );
      }
    }
    for (const { label, how, sound } of ENTRIES) {
      const pause = steps.findIndex((step) => step.label === label) + 1;
      const entry = `.transcript-entry[data-pause="${pause}"]`;
      const { sounds } = await entryOf(page, pause);
      if (sound !== undefined) {
        check(
          sound === null
            ? sounds.length === 0 || sounds.every((s) => s.startsWith('[Morse]'))
            : sounds.includes(sound),
          `${name}: pause ${pause}'s sounds are ${JSON.stringify(sounds)}`,
        );
      }
      if (!(await shownPanel(page, 'transcript-panel'))) await openTranscript(page);
      await page.$eval(entry, (element) => element.scrollIntoView({ block: 'center' }));
      if (how === 'click') await page.click(entry);
      else {
        await page.focus(entry);
        await page.keyboard.press('Enter');
      }
      await showsGolden(page, pause, `${name}: ${how} on the transcript's ${label}`);
      const shown = await entryOf(page, pause);
      // Beside the player the panel stays open and follows; over it, it closes to show the screen.
      const open = await shownPanel(page, 'transcript-panel');
      if (open)
        check(
          shown.current === 'step' && shown.inView,
          `${name}: ${label}'s entry is not marked and in view (${JSON.stringify(shown)})`,
        );
      else check(name === 'phone', `${name}: the transcript closed after ${label}`);
    }
    // The tour moves on (the Next button): the panel follows it.
    if (!(await shownPanel(page, 'transcript-panel'))) await openTranscript(page);
    const from = (await statusOf(page)).pause;
    if (name === 'laptop') {
      for (let i = 1; i <= 3; ++i) {
        await page.click('#next');
        await atPause(page, from + i);
        const shown = await entryOf(page, from + i);
        check(
          shown.current === 'step' && shown.inView,
          `${name}: after Next, pause ${from + i}'s entry is not marked and in view`,
        );
      }
    }
    // The search: only entries with every word, their count said; cleared, all again.
    await page.click('#transcript-search', { clickCount: 3 });
    await page.type('#transcript-search', 'klaxon country');
    const found = await page.$$eval('.transcript-entry', (entries) =>
      entries.filter((e) => e.offsetParent !== null).map((e) => Number(e.dataset.pause)),
    );
    const klaxon = steps.findIndex((step) => step.label === 'new_country_alert') + 1;
    check(
      found.includes(klaxon) && found.length < 5,
      `${name}: "klaxon country" finds pauses ${found.join(',')}`,
    );
    check(
      / of 72 pauses match$/.test(await page.$eval('#transcript-count', (p) => p.textContent)),
      `${name}: the search's count is not said`,
    );
    await page.keyboard.press('ArrowDown');
    check(
      (await page.evaluate(() => Number(document.activeElement.dataset.pause))) === found[0],
      `${name}: Down from the search does not reach the first entry found`,
    );
    await axeClean(page, `${name} transcript`);
    await page.keyboard.press('Escape');
    check(
      !(await shownPanel(page, 'transcript-panel')),
      `${name}: ESC does not close the transcript`,
    );
    check(errors.length === 0, `${name} transcript: page errors ${errors.join('; ')}`);
    await page.close();
  }
}

// --- The progress bar ----------------------------------------------------------------------------

// The x of pause `pause`'s middle on the track.
async function trackPoint(page, pause) {
  const box = await (await page.$('#track')).boundingBox();
  return { x: box.x + ((pause - 0.5) / steps.length) * box.width, y: box.y + box.height / 2, box };
}

const previewed = (page) =>
  page.evaluate(() => ({
    shown: !document.getElementById('preview').hidden,
    place: document.getElementById('preview-place').textContent,
    chapter: document.getElementById('preview-chapter').textContent,
    painted: document.getElementById('preview-picture').dataset.painted === 'true',
  }));

// A mouse dragged along the track previews the pause under it (label, chapter, its picture as the
// image tool draws it, scaled) and goes there on release; a click goes at once; the slider's keys
// go a pause or a chapter at a time, or to either end; a finger's drag at a phone too.
async function progressBar(browser, url) {
  const { page, errors } = await openPlayer(browser, url, { query: VIRTUAL, viewport: LAPTOP });
  await atPause(page, 1);
  const start = await trackPoint(page, 1);
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  for (const pause of [10, 30, 47]) {
    const point = await trackPoint(page, pause);
    await page.mouse.move(point.x, point.y, { steps: 4 });
    await page
      .waitForFunction(
        () => document.getElementById('preview-picture').dataset.painted === 'true',
        { timeout: 5000 },
      )
      .catch(() => {});
    const shown = await previewed(page);
    const { label, chapter } = steps[pause - 1];
    check(
      shown.shown &&
        shown.place === `Pause ${pause} of ${steps.length} · ${label.replace(/_/g, ' ')}` &&
        shown.chapter.startsWith(`${chapter}. `),
      `drag at pause ${pause}: the preview says ${JSON.stringify(shown)}`,
    );
    const result = await comparePicture(page, '#preview-picture', label);
    check(
      shown.painted && result.worst <= 1 && result.whole,
      `drag at pause ${pause}: the preview's picture (${result.size}) is ${result.worst} off the image tool's`,
    );
  }
  await axeClean(page, 'the preview');
  await page.mouse.up();
  await showsGolden(page, 47, 'the end of a drag at pause 47');
  const click = await trackPoint(page, 20);
  await page.mouse.click(click.x, click.y);
  await showsGolden(page, 20, 'a click at pause 20');
  await page.mouse.move(click.x, click.y - 200);
  check(!(await previewed(page)).shown, 'the preview stays after the pointer left the bar');
  // From the keyboard the bar is a slider: each key's pause, from pause 20.
  await page.focus('#track');
  const chapterOf20 = steps[19].chapter;
  for (const [keys, pause] of [
    [['ArrowRight', 'ArrowRight'], 22],
    [['ArrowLeft'], 21],
    [['PageDown'], firstOf(chapterOf20 + 1)],
    [['PageUp'], firstOf(chapterOf20)],
    [['PageUp'], firstOf(chapterOf20 - 1)],
    [['End'], steps.length],
    [['Home'], 1],
  ]) {
    for (const key of keys) await page.keyboard.press(key);
    await showsGolden(page, pause, `the slider's ${keys.join(', ')}`);
    const shown = await previewed(page);
    check(
      shown.shown && shown.place.startsWith(`Pause ${pause} of`),
      `the slider's ${keys.join(', ')}: the preview says ${JSON.stringify(shown)}`,
    );
  }
  check(errors.length === 0, `progress bar: page errors ${errors.join('; ')}`);
  await page.close();

  const phone = await openPlayer(browser, url, { query: VIRTUAL, viewport: PHONE });
  await atPause(phone.page, 1);
  const [from, to] = [await trackPoint(phone.page, 2), await trackPoint(phone.page, 60)];
  await phone.page.touchscreen.touchStart(from.x, from.y);
  await phone.page.touchscreen.touchMove((from.x + to.x) / 2, to.y);
  await phone.page.touchscreen.touchMove(to.x, to.y);
  // Touch moves come with the next frame.
  await phone.page
    .waitForFunction(
      () => document.getElementById('preview-place').textContent.startsWith('Pause 60 of'),
      { timeout: 3000 },
    )
    .catch(() => {});
  const during = await previewed(phone.page);
  check(
    during.shown && during.place.startsWith('Pause 60 of'),
    `touch drag: the preview says ${JSON.stringify(during)}`,
  );
  await phone.page.touchscreen.touchEnd();
  await showsGolden(phone.page, 60, 'the end of a touch drag at pause 60');
  check(!(await previewed(phone.page)).shown, 'the preview stays after the finger left');
  check(phone.errors.length === 0, `touch drag: page errors ${phone.errors.join('; ')}`);
  await phone.page.close();
}

const GROUPS = {
  player_panels: async (browser, url) => {
    await chapterPictures(browser, url);
    await chapterKeys(browser, url);
    await chapterHoldsAuto(browser, url);
    await endCard(browser, url);
    await transcript(browser, url);
    await progressBar(browser, url);
  },
};
await runGroups({
  name: 'panels test',
  site,
  source,
  groups: GROUPS,
  group,
  failures,
  cleanUp: () => fs.rmSync(scratch, { recursive: true, force: true }),
});
console.log(
  "panels test: the chapters' pictures, the end card, the transcript and the progress bar's preview hold",
);
