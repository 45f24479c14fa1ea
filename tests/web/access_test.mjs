// The page for viewers who do not see, hear or tolerate motion as the tour assumes: axe-core finds
// no violation at any pause of the guided path; the screen reader's live region says only what is
// new, once a pause; the text view holds the screen as selectable text that survives 200 % zoom;
// the blink stops, and blinks in the phases of the program's clock; every control works from the keyboard with a visible focus and enough
// contrast.
// Every sound of the guided path has its caption at its time, as the recordings' captions have it,
// and the Morse spells the tour's texts.
// usage: node access_test.mjs SITE_DIR DEMO_DIR SOURCE_DIR [GROUP]
// (one group, "access")
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { serve, launch, replay, checkGroups, reportFailures } from './harness.mjs';
import { openPlayer, atPause } from './player_walk.mjs';

const [site, demo, source, group] = process.argv.slice(2);
checkGroups('access test', source, ['access'], group);
// The guided path's keys, a pause a line (key, label, chapter, chapter title).
const whole = execFileSync(path.join(demo, 'orvademo-replay'), ['--guided-path'], {
  encoding: 'utf8',
})
  .split('\n')
  .filter(Boolean)
  .map((line) => line.split('\t')[0]);
const CLOCK = '1991-10-01T14:30:00';
const AXE = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const REDUCED_MOTION = (page) =>
  page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
