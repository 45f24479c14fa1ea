// The guided player in headless Chromium against the native replay: taps alone at a phone's size
// walk all 72 pauses with the replay's screens and tones, BKSP from every pause shows the pause
// before, each chapter's mark and each chapter's address #p=<label> show its first pause, a stand
// neither ends nor prints and loops, the embedding page's messages, the layout at a phone's width,
// the viewer's defaults as the program states them, the status, the key strip and a tap at the
// notice and the MUF prompt, F2 and F12 for the chapter panel, and every function on the stack at
// the player's waits is one that Asyncify rewrote; with "Describe", one description spoken a
// pause, auto mode waiting for its end, none in the live region, and without a voice no waiting;
// the viewer's language from ?lang= and the browser's, and its menu in the settings; in every
// language the page's own words in it, fitting a phone and clean for axe-core.
// The player runs on its virtual clock (?virtual-time) where screens are compared, so that they
// are the replay's byte for byte; the stand's idle time runs on the real one.
// usage: node player_test.mjs SITE_DIR DEMO_DIR SOURCE_DIR [GROUP]
// (GROUP, one of GROUPS below as tests/web/groups.txt lists them, runs only that group's checks,
// so that the groups can run side by side)
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { nativeReplay, runGroups } from './harness.mjs';
import {
  CLOCK,
  openPlayer,
  atPause,
  statusOf,
  shownScreen,
  tapScreen,
  swipeScreen,
  walkEveryWait,
} from './player_walk.mjs';

const [site, demo, source, group] = process.argv.slice(2);
const asyncifyList = path.join(source, 'src/platform/web/page/asyncify_functions.txt');
// The guided path's keys, a pause a line of orvademo-replay --guided-path.
const guided = execFileSync(path.join(demo, 'orvademo-replay'), ['--guided-path'], {
  encoding: 'utf8',
})
  .split('\n')
  .filter(Boolean)
  .map((line) => line.split('\t'));
const whole = guided.map((fields) => fields[0]);
const steps = guided.map((fields) => fields[1]);
const wholeScript = whole.join(',');
const rewritten = new Set(fs.readFileSync(asyncifyList, 'utf8').split('\n').filter(Boolean));
const PHONE = { width: 390, height: 844, hasTouch: true, isMobile: true, deviceScaleFactor: 3 };
const VIRTUAL = `virtual-time&clock=${CLOCK}`;
const AXE = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const failures = [];
function check(condition, message) {
  if (!condition) failures.push(message);
  return condition;
}

// The native replay of the whole path: its snapshot N is the screen at pause N.
const native = nativeReplay(demo, wholeScript, CLOCK);
const screenAt = (pause) => native.snapshots[pause - 1];

async function sameScreenAt(page, pause, name) {
  if (
    !check(
      await atPause(page, pause),
      `${name}: not waiting at pause ${pause} ` +
        `(status ${JSON.stringify(await statusOf(page))})`,
    )
  )
    return false;
  return check(
    (await shownScreen(page)).equals(screenAt(pause)),
    `${name}: the screen at pause ${pause} is not the replay's`,
  );
}

// Every control inside the viewport, and nothing wider than it.
async function fitsTheScreen(page, name) {
  // The page lays itself out again on the frames after a change of the viewport.
  await page.evaluate(
    () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))),
  );
  const layout = await page.evaluate(() => {
    const outside = [];
    for (const element of document.querySelectorAll('#bar button, #bar input, #screen')) {
      const box = element.getBoundingClientRect();
      if (box.width === 0) continue; // not shown in this mode
      if (
        box.left < -0.5 ||
        box.right > innerWidth + 0.5 ||
        box.bottom > innerHeight + 0.5 ||
        box.top < -0.5
      ) {
        outside.push(
          `${element.id || element.textContent} ${Math.round(box.left)},${Math.round(box.top)}-${Math.round(box.right)},${Math.round(box.bottom)}`,
        );
      }
    }
    return { outside, scrollWidth: document.documentElement.scrollWidth, width: innerWidth };
  });
  check(
    layout.outside.length === 0 && layout.scrollWidth <= layout.width,
    `${name}: outside the ${layout.width} px wide viewport: ${layout.outside.join('; ')}`,
  );
}

async function tapsAlone(browser, url) {
  const { page, errors } = await openPlayer(browser, url, { query: VIRTUAL, viewport: PHONE });
  await fitsTheScreen(page, 'phone portrait');
  for (let pause = 1; pause <= whole.length; ++pause) {
    if (!(await sameScreenAt(page, pause, 'taps'))) break;
    await tapScreen(page);
  }
  check(
    await page
      .waitForFunction(() => window.orvaplayer.ended(), { timeout: 30000 })
      .then(
        () => true,
        () => false,
      ),
    'taps: the tour did not end after the last pause',
  );
  const record = await page.evaluate(() => window.orvaplayer.record());
  check(
    JSON.stringify(record.tones) === JSON.stringify(native.tones),
    `taps: tones differ from the replay's (${record.tones.length} against ${native.tones.length})`,
  );
  check(
    JSON.stringify(record.commands) === JSON.stringify(native.commands),
    `taps: commands ${JSON.stringify(record.commands)}, replay ${JSON.stringify(native.commands)}`,
  );
  const end = await page.evaluate(() => ({
    panel: !document.getElementById('chapter-panel').hidden,
    chapters: document.querySelectorAll('#chapter-items .chapter-item').length,
    again: !document.getElementById('again').hidden,
  }));
  check(
    end.panel && end.chapters === 9 && end.again,
    `taps: the end offers ${JSON.stringify(end)}`,
  );
  // A chapter from the end's list starts there.
  await page.tap('.chapter-item[data-chapter="4"]');
  await sameScreenAt(page, 15, 'chapter 4 from the end');
  const starts = await page.evaluate(() => window.orvaplayer.starts());
  check(starts === 2, `taps: ${starts} starts counted after starting again, not 2`);
  await page.setViewport({ ...PHONE, width: 844, height: 390 });
  await fitsTheScreen(page, 'phone landscape');
  // A phone that counts one device pixel a CSS pixel: the picture is shrunk to fit, not cut off.
  await page.setViewport({ ...PHONE, deviceScaleFactor: 1 });
  await fitsTheScreen(page, 'phone at a ratio of 1');
  check(errors.length === 0, `taps: page errors ${errors.join('; ')}`);
  await page.close();
}