const CONTROLS = ['sound', 'shape', 'full', 'text', 'read', 'blink'];
// The page's screen module, by its name with its content's hash, as the page imported it.
const SCREEN_MODULE = fs.readdirSync(site).find((name) => /^screen(\.[0-9a-f]+)?\.js$/.test(name));
// The console's blink phase (microseconds), as the terminal and the window count it.
const BLINK_PHASE_US = Number(
  /kBlinkPhase = ([\d']+);/
    .exec(fs.readFileSync(path.join(source, 'src/console/blink_phase.hpp'), 'utf8'))[1]
    .replaceAll("'", ''),
);

const failures = [];
function check(condition, message) {
  if (!condition) failures.push(message);
  return condition;
}

// The title's rows as the golden screen holds them.
function goldenRows(label) {
  const lines = fs
    .readFileSync(path.join(source, 'tests/golden', `${label}.txt`), 'utf8')
    .split('\n');
  const start = lines.indexOf('glyphs') + 1;
  return lines.slice(start, start + 25).map((line) => line.slice(1, -1).trimEnd());
}

// What the page's announcer makes of a row (the same rule, kept here to see it from outside).
const speech = (row) =>
  row
    .replace(/[\u2500-\u259f\u25a0-\u25ff]/g, ' ')
    .replace(/\s+/g, ' ')
    .trim();

const pageState = (page) =>
  page.evaluate(() => {
    const region = document.getElementById('reader');
    const state = {
      rows: document.getElementById('text-lines').textContent.split('\n'),
      said: [...region.children].map((line) => line.textContent),
      changes: window.regionChanges,
    };
    window.regionChanges = 0;
    return state;
  });

// Notes every text said in the live region `id` (window.said[id]), from the page's start.
const listenTo = (ids) => (page) =>
  page.evaluateOnNewDocument(
    (names) =>
      document.addEventListener('DOMContentLoaded', () => {
        window.said = {};
        window.regionChanges = 0;
        for (const id of names) {
          const region = document.getElementById(id);
          window.said[id] = [];
          new MutationObserver((records) => {
            for (const record of records) {
              window.regionChanges += id === 'reader' ? 1 : 0;
              for (const node of record.addedNodes) window.said[id].push(node.textContent);
            }
          }).observe(region, { childList: true });
        }
      }),
    ids,
  );

// The player along the whole guided path (its Next button), with reduced motion: axe at every
// pause with every control of the player present, the live region changed at most once and
// holding at most the rows that changed and the chapter line, no blinking cell ever changing
// phase, and each sound's caption said once.
async function guidedPath(browser, url, replayedCaptions) {
  const prepare = async (page) => {
    await REDUCED_MOTION(page);
    await listenTo(['reader', 'caption-reader'])(page);
  };
  const page = await browser.newPage();
  await prepare(page);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${url}index.html?virtual-time&clock=${CLOCK}`);
  await page.waitForFunction(() => window.orvaplayer && window.orvaplayer.status(), {
    timeout: 60000,
  });
  await page.evaluate(AXE);
  let previous = null;
  for (let pause = 1; pause <= whole.length; ++pause) {
    if (!check(await atPause(page, pause), `player: pause ${pause} not reached`)) break;
    const axe = await page.evaluate(async () => {
      const result = await window.axe.run(document);
      return {
        passes: result.passes.length,
        violations: result.violations.map(
          (v) => `${v.id} at ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`,
        ),
      };
    });
    check(
      axe.passes >= 10 && axe.violations.length === 0,
      `pause ${pause}: axe (${axe.passes} rules passed): ${axe.violations.join('; ')}`,
    );
    const state = await pageState(page);
    const place = state.said.filter((line) => /^Chapter \d+, .*: pause \d+ of \d+$/.test(line));
    const rowsSaid = state.said.filter((line) => !place.includes(line));
    check(state.changes <= 1, `pause ${pause}: the live region changed ${state.changes} times`);
    check(
      state.changes === 0 ||
        (place.length === 1 && place[0].endsWith(`pause ${pause} of ${whole.length}`)),
      `pause ${pause}: the live region says ${JSON.stringify(place)} of where the tour is`,
    );
    if (previous) {
      const changed = state.rows.map((row, r) => row !== previous.rows[r]);
      const changedSpeech = state.rows
        .filter((row, r) => changed[r])
        .map(speech)
        .filter(Boolean);
      if (state.changes === 1) {
        check(
          rowsSaid.length <= changed.filter(Boolean).length,
          `pause ${pause}: the live region holds ${state.said.length} lines, ${changed.filter(Boolean).length} rows changed`,
        );
        check(
          JSON.stringify(rowsSaid) === JSON.stringify(changedSpeech),
          `pause ${pause}: the live region says ${JSON.stringify(rowsSaid)}, not the changed rows ${JSON.stringify(changedSpeech)}`,
        );
      } else {
        check(
          changedSpeech.length === 0,
          `pause ${pause}: rows changed but nothing was said: ${JSON.stringify(changedSpeech)}`,
        );
      }
    } else {
      check(
        rowsSaid.length > 0 && rowsSaid.length <= 25,
        `pause 1: the live region holds ${state.said.length} lines`,
      );
    }
    previous = state;
    if (pause < whole.length) await page.click('#next');
  }
  const phaseChanges = await page.evaluate(() =>
    Number(document.getElementById('screen').dataset.phaseChanges || 0),
  );
  check(
    phaseChanges === 0,
    `reduced motion: the blinking cells changed phase ${phaseChanges} times`,
  );
  const captionsSaid = await page.evaluate(() => window.said['caption-reader']);
  check(
    JSON.stringify(captionsSaid) === JSON.stringify(replayedCaptions),
    `player: the sounds were said as ${JSON.stringify(captionsSaid)}, not ${JSON.stringify(replayedCaptions)}`,
  );
  check(errors.length === 0, `guided path: page errors ${errors.join('; ')}`);

  // Asked for, the whole screen is read: by the key wherever the focus is, and by the control.
  for (const how of ['key', 'control']) {
    if (how === 'key') {
      await page.focus('#screen');
      await page.keyboard.down('Alt');
      await page.keyboard.down('Shift');
      await page.keyboard.press('KeyR');
      await page.keyboard.up('Shift');
      await page.keyboard.up('Alt');
    } else {
      if (await page.$eval('#settings', (menu) => menu.hidden))
        await page.click('#settings-button');
      await page.focus('#read');
      await page.keyboard.press('Enter');
    }
    const state = await pageState(page);
    const rows = state.rows.map(speech).filter(Boolean);
    check(
      JSON.stringify(state.said.slice(-rows.length)) === JSON.stringify(rows),
      `read the screen (${how}): the live region holds ${state.said.length} lines, not the ${rows.length} rows`,
    );
  }
  await page.close();
}

// A checksum of the canvas sampled in the page every 50 ms for `ms`; the times (from the first
// screen) at which it changed.
const canvasChanges = (page, ms) =>
  page.evaluate(
    (duration) =>
      new Promise((resolve) => {
        const canvas = document.getElementById('screen');
        const context = canvas.getContext('2d');
        const sum = () => {
          const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
          let total = 0;
          for (let k = 0; k < data.length; k += 29) total = (total * 31 + data[k]) >>> 0;
          return total;
        };
        const shown = performance.getEntriesByName('orvademo-first-screen')[0];
        const from = shown ? shown.startTime : 0;
        const changes = [];
        let last = sum();
        const started = performance.now();
        const timer = setInterval(() => {
          const now = sum();
          if (now !== last) changes.push(performance.now() - from);
          last = now;
          if (performance.now() - started >= duration) {
            clearInterval(timer);
            resolve({ changes, last });
          }
        }, 50);
      }),
    ms,
  );

// The title's blink: the PC's for 5 s, then its visible phase; at once the visible phase with
// reduced motion; the control turns it on again either way.
async function blinking(browser, url) {
  const calm = await replay(browser, url, [], CLOCK, '', REDUCED_MOTION);
  // The canvas's size may be mended a frame after it is fitted (late on a loaded machine): the
  // blink is watched once the canvas stands still, which a blink would never let it do.
  await calm.page.evaluate(
    () =>
      new Promise((resolve) => {
        const canvas = document.getElementById('screen');
        const shape = () =>
          [canvas.width, canvas.height, canvas.getBoundingClientRect().width].join();
        let last = shape(),
          still = 0;
        const look = () => {
          const now = shape();
          still = now === last ? still + 1 : 0;
          last = now;
          if (still >= 5) resolve();
          else requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
      }),
  );
  const still = await canvasChanges(calm.page, 1500);
  check(
    still.changes.length === 0,
    `reduced motion: the title changed at ${still.changes.map(Math.round)} ms`,
  );
  check(
    (await calm.page.$eval('#blink', (b) => b.getAttribute('aria-pressed'))) === 'false',
    'reduced motion: the blinking control does not show the blink off',
  );
  await calm.page.click('#settings-button');
  await calm.page.click('#blink');
  const again = await canvasChanges(calm.page, 1000);
  check(
    again.changes.length >= 2,
    'reduced motion: the blinking control does not turn the blink on',
  );
  await calm.page.close();

  const { page } = await replay(browser, url, [], CLOCK);
  const seen = await canvasChanges(page, 7000);
  const early = seen.changes.filter((t) => t < 5000),
    late = seen.changes.filter((t) => t > 5400);
  check(early.length >= 10, `blink: only ${early.length} phase changes in the first 5 s`);
  check(late.length === 0, `blink: still blinking at ${late.map(Math.round)} ms`);
  check(seen.last === still.last, 'blink: stopped in the hidden phase, not the visible one');
  check(
    (await page.$eval('#blink', (b) => b.getAttribute('aria-pressed'))) === 'false',
    'blink: the blinking control does not show the blink stopped',
  );
  await page.click('#settings-button');
  await page.click('#blink');
  const resumed = await canvasChanges(page, 7000);
  check(
    resumed.changes.length >= 20,
    `blink: turned on, it changed phase only ${resumed.changes.length} times in 7 s`,
  );
  await page.close();
}

// Offers the page window.blinkSeen(): the first blinking glyph of the shown page that has ink and
// paper in two colours (-1: none) and whether the picture shows its ink (more than one pixel
// word in the cell) or only its background.
const offerBlinkSeen = (page) =>
  page.evaluate(async (module) => {
    const screen = await import(`./${module}`);
    window.blinkSeen = () => {
      const cells = screen.shownPage();
      let cell = -1;
      for (let at = 0; at < 2000 && cell < 0; ++at) {
        const [code, attribute] = [cells[2 * at], cells[2 * at + 1]];
        const inked = ![0, 0x20, 0xdb, 0xff].includes(code);
        if (attribute & 0x80 && inked && (attribute & 15) !== ((attribute >> 4) & 7)) cell = at;
      }
      if (cell < 0) return { cell, shown: null };
      const pixels = screen.sourcePixels();
      const [row, column] = [Math.floor(cell / 80), cell % 80];
      const words = new Set();
      for (let y = 0; y < 16; ++y)
        for (let x = 0; x < 8; ++x) words.add(pixels[(row * 16 + y) * 640 + column * 8 + x]);
      return { cell, shown: words.size > 1 };
    };
  }, SCREEN_MODULE);

// Chooses the blink on in the settings (so that the page's 5 s are no matter) and closes them.
async function chooseBlinking(page) {
  await page.click('#settings-button');
  await page.click('#blink');
  await page.click('#settings-button');
}

const visibleAt = (us) => Math.floor(us / BLINK_PHASE_US) % 2 === 0;

// The blink in the phases of the program's clock: blinking cells show their ink while
// (now / phase) is even. On the live page the clock is the browser's performance.now: looked at
// well inside a phase where they show and one where they do not (a timer may fire late), the
// title's blinking arrow is drawn as the rule says at that moment. On the player's virtual clock
// it is that clock: with the browser's clock held still (so that the page's goes on from the
// program's by nothing), at the pauses along the path the blinking glyph is drawn as the rule
// says of the program's clock there, in both phases.
async function blinkPhase(browser, url) {
  const live = await browser.newPage();
  await REDUCED_MOTION(live);
  await live.goto(`${url}index.html?clock=${CLOCK}`);
  await live.waitForFunction(
    () => window.orvaplayer && window.orvaplayer.status() && window.orvaplayer.waiting(),
    { timeout: 60000 },
  );
  await chooseBlinking(live);
  await offerBlinkSeen(live);
  for (const wanted of [true, false]) {
    const seen = await live.evaluate(
      async (phase, want) => {
        const rule = (ms) => Math.floor((ms * 1000) / phase) % 2 === 0;
        const into = (ms) => ((ms * 1000) % phase) / phase;
        for (let tries = 0; tries < 20; ++tries) {
          while (!(rule(performance.now()) === want && into(performance.now()) > 0.6))
            await new Promise((resolve) => setTimeout(resolve, 5));
          const before = performance.now();
          const { cell, shown } = window.blinkSeen();
          const after = performance.now();
          if (rule(after) === want && into(after) > into(before)) return { cell, shown, at: after };
        }
        return { cell: 0, shown: null };
      },
      BLINK_PHASE_US,
      wanted,
    );
    if (!check(seen.cell >= 0, 'blink phase: the title has no blinking glyph')) break;
    check(
      seen.shown === wanted,
      `blink phase: at ${seen.at} ms the blinking cells ${seen.shown ? 'show' : 'do not show'}, ` +
        `where the program's clock says they ${wanted ? 'show' : 'do not'}`,
    );
  }
  await live.close();

  const { page } = await openPlayer(browser, url, {
    query: `virtual-time&clock=${CLOCK}`,
    prepare: async (opened) => {
      await REDUCED_MOTION(opened);
      await opened.evaluateOnNewDocument(() => {
        const real = performance.now.bind(performance);
        window.holdClock = () => {
          const at = real();
          performance.now = () => at;
        };
      });
    },
  });
  await atPause(page, 1);
  await chooseBlinking(page);
  await offerBlinkSeen(page);
  await page.evaluate(() => window.holdClock());
  const phases = new Set();
  for (let pause = 2; pause <= whole.length && phases.size < 2; ++pause) {
    await page.click('#next');
    if (!check(await atPause(page, pause), `blink phase: not at pause ${pause}`)) break;
    const { cell, shown, clock } = await page.evaluate(() => ({
      ...window.blinkSeen(),
      clock: window.orvaplayer.clock(),
    }));
    if (cell < 0) continue;
    phases.add(visibleAt(clock));
    check(
      shown === visibleAt(clock),
      `blink phase: at pause ${pause}, ${clock} µs on the virtual clock, the blinking cells ` +
        `${shown ? 'show' : 'do not show'}`,
    );
  }
  check(
    phases.size === 2,
    'blink phase: the path never blinks in both phases on the virtual clock',
  );
  await page.close();
}