// BKSP from every pause, from the last down to the first, and swipes both ways.
async function backFromEveryPause(browser, url) {
  const { page, errors } = await openPlayer(browser, url, {
    query: VIRTUAL,
    hash: 'printer_prompt',
    viewport: PHONE,
  });
  for (let pause = whole.length; pause > 1; --pause) {
    if (!(await sameScreenAt(page, pause, 'back'))) break;
    await page.keyboard.press('Backspace');
  }
  if (await sameScreenAt(page, 1, 'back')) {
    await page.keyboard.press('Backspace');
    check(
      await page
        .waitForFunction(() => window.orvaplayer.status().nothingBefore)
        .then(
          () => true,
          () => false,
        ),
      'back: BKSP at the first pause does not say that nothing is before it',
    );
  }
  await swipeScreen(page, -150);
  await sameScreenAt(page, 2, 'swipe left');
  await swipeScreen(page, 150);
  await sameScreenAt(page, 1, 'swipe right');
  check(errors.length === 0, `back: page errors ${errors.join('; ')}`);
  await page.close();
}

async function chapterMarksAndAddresses(browser, url) {
  const { page, errors } = await openPlayer(browser, url, { query: VIRTUAL });
  const { chapters, steps } = await page.evaluate(() => window.orvaplayer.path());
  check(
    steps.length === whole.length && steps.every((step, i) => step.key === whole[i]),
    "path: the page's guided path is not the replay's",
  );
  for (const chapter of chapters) {
    await page.click(`#marks .mark[data-chapter="${chapter.number}"]`);
    await sameScreenAt(page, chapter.first, `mark ${chapter.number}`);
  }
  const panelShown = () =>
    page
      .waitForFunction(() => !document.getElementById('chapter-panel').hidden, { timeout: 10000 })
      .then(
        () => true,
        () => false,
      );
  await page.click('#chapters');
  check(await panelShown(), 'the chapters button does not open the chapter panel');
  await page.keyboard.press('7');
  await sameScreenAt(page, chapters[6].first, 'chapters button');
  // F2 and F12 open the list, as in the terminal and the window; ESC, F2 and F12 close it.
  for (const [open, close] of [
    ['F2', 'Escape'],
    ['F12', 'F12'],
    ['F12', 'F2'],
  ]) {
    await page.keyboard.press(open);
    check(await panelShown(), `${open} does not open the chapter list`);
    await page.keyboard.press(close);
    await sameScreenAt(page, chapters[6].first, `${open} and ${close}`);
  }
  check(errors.length === 0, `chapters: page errors ${errors.join('; ')}`);
  await page.close();
  for (const chapter of chapters) {
    const label = steps[chapter.first - 1].label;
    const opened = await openPlayer(browser, url, { query: VIRTUAL, hash: label });
    await sameScreenAt(opened.page, chapter.first, `#p=${label}`);
    const address = await opened.page.evaluate(() => location.hash);
    check(address === `#p=${label}`, `#p=${label}: the address became ${address}`);
    await opened.page.close();
  }
  check(
    steps[67].label === 'cw',
    `#p=cw is pause ${steps.findIndex((s) => s.label === 'cw') + 1}, not 68`,
  );
}

// The status line, the key strip and a tap take the wait's own keys: pause 2 says that any key
// goes on and shows no strip (a tap does it); at the MUF prompt M shows the chart (a tap presses
// it) and any other key, ENTER on the strip, goes on without it to the next command, from where
// BKSP comes back to the prompt.
async function keysOfTheWait(browser, url) {
  const strip = (page) =>
    page.evaluate(() => [...document.querySelectorAll('#strip button')].map((b) => b.dataset.key));
  const statusLine = (page) => page.evaluate(() => document.getElementById('status').textContent);
  {
    const { page, errors } = await openPlayer(browser, url, { query: VIRTUAL, hash: 'notice' });
    if (await sameScreenAt(page, 2, 'keys at the notice')) {
      const line = await statusLine(page);
      check(
        /pause 2 of 72 · Any key or a tap goes on/.test(line) && !/ESC/.test(line),
        `keys: the notice's status reads "${line}"`,
      );
      const keys = await strip(page);
      const stripShown = await page.evaluate(
        () => document.getElementById('strip').getClientRects().length > 0,
      );
      check(
        keys.length === 0 && !stripShown,
        `keys: the notice, where any key goes on, has a strip ${JSON.stringify(keys)}`,
      );
    }
    check(errors.length === 0, `keys: page errors ${errors.join('; ')}`);
    await page.close();
  }
  const prompt = steps.findIndex((label) => label === 'wwv_opened') + 1;
  const skipped = nativeReplay(
    demo,
    [...whole.slice(0, prompt - 1), 'ENTER', whole[prompt + 1]].join(','),
    CLOCK,
  );
  try {
    const { page, errors } = await openPlayer(browser, url, { query: VIRTUAL, hash: 'wwv_opened' });
    if (await sameScreenAt(page, prompt, 'keys at the MUF prompt')) {
      const line = await statusLine(page);
      check(
        line.endsWith('M or a tap shows the chart · any key goes on'),
        `keys: the MUF prompt's status reads "${line}"`,
      );
      const keys = await strip(page);
      check(
        JSON.stringify(keys) === JSON.stringify(['M', 'ENTER']),
        `keys: the MUF prompt's strip is ${JSON.stringify(keys)}`,
      );
      await tapScreen(page);
      await sameScreenAt(page, prompt + 1, 'a tap at the MUF prompt');
      await page.keyboard.press('Backspace');
      await sameScreenAt(page, prompt, 'back to the MUF prompt');
      await page.click('#strip button[data-key="ENTER"]');
      const after =
        (await atPause(page, prompt + 2)) &&
        (await shownScreen(page)).equals(skipped.snapshots[prompt]);
      check(
        after,
        `keys: ENTER at the MUF prompt does not show the next command's screen (status ${JSON.stringify(await statusOf(page))})`,
      );
      await page.keyboard.press('Backspace');
      await sameScreenAt(page, prompt, 'back from the command after the prompt');
    }
    check(errors.length === 0, `keys: page errors ${errors.join('; ')}`);
    await page.close();
  } finally {
    fs.rmSync(skipped.dir, { recursive: true, force: true });
  }
}

// ESC with the settings menu open closes the menu and is not the tour's: at the title, where ESC
// ends the demonstration, the tour still waits there after it, whether the click that opened the
// menu left the focus on its button (as Chromium does) or nowhere (as Safari does).
async function escapeClosesSettings(browser, url) {
  const { page, errors } = await openPlayer(browser, url, { query: VIRTUAL });
  await atPause(page, 1);
  for (const focus of ['button', 'nowhere']) {
    await page.click('#settings-button');
    if (focus === 'nowhere') await page.evaluate(() => document.activeElement.blur());
    await page.keyboard.press('Escape');
    const after = await page.evaluate(() => ({
      menuHidden: document.getElementById('settings').hidden,
      expanded: document.getElementById('settings-button').getAttribute('aria-expanded'),
    }));
    check(
      after.menuHidden && after.expanded === 'false',
      `settings, focus ${focus}: ESC leaves the menu ${JSON.stringify(after)}`,
    );
    // Time for a key the tour took to end its wait.
    await new Promise((resolve) => setTimeout(resolve, 500));
    const ended = await page.$eval('#end-card', (card) => !card.hidden);
    check(
      !ended && (await atPause(page, 1, 2000)),
      `settings, focus ${focus}: ESC went on to the tour (status ${JSON.stringify(await statusOf(page))})`,
    );
  }
  // Closed, ESC is the tour's again: it ends the demonstration at the title.
  await page.keyboard.press('Escape');
  check(
    await page
      .waitForFunction(() => !document.getElementById('end-card').hidden, { timeout: 10000 })
      .then(
        () => true,
        () => false,
      ),
    'settings: with the menu closed, ESC at the title does not end the demonstration',
  );
  check(errors.length === 0, `settings: page errors ${errors.join('; ')}`);
  await page.close();
}

// A stand: ESC and ENTER at the closing and the order form neither end nor print, auto mode
// resumes after the idle time with a countdown, and on the virtual clock it loops.
async function kiosk(browser, url) {
  for (const label of ['closing', 'printer_prompt']) {
    const { page, errors } = await openPlayer(browser, url, {
      query: `kiosk=2&auto=10&clock=${CLOCK}`,
      hash: label,
    });
    await page.evaluate(() =>
      addEventListener('orvademo-print', () => {
        window.printed = true;
      }),
    );
    const pause = whole.length - (label === 'closing' ? 1 : 0);
    await page.waitForFunction((want) => window.orvaplayer.status().pause === want, {}, pause);
    for (const key of ['Escape', 'Enter', 'Escape']) await page.keyboard.press(key);
    const paused = await page
      .waitForFunction(() => window.orvaplayer.status().autoPaused)
      .then(
        () => true,
        () => false,
      );
    const countdown = await page
      .waitForFunction(() => /resumes in/.test(document.getElementById('countdown').textContent), {
        timeout: 5000,
      })
      .then(
        () => true,
        () => false,
      );
    const resumed = await page
      .waitForFunction(() => window.orvaplayer.status().auto, { timeout: 8000 })
      .then(
        () => true,
        () => false,
      );
    const after = await page.evaluate(() => ({
      printed: !!window.printed,
      ended: window.orvaplayer.ended(),
      status: window.orvaplayer.status(),
    }));
    check(
      !after.printed && !after.ended && after.status.pause === pause,
      `kiosk at ${label}: ESC and ENTER gave ${JSON.stringify({ ...after, status: after.status.pause })}`,
    );
    check(
      paused && countdown && resumed,
      `kiosk at ${label}: paused ${paused}, countdown ${countdown}, resumed ${resumed}`,
    );
    check(errors.length === 0, `kiosk: page errors ${errors.join('; ')}`);
    await page.close();
  }
  const { page } = await openPlayer(browser, url, { query: `${VIRTUAL}&kiosk&auto=0.5` });
  const looped = await page
    .waitForFunction(() => window.orvaplayer.starts() >= 6, { timeout: 120000 })
    .then(
      () => true,
      () => false,
    );
  const record = await page.evaluate(() => ({
    commands: window.orvaplayer.record().commands,
    ended: window.orvaplayer.ended(),
  }));
  check(
    looped && !record.ended && record.commands.length === 0,
    `kiosk: five loops on the virtual clock ${looped}, ${JSON.stringify(record)}`,
  );
  // A stand loops for ever: the program's stack stands where it stood at every title (it crept
  // down ~300 bytes a loop and ran out after ~850 loops).
  const stacks = await page.evaluate(() => window.orvaplayer.titleStacks());
  check(
    stacks.length >= 5 && stacks.every((at) => at === stacks[0]),
    `kiosk: the stack at the title moved from loop to loop: ${stacks.join(', ')}`,
  );
  await page.close();
}