// sRGB relative luminance and contrast of CSS colours (rgb()/rgba() as computed).
function luminance(colour) {
  const [r, g, b] = colour
    .match(/[\d.]+/g)
    .slice(0, 3)
    .map(Number)
    .map((c) => {
      const v = c / 255;
      return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}
const contrast = (a, b) => {
  const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
  return (x + 0.05) / (y + 0.05);
};

// Tab from the screen reaches every control in the bar's order, each with a visible focus; the
// controls' text, borders and focus rings have 4.5 : 1 against what they are drawn on; Enter and
// Space work them.
async function keyboard(browser, url) {
  const { page } = await openPlayer(browser, url, { query: `virtual-time&clock=${CLOCK}` });
  await atPause(page, 1);
  // The settings' controls too, in their menu.
  await page.click('#settings-button');
  await page.focus('#screen');
  // Every control shown and enabled, in the page's order, after the screen.
  const expected = await page.evaluate(() => {
    const all = [...document.querySelectorAll('button, input, select, a[href], [tabindex="0"]')];
    const after = all.slice(all.indexOf(document.getElementById('screen')) + 1);
    return after
      .filter((e) => !e.disabled && e.offsetParent !== null)
      .map((e) => e.id || e.textContent);
  });
  const order = [];
  for (let i = 0; i < expected.length; ++i) {
    await page.keyboard.press('Tab');
    order.push(
      await page.evaluate(() => {
        const element = document.activeElement;
        const style = getComputedStyle(element);
        return {
          id: element.id || element.textContent,
          outline: style.outlineStyle,
          width: parseFloat(style.outlineWidth),
          colour: style.outlineColor,
        };
      }),
    );
  }
  check(
    expected.length >= CONTROLS.length && CONTROLS.every((id) => expected.includes(id)),
    `keyboard: the controls shown are ${expected.join(', ')}`,
  );
  check(
    JSON.stringify(order.map((o) => o.id)) === JSON.stringify(expected),
    `keyboard: Tab goes ${order.map((o) => o.id).join(', ')}, not ${expected.join(', ')}`,
  );
  const bar = await page.$eval('#bar', () => getComputedStyle(document.body).backgroundColor);
  for (const focus of order) {
    check(
      focus.outline !== 'none' && focus.width >= 2 && contrast(focus.colour, bar) >= 4.5,
      `keyboard: ${focus.id} has no visible focus (${focus.outline} ${focus.width}px ${focus.colour})`,
    );
  }
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  check(
    (await page.evaluate(() => document.activeElement.id || document.activeElement.textContent)) ===
      expected.at(-2),
    'keyboard: Shift+Tab does not go back',
  );

  // Inactive controls are exempt; a border is seen against the bar around it.
  const colours = await page.$$eval('button', (buttons) =>
    buttons
      .filter((b) => !b.disabled && b.offsetParent)
      .map((b) => {
        const style = getComputedStyle(b);
        return {
          id: b.id || b.textContent,
          fore: style.color,
          back: style.backgroundColor,
          border: style.borderTopColor,
        };
      }),
  );
  check(colours.length >= CONTROLS.length, `contrast: only ${colours.length} buttons shown`);
  for (const { id, fore, back, border } of colours) {
    check(contrast(fore, back) >= 4.5, `contrast: ${id}'s text ${fore} on ${back}`);
    check(contrast(border, bar) >= 4.5, `contrast: ${id}'s border ${border}`);
  }

  // Enter and Space on the controls.
  const pressed = (id) => page.$eval(`#${id}`, (b) => b.getAttribute('aria-pressed'));
  await page.focus('#text');
  await page.keyboard.press('Enter');
  check(
    (await pressed('text')) === 'true' && (await page.$eval('#text-view', (v) => !v.hidden)),
    'keyboard: Enter on the text view control does not show the text view',
  );
  await page.keyboard.press(' ');
  check(
    (await pressed('text')) === 'false' && (await page.$eval('#text-view', (v) => v.hidden)),
    'keyboard: Space on the text view control does not hide the text view',
  );
  for (const [id, key] of [
    ['sound', 'Enter'],
    ['blink', ' '],
  ]) {
    const before = await pressed(id);
    await page.focus(`#${id}`);
    await page.keyboard.press(key);
    const changed = await page
      .waitForFunction(
        (name, was) => document.getElementById(name).getAttribute('aria-pressed') !== was,
        { timeout: 3000 },
        id,
        before,
      )
      .then(
        () => true,
        () => false,
      );
    check(changed, `keyboard: ${key} on ${id} changes nothing`);
  }
  const mode = await page.$eval('#screen', (c) => c.dataset.mode);
  await page.focus('#shape');
  await page.keyboard.press('Enter');
  check(
    (await page.$eval('#screen', (c) => c.dataset.mode)) !== mode,
    'keyboard: Enter on the shape control changes nothing',
  );
  await page.close();

  // Live: Enter on a control is the control's, a letter typed there goes on to the tour.
  const live = await browser.newPage();
  await live.goto(`${url}?clock=${CLOCK}`);
  const text = () => live.$eval('#text-lines', (p) => p.textContent);
  await live.waitForFunction(() =>
    document.getElementById('text-lines').textContent.includes('Press any key'),
  );
  const title = await text();
  await live.click('#settings-button');
  await live.focus('#text');
  await live.keyboard.press('Enter');
  await new Promise((resolve) => setTimeout(resolve, 500));
  check((await text()) === title, 'keyboard: Enter on a control moved the tour on');
  await live.keyboard.press('a');
  check(
    await live
      .waitForFunction(
        (was) => document.getElementById('text-lines').textContent !== was,
        { timeout: 10000 },
        title,
      )
      .then(
        () => true,
        () => false,
      ),
    'keyboard: a letter typed on a control did not reach the tour',
  );
  await live.close();
}

// ?text: the screen as text in a monospace font, selectable, the canvas out of the way; zoomed to
// 200 % (a window half the size at twice the pixel ratio, or text twice the size) every corner of
// it can still be scrolled into view.
async function textView(browser, url) {
  const { page } = await replay(browser, url, [], CLOCK, '&text');
  const shown = await page.evaluate(() => {
    const lines = document.getElementById('text-lines');
    getSelection().selectAllChildren(lines);
    return {
      text: lines.textContent,
      selected: getSelection().toString(),
      font: getComputedStyle(lines).fontFamily,
      canvas: getComputedStyle(document.getElementById('screen')).display,
      view: !document.getElementById('text-view').hidden,
    };
  });
  check(
    shown.view && shown.canvas === 'none',
    `text view: shown ${shown.view}, canvas ${shown.canvas}`,
  );
  check(
    shown.text === goldenRows('title').join('\n'),
    'text view: the text is not the title screen',
  );
  check(
    shown.selected.replace(/\n$/, '') === shown.text,
    'text view: selecting it does not give its text',
  );
  check(/monospace/.test(shown.font), `text view: font ${shown.font}`);
  const zooms = [
    { name: '100 %', viewport: { width: 1280, height: 800, deviceScaleFactor: 1 }, fontSize: '' },
    {
      name: '200 % zoom',
      viewport: { width: 640, height: 400, deviceScaleFactor: 2 },
      fontSize: '',
    },
    // The page's own 15 px, doubled.
    {
      name: '200 % text',
      viewport: { width: 1280, height: 800, deviceScaleFactor: 1 },
      fontSize: '30px',
    },
  ];
  for (const { name, viewport, fontSize } of zooms) {
    await page.setViewport(viewport);
    const reach = await page.evaluate(async (size) => {
      document.documentElement.style.fontSize = size;
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      const view = document.getElementById('text-view'),
        lines = document.getElementById('text-lines');
      const inside = (a, b) =>
        a.left >= b.left - 1 &&
        a.top >= b.top - 1 &&
        a.right <= b.right + 1 &&
        a.bottom <= b.bottom + 1;
      const room = view.getBoundingClientRect();
      const onPage = inside(room, { left: 0, top: 0, right: innerWidth, bottom: innerHeight });
      view.scrollTo(0, 0);
      const first = lines.getBoundingClientRect();
      const topLeft = first.left >= room.left - 1 && first.top >= room.top - 1;
      view.scrollTo(view.scrollWidth, view.scrollHeight);
      const last = lines.getBoundingClientRect();
      const bottomRight = last.right <= room.right + 1 && last.bottom <= room.bottom + 1;
      const height = parseFloat(getComputedStyle(lines).fontSize);
      view.scrollTo(0, 0);
      return { onPage, topLeft, bottomRight, height };
    }, fontSize);
    check(
      reach.onPage && reach.topLeft && reach.bottomRight,
      `text view at ${name}: cut off ${JSON.stringify(reach)}`,
    );
    if (fontSize)
      check(reach.height >= 30, `text view at ${name}: the text is ${reach.height}px high`);
  }
  await page.close();
}

// The recordings' captions of the same run, from orvademo-replay --captions: [start, end, text] in ms.
function nativeCaptions(keys) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orvademo-captions-'));
  execFileSync(
    path.join(demo, 'orvademo-replay'),
    [
      '--keys',
      keys,
      '--out',
      path.join(dir, 'out'),
      '--dir',
      demo,
      '--clock',
      CLOCK.replace('T', ' '),
      '--captions',
      path.join(dir, 'captions.vtt'),
    ],
    { cwd: dir, stdio: 'ignore' },
  );
  const vtt = fs.readFileSync(path.join(dir, 'captions.vtt'), 'utf8');
  fs.rmSync(dir, { recursive: true, force: true });
  const ms = (time) => time.split(':').reduce((total, part) => total * 60 + Number(part), 0) * 1000;
  return [...vtt.matchAll(/^(\S+) --> (\S+)\n(.*)$/gm)].map(([, from, to, text]) => [
    ms(from),
    ms(to),
    text,
  ]);
}

// The guided path in one go: each caption the page showed as it came to stand ([from, text]),
// against the recordings' cues and the tones the page played.
async function captionsAlongThePath(browser, url) {
  const { page, state } = await replay(
    browser,
    url,
    whole.join(','),
    CLOCK,
    '',
    listenTo(['caption-reader']),
  );
  const cues = nativeCaptions(whole.join(','));
  const shown = state.captions;
  check(cues.length > 20, `captions: only ${cues.length} cues from orvademo-replay`);
  for (const [start, end, text] of cues) {
    check(
      shown.some(([from, said]) => said === text && from >= start - 1 && from <= end + 1),
      `captions: "${text}" (${start}-${end} ms) not shown in its time`,
    );
  }
  for (const [from, text] of shown) {
    check(
      text === '[Morse] ' || cues.some(([, , cue]) => cue === text),
      `captions: "${text}" at ${from} ms is no cue`,
    );
  }
  // Each run of tones back to back (a sound) has a caption from its first sounding tone on.
  const ends = (tone) => tone[0] + Math.round((tone[2] / 18.2) * 1e6) / 1000;
  const firsts = [];
  let run = [];
  state.tones.forEach((tone, i) => {
    if (i > 0 && tone[0] > ends(state.tones[i - 1]) + 0.001) run = [];
    run.push(tone);
    if (tone[1] !== 0 && run.every((t) => t === tone || t[1] === 0)) firsts.push(tone[0]);
  });
  check(firsts.length >= 6, `captions: only ${firsts.length} sounds along the path`);
  for (const start of firsts) {
    check(
      shown.some(([from]) => Math.abs(from - start) <= 1),
      `captions: the sound at ${start} ms has no caption`,
    );
  }
  // The CW window's Morse, spelt whole.
  const plain = /kCwPlainText = "([^"]*)"/.exec(
    fs.readFileSync(path.join(source, 'src/tour/scenes.hpp'), 'utf8'),
  )[1];
  check(
    shown.some(([, text]) => text === `[Morse] ${plain}`),
    `captions: the Morse never spells "${plain}"`,
  );
  // Said once a sound, when it is over: the last cue of each (the one no other follows at once).
  const said = await page.evaluate(() => window.said['caption-reader']);
  const lasts = cues
    .filter(([, end], i) => i === cues.length - 1 || cues[i + 1][0] > end + 1)
    .map((cue) => cue[2]);
  check(
    JSON.stringify(said) === JSON.stringify(lasts),
    `captions: said ${JSON.stringify(said)}, not once a sound ${JSON.stringify(lasts)}`,
  );
  await page.close();
  return said;
}

const server = await serve(site);
const browser = await launch();
try {
  await guidedPath(browser, server.url, await captionsAlongThePath(browser, server.url));
  await blinking(browser, server.url);
  await blinkPhase(browser, server.url);
  await keyboard(browser, server.url);
  await textView(browser, server.url);
} finally {
  await browser.close();
  await server.close();
}
reportFailures(failures);
console.log(
  `access test: axe at ${whole.length} pauses, the live region, the blink, the keyboard and the text view all hold`,
);