// The page in a frame: "goto" a label, and the reported label is it; pause and play.
async function embedding(browser, url) {
  const page = await browser.newPage();
  await page.setContent('<!DOCTYPE html><title>host</title><body></body>');
  await page.evaluate((src) => {
    window.reports = [];
    addEventListener('message', (event) => {
      if (event.data && event.data.orvademo) window.reports.push(event.data);
    });
    const frame = document.createElement('iframe');
    Object.assign(frame, { src, width: 700, height: 520 });
    document.body.appendChild(frame);
  }, `${url}index.html?embed&${VIRTUAL}`);
  const last = () =>
    page.evaluate(() => window.reports.filter((r) => r.orvademo === 'status').pop());
  check(
    await page
      .waitForFunction(() => window.reports.some((r) => r.orvademo === 'status'), {
        timeout: 30000,
      })
      .then(
        () => true,
        () => false,
      ),
    'embed: no status came from the frame',
  );
  const send = (message) =>
    page.evaluate(
      (m) => document.querySelector('iframe').contentWindow.postMessage(m, '*'),
      message,
    );
  for (const label of ['cw', 'muf_chart', 'welcome']) {
    await send({ orvademo: 'goto', label });
    const reached = await page
      .waitForFunction(
        (want) => {
          const status = window.reports.filter((r) => r.orvademo === 'status').pop();
          return status && status.label === want;
        },
        { timeout: 30000 },
        label,
      )
      .then(
        () => true,
        () => false,
      );
    check(
      reached,
      `embed: goto ${label}, reported ${JSON.stringify((await last()) || {}).slice(0, 120)}`,
    );
  }
  await send({ orvademo: 'play' });
  check(
    await page
      .waitForFunction(() => window.reports.some((r) => r.orvademo === 'status' && r.auto), {
        timeout: 30000,
      })
      .then(
        () => true,
        () => false,
      ),
    'embed: play did not start auto mode',
  );
  await page.close();
}

// The page takes the viewer's defaults from the program, as the terminal program's help states
// them: a bare ?auto plays at the default delay, a bare ?kiosk plays at it too and resumes after
// the default idle time; the progress bar counts the guided path's pauses.
// At a stand: a key, and how long until auto play resumes (null when no countdown came).
async function resumesAfterKey(page) {
  await page.keyboard.press('a');
  return page
    .waitForFunction(() => window.orvaplayer.status().resumesInMs, { timeout: 10000 })
    .then(
      (handle) => handle.jsonValue(),
      () => null,
    );
}

async function viewerDefaults(browser, url) {
  const help = execFileSync(path.join(demo, 'orvademo'), ['--help'], { encoding: 'utf8' }).replace(
    /\s+/g,
    ' ',
  );
  const defaultMs = (option) =>
    1000 *
    Number(new RegExp(`${option} \\[SECONDS\\] [^(]*\\(default ([0-9.]+)\\)`).exec(help)?.[1]);
  const [autoMs, idleMs] = [defaultMs('--auto'), defaultMs('--kiosk')];
  check(
    autoMs > 0 && idleMs > 0,
    `defaults: orvademo --help gives none (auto ${autoMs} ms, kiosk ${idleMs} ms)`,
  );
  const shown = (page) =>
    page.evaluate(() => {
      const delay = document.getElementById('delay');
      return {
        status: window.orvaplayer.status(),
        delay: Number(delay.value),
        enabled: !delay.disabled,
        delayShown: document.getElementById('delay-shown').textContent,
        pauses: document.getElementById('track').getAttribute('aria-valuemax'),
        starts: window.orvaplayer.starts(),
      };
    });
  {
    const { page, errors } = await openPlayer(browser, url, { query: `auto&mute&clock=${CLOCK}` });
    const { status, ...bar } = await shown(page);
    check(
      status.auto && status.autoDelayMs === autoMs,
      `defaults: ?auto plays every ${status.autoDelayMs} ms, not ${autoMs}`,
    );
    check(
      bar.delay * 1000 === autoMs &&
        bar.enabled &&
        bar.delayShown === `${(autoMs / 1000).toFixed(1)} s`,
      `defaults: the delay control shows ${JSON.stringify(bar)} for ${autoMs} ms`,
    );
    check(
      bar.pauses === String(whole.length),
      `defaults: the progress bar counts ${bar.pauses} pauses, not ${whole.length}`,
    );
    check(bar.starts === 1, `defaults: ${bar.starts} starts counted at the first pause, not 1`);
    check(errors.length === 0, `defaults: page errors ${errors.join('; ')}`);
    await page.close();
  }
  {
    const { page, errors } = await openPlayer(browser, url, { query: `kiosk&mute&clock=${CLOCK}` });
    await atPause(page, 1);
    const { status } = await shown(page);
    check(
      status.auto && status.autoDelayMs === autoMs,
      `defaults: ?kiosk plays every ${status.autoDelayMs} ms, not ${autoMs}`,
    );
    const resumesIn = await resumesAfterKey(page);
    check(
      resumesIn > idleMs - 2000 && resumesIn <= idleMs,
      `defaults: ?kiosk resumes auto play in ${resumesIn} ms after a key, not ${idleMs}`,
    );
    check(errors.length === 0, `defaults: page errors ${errors.join('; ')}`);
    await page.close();
  }
  // The address's seconds are held to the range orvademo's own option takes, as its refusal
  // names it: the nearest end beyond it, and any value within it.
  const rangeOf = (option) => {
    const refusal = spawnSync(path.join(demo, 'orvademo'), [option, 'x'], { encoding: 'utf8' });
    const range = /takes ([0-9.]+) to ([0-9.]+) seconds/.exec(refusal.stderr);
    check(range !== null, `defaults: orvademo ${option} x says "${refusal.stderr.trim()}"`);
    return range ? [Number(range[1]), Number(range[2])] : [NaN, NaN];
  };
  const [autoLeast, autoMost] = rangeOf('--auto');
  for (const { given, wanted } of [
    { given: autoMost + 1, wanted: autoMost },
    { given: autoLeast + 0.25, wanted: autoLeast + 0.25 },
  ]) {
    const { page, errors } = await openPlayer(browser, url, {
      query: `auto=${given}&mute&clock=${CLOCK}`,
    });
    const { status } = await shown(page);
    check(
      status.autoDelayMs === wanted * 1000,
      `defaults: ?auto=${given} plays every ${status.autoDelayMs} ms, not ${wanted * 1000}`,
    );
    check(errors.length === 0, `defaults: page errors ${errors.join('; ')}`);
    await page.close();
  }
  {
    const [, kioskMost] = rangeOf('--kiosk');
    const given = kioskMost + 1;
    const { page, errors } = await openPlayer(browser, url, {
      query: `kiosk=${given}&mute&clock=${CLOCK}`,
    });
    await atPause(page, 1);
    const resumesIn = await resumesAfterKey(page);
    check(
      resumesIn > kioskMost * 1000 - 2000 && resumesIn <= kioskMost * 1000,
      `defaults: ?kiosk=${given} resumes auto play in ${resumesIn} ms, not ${kioskMost * 1000}`,
    );
    check(errors.length === 0, `defaults: page errors ${errors.join('; ')}`);
    await page.close();
  }
}

async function waitsRewritten(browser, url) {
  const stacks = await walkEveryWait(browser, url);
  check(stacks.size > 0, 'player: no wait stacks: is the page built with function names?');
  const missing = [...stacks].filter((name) => !rewritten.has(name));
  check(
    missing.length === 0,
    `player: functions on the stack at a wait that Asyncify does not rewrite ` +
      `(run scripts/make-asyncify-list.sh): ${missing.join(', ')}`,
  );
}

// The browser's speech synthesis as the page sees it, observed: every utterance's text, and the
// current one ended when the test says (speechSynthesis.finish()). Without `withVoice` it has no
// voice, as a browser without a speech engine.
function stubSpeech(withVoice) {
  class Utterance extends EventTarget {
    constructor(text) {
      super();
      this.text = text;
    }
  }
  const synth = {
    spoken: [],
    current: null,
    getVoices: () => (withVoice ? [{ name: 'Test', lang: 'en-US', default: true }] : []),
    addEventListener: () => {},
    speak(utterance) {
      this.spoken.push(utterance.text);
      this.current = utterance;
    },
    cancel() {
      const utterance = this.current;
      this.current = null;
      if (utterance) utterance.dispatchEvent(new Event('error'));
    },
    finish() {
      const utterance = this.current;
      this.current = null;
      if (utterance) utterance.dispatchEvent(new Event('end'));
    },
  };
  Object.defineProperty(window, 'speechSynthesis', { value: synth, configurable: true });
  Object.defineProperty(window, 'SpeechSynthesisUtterance', {
    value: Utterance,
    configurable: true,
  });
}

const DESCRIPTIONS = new Map(
  fs
    .readFileSync(path.join(source, 'assets/descriptions.tsv'), 'utf8')
    .split('\n')
    .filter(Boolean)
    .map((line) => line.split('\t')),
);

async function describing(browser, url) {
  const seen = (page) =>
    page.evaluate(() => {
      const shown = document.getElementById('description');
      return {
        status: window.orvaplayer.status(),
        spoken: speechSynthesis.spoken.slice(),
        speaking: speechSynthesis.current !== null,
        shown: shown.getClientRects().length > 0 ? shown.textContent : null,
        reader: document.getElementById('reader').textContent,
        captions: document.getElementById('caption-reader').textContent,
      };
    });
  const withVoice = (page) => page.evaluateOnNewDocument(stubSpeech, true);
  const withoutVoice = (page) => page.evaluateOnNewDocument(stubSpeech, false);

  // Turned on in the settings at a pause: its description shown and spoken once, and the next
  // pause's once when a tap goes on; neither put into the live regions.
  {
    const { page, errors } = await openPlayer(browser, url, {
      query: VIRTUAL,
      hash: 'notice',
      prepare: withVoice,
    });
    if (await atPause(page, 2)) {
      await page.click('#settings-button');
      await page.click('#describe');
      await page.waitForFunction(() => speechSynthesis.spoken.length > 0, { timeout: 10000 });
      const at = await seen(page);
      const text = DESCRIPTIONS.get('notice');
      check(
        at.shown === text && JSON.stringify(at.spoken) === JSON.stringify([text]),
        `describe: at the notice it shows ${JSON.stringify(at.shown)} and speaks ${JSON.stringify(at.spoken)}`,
      );
      await tapScreen(page);
      if (check(await atPause(page, 3), 'describe: a tap at the notice does not go on')) {
        const next = await seen(page);
        const nextText = DESCRIPTIONS.get(steps[2]);
        check(
          next.shown === nextText &&
            JSON.stringify(next.spoken) === JSON.stringify([text, nextText]),
          `describe: at pause 3 it shows ${JSON.stringify(next.shown)}, spoken ${JSON.stringify(next.spoken)}`,
        );
        check(
          !next.reader.includes(nextText.slice(0, 40)) &&
            !next.captions.includes(nextText.slice(0, 40)),
          `describe: the live region reads the description too: ${next.reader.slice(0, 200)}`,
        );
      }
    }
    check(errors.length === 0, `describe: page errors ${errors.join('; ')}`);
    await page.close();
  }

  // Auto mode waits at each pause until its description has been spoken, and then goes on: one
  // utterance a pause, each the pause's own.
  {
    const { page, errors } = await openPlayer(browser, url, {
      query: `describe&auto=0.5&${VIRTUAL}`,
      prepare: withVoice,
    });
    for (let pause = 1; pause <= 4; pause += 1) {
      const spokenAt = await page
        .waitForFunction(
          (want) => window.orvaplayer.status()?.pause === want && speechSynthesis.current !== null,
          { timeout: 20000 },
          pause,
        )
        .then(
          () => true,
          () => false,
        );
      if (!check(spokenAt, `describe: auto mode reached pause ${pause} without speaking there`))
        break;
      // Well past the delay (and the virtual clock's instant waits): still there, still speaking.
      await new Promise((resolve) => setTimeout(resolve, 1500));
      const held = await seen(page);
      const text = DESCRIPTIONS.get(steps[pause - 1]);
      check(
        held.status.pause === pause && held.speaking,
        `describe: auto mode went on from pause ${pause} before the description's end (now ${held.status.pause})`,
      );
      check(
        held.spoken.length === pause && held.spoken[pause - 1] === text && held.shown === text,
        `describe: at pause ${pause} spoken ${JSON.stringify(held.spoken.map((t) => t.slice(0, 30)))}`,
      );
      await page.evaluate(() => speechSynthesis.finish());
    }
    check(errors.length === 0, `describe: auto: page errors ${errors.join('; ')}`);
    await page.close();
  }

  // No voice: the text is shown and auto mode goes on at its own pace.
  {
    const { page, errors } = await openPlayer(browser, url, {
      query: `describe&auto=0.5&${VIRTUAL}`,
      prepare: withoutVoice,
    });
    const wentOn = await page
      .waitForFunction(() => window.orvaplayer.status()?.pause >= 6, { timeout: 30000 })
      .then(
        () => true,
        () => false,
      );
    check(wentOn, 'describe: without a voice auto mode does not go on');
    const at = await page.evaluate(() => {
      const status = window.orvaplayer.status();
      return {
        label: status.waiting ? status.label : null,
        shown: document.getElementById('description').textContent,
        spoken: speechSynthesis.spoken.length,
      };
    });
    check(at.spoken === 0, `describe: without a voice ${at.spoken} utterances were spoken`);
    check(
      at.label === null || at.shown === DESCRIPTIONS.get(at.label),
      `describe: without a voice at ${at.label} it shows ${JSON.stringify(at.shown)}`,
    );
    check(errors.length === 0, `describe: no voice: page errors ${errors.join('; ')}`);
    await page.close();
  }
}

// The site's catalogue of a language, as the build wrote it from po/ (named by its content).
function siteCatalogue(code) {
  const name = fs.readdirSync(site).find((file) => file.startsWith(`lang-${code}.`));
  return JSON.parse(fs.readFileSync(path.join(site, name), 'utf8'));
}

// The viewer's language: ?lang= and the browser's languages choose it, the settings' menu names
// each language in itself and opens the page again in the one chosen, the descriptions and their
// speech are in it, the PC's screen stays marked English, an unknown language is English with
// nothing said, and the page keeps to a phone's width in Japanese.
// A catalogue's text with its %s filled in order, as the page fills it; English where it has none.
function filled(catalogue, text, ...values) {
  let next = 0;
  return (catalogue.messages[text] ?? text).replace(/%(?:(\d+)\$)?s/g, (directive, number) =>
    String(number ? values[Number(number) - 1] : values[next++]),
  );
}

// In each language at a phone's width: the page's own words in it (the heading, the status line,
// the bar's buttons, the chapter panel, the end card), nothing wider than the screen and nothing
// axe-core finds, at the title, with the chapter panel open, at a chapter's first pause and at
// the end.
async function everyLanguageOnAPhone(browser, url) {
  const last = whole.length;
  for (const code of ['en', 'de', 'fr', 'es', 'it', 'ja']) {
    const catalogue = code === 'en' ? { messages: {} } : siteCatalogue(code);
    const tr = (text, ...values) => filled(catalogue, text, ...values);
    const name = `languages (${code})`;
    const { page, errors } = await openPlayer(browser, url, {
      query: `lang=${code}&${VIRTUAL}`,
      viewport: PHONE,
    });
    const seen = (where) =>
      page.evaluate(async (at) => {
        await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
        const text = (id) => document.getElementById(id)?.textContent ?? null;
        const result = await window.axe.run(document);
        return {
          at,
          lang: document.documentElement.lang,
          wide: document.documentElement.scrollWidth,
          heading: document.querySelector('h1').textContent,
          status: text('status'),
          play: document.getElementById('play').getAttribute('aria-label'),
          panelTitle: text('chapter-panel-title'),
          again: text('again'),
          violations: result.violations.map(
            (v) => `${v.id} at ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`,
          ),
        };
      }, where);
    const fits = (shown) => {
      check(
        shown.wide <= PHONE.width,
        `${name}: ${shown.at} is ${shown.wide} px wide at ${PHONE.width}`,
      );
      check(
        shown.violations.length === 0,
        `${name}: ${shown.at}: axe: ${shown.violations.join('; ')}`,
      );
    };
    await page.evaluate(AXE);
    if (check(await atPause(page, 1), `${name}: not at the title`)) {
      const title = await seen('the title');
      fits(title);
      const { chapter, title: chapterTitle, pauses } = await statusOf(page);
      check(
        title.lang === code &&
          title.heading === tr('ORVANE guided demonstration') &&
          title.play === tr('Auto play') &&
          title.status.startsWith(
            `${chapter} ${tr(chapterTitle)} · ${tr('pause %s of %s', 1, pauses)}`,
          ),
        `${name}: at the title ${JSON.stringify(title)}`,
      );
    }
    // The list of controls: its words in the language, markup and all, the chapters' numbers as
    // the path has them filled into the translation, and the address's options described in it.
    await page.focus('#screen');
    await page.keyboard.type('?');
    const help = await page.evaluate(() => ({
      title: document.getElementById('help-title').textContent,
      kbd: document.querySelectorAll('#help dl kbd').length,
      numbers: [...document.querySelectorAll('#help .chapter-numbers')].map((e) => e.textContent),
      chapters: window.orvaplayer.path().chapters.length,
      mute: document.querySelectorAll('#help-options dd')[2]?.textContent,
    }));
    check(
      help.title === tr('Controls') &&
        help.kbd >= 8 &&
        help.numbers.length === 2 &&
        help.numbers.every((numbers) => numbers === `1–${help.chapters}`) &&
        help.mute === tr('%s (without it: %s)', tr('starts with the speaker off'), tr('off')),
      `${name}: the list of controls ${JSON.stringify(help)}`,
    );
    await page.keyboard.press('Escape');
    // The chapter panel, then its fourth chapter.
    await page.focus('#screen');
    await page.keyboard.press('F2');
    await page.waitForFunction(() => !document.getElementById('chapter-panel').hidden, {
      timeout: 10000,
    });
    const panel = await seen('the chapter panel');
    fits(panel);
    check(panel.panelTitle === tr('Chapters'), `${name}: the chapter panel is ${panel.panelTitle}`);
    await page.keyboard.press('4');
    const fourth = (await page.evaluate(() => window.orvaplayer.path())).chapters[3];
    if (check(await atPause(page, fourth.first), `${name}: not at chapter 4's first pause`)) {
      const chapterPause = await seen("chapter 4's first pause");
      fits(chapterPause);
      check(
        chapterPause.status.startsWith(`4 ${tr(fourth.title)} · `),
        `${name}: at chapter 4 the status reads ${chapterPause.status}`,
      );
    }
    // The end: from the last pause, ESC.
    await page.evaluate((count) => {
      location.hash = `#p=${window.orvaplayer.path().steps[count - 1].label}`;
    }, last);
    if (check(await atPause(page, last), `${name}: not at the last pause`)) {
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => window.orvaplayer.ended(), { timeout: 10000 });
      const end = await seen('the end');
      fits(end);
      check(
        end.panelTitle === tr('The end') &&
          end.again === tr('Watch again') &&
          end.status === tr('The demonstration has ended. Press ENTER to start again.'),
        `${name}: the end card ${JSON.stringify(end)}`,
      );
    }
    check(errors.length === 0, `${name}: page errors ${errors.join('; ')}`);
    await page.close();
  }
}

async function languages(browser, url) {
  const shown = (page) =>
    page.evaluate(() => {
      const menu = document.getElementById('language');
      const description = document.getElementById('description');
      return {
        pageLang: document.documentElement.lang,
        screenLang: document.getElementById('screen').lang,
        textViewLang: document.getElementById('text-view').lang,
        menu: [...menu.options].map((option) => [option.value, option.lang, option.textContent]),
        chosen: menu.value,
        description: description.textContent,
        descriptionLang: description.lang,
        spoken: speechSynthesis.spoken ? speechSynthesis.spoken.slice() : [],
        wide: document.documentElement.scrollWidth,
      };
    });
  const japanese = siteCatalogue('ja');
  {
    const { page, errors } = await openPlayer(browser, url, {
      query: `lang=ja&describe&${VIRTUAL}`,
      hash: 'notice',
      viewport: PHONE,
      prepare: (opened) => opened.evaluateOnNewDocument(stubSpeech, true),
    });
    if (await atPause(page, 2)) {
      await page.waitForFunction(() => speechSynthesis.spoken.length > 0, { timeout: 10000 });
      const at = await shown(page);
      // The page speaks the language; the PC's screen stays English, marked so.
      check(at.pageLang === 'ja', `languages: ?lang=ja gives <html lang="${at.pageLang}">`);
      check(
        at.screenLang === 'en' && at.textViewLang === 'en',
        `languages: the PC's screen is marked ${at.screenLang}, its text ${at.textViewLang}`,
      );
      const names = new Map(at.menu.map(([code, lang, name]) => [code, [lang, name]]));
      check(
        names.size === 6 &&
          names.get('ja')?.join() === 'ja,日本語' &&
          names.get('de')?.join() === 'de,Deutsch' &&
          names.get('en')?.join() === 'en,English' &&
          at.chosen === 'ja',
        `languages: the menu ${JSON.stringify(at.menu)}, chosen ${at.chosen}`,
      );
      check(
        at.description === japanese.descriptions.notice &&
          at.descriptionLang === 'ja' &&
          JSON.stringify(at.spoken) === JSON.stringify([japanese.descriptions.notice]),
        `languages: the notice described as ${JSON.stringify(at.description)} (${at.descriptionLang}), spoken ${JSON.stringify(at.spoken)}`,
      );
      check(
        at.wide <= PHONE.width,
        `languages: Japanese at ${PHONE.width} px is ${at.wide} px wide`,
      );
      // The menu opens the page again in the language chosen, at the same pause.
      await page.click('#settings-button');
      await Promise.all([page.waitForNavigation(), page.select('#language', 'de')]);
      await page.waitForFunction(() => window.orvaplayer && window.orvaplayer.status(), {
        timeout: 60000,
      });
      await atPause(page, 2);
      await page.waitForFunction(() => document.getElementById('description').textContent !== '', {
        timeout: 10000,
      });
      const after = await shown(page);
      const address = new URL(page.url());
      check(
        after.chosen === 'de' &&
          after.descriptionLang === 'de' &&
          after.description === siteCatalogue('de').descriptions.notice &&
          address.searchParams.get('lang') === 'de' &&
          address.hash === '#p=notice',
        `languages: choosing Deutsch gives ${after.chosen}, ${JSON.stringify(after.description)} (${after.descriptionLang}) at ${page.url()}`,
      );
    }
    check(errors.length === 0, `languages: page errors ${errors.join('; ')}`);
    await page.close();
  }
  await everyLanguageOnAPhone(browser, url);
  // The browser's languages where the address names none; an unknown language is English, with
  // no warning on the console.
  for (const [query, browserLanguages, expected] of [
    ['', ['fr-CA', 'en'], 'fr'],
    ['', ['pt-BR', 'it'], 'it'],
    ['', ['pt-BR'], 'en'],
    ['lang=xx', ['de-DE'], 'en'],
    ['lang=en', ['de-DE'], 'en'],
  ]) {
    const warnings = [];
    const { page, errors } = await openPlayer(browser, url, {
      query: `${query}&${VIRTUAL}`,
      prepare: (opened) => {
        opened.on('console', (message) => {
          if (message.type() === 'warning' || message.type() === 'error')
            warnings.push(message.text());
        });
        return opened.evaluateOnNewDocument((tags) => {
          Object.defineProperty(navigator, 'languages', { get: () => tags });
        }, browserLanguages);
      },
    });
    const at = await shown(page);
    check(
      at.chosen === expected,
      `languages: ?${query} with ${browserLanguages} gives ${at.chosen}, not ${expected}`,
    );
    check(warnings.length === 0, `languages: ?${query} warns ${warnings.join('; ')}`);
    check(errors.length === 0, `languages: ?${query}: page errors ${errors.join('; ')}`);
    await page.close();
  }
}

const GROUPS = {
  player_taps: tapsAlone,
  player_back: backFromEveryPause,
  player_chapters: chapterMarksAndAddresses,
  player_keys: async (browser, url) => {
    await keysOfTheWait(browser, url);
    await escapeClosesSettings(browser, url);
  },
  player_kiosk: kiosk,
  player_embed: embedding,
  player_waits: waitsRewritten,
  player_defaults: viewerDefaults,
  player_describe: describing,
  player_languages: languages,
};
await runGroups({
  name: 'player test',
  site,
  source,
  groups: GROUPS,
  group,
  failures,
  cleanUp: () => fs.rmSync(native.dir, { recursive: true, force: true }),
});
console.log(
  'player test: taps, back, chapters, addresses, a stand and embedding agree with the replay',
);
