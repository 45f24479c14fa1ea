// The page in headless Chromium against the native programs: every snapshot, tone and command of
// the page's replay mode equals orvademo-replay's for the same keys and clock, the canvas has
// `orvabsv png`'s pixels in every cell that does not blink, and in live mode real key events
// move the tour on as in the terminal.
// The page must be built with function names: every function found on the stack at a wait must
// be in the list of functions Asyncify rewrites.
// usage: node page_test.mjs SITE_DIR DEMO_DIR SOURCE_DIR [GROUP]
// (GROUP, one of GROUPS below as tests/web/groups.txt lists them, runs only that group's checks,
// so that the groups can run side by side)
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import zlib from 'node:zlib';
import { serve, replay, readPng, nativeReplay as runNativeReplay, runGroups } from './harness.mjs';

const [site, demo, source, group] = process.argv.slice(2);
const asyncifyList = path.join(source, 'src/platform/web/page/asyncify_functions.txt');
const rewritten = new Set(fs.readFileSync(asyncifyList, 'utf8').split('\n').filter(Boolean));
const waitingFunctions = new Set();
// The guided path, a pause a line: key, label, chapter, chapter title.
const GUIDED_PATH = execFileSync(path.join(demo, 'orvademo-replay'), ['--guided-path'], {
  encoding: 'utf8',
})
  .split('\n')
  .filter(Boolean)
  .map((line) => line.split('\t'));
const whole = GUIDED_PATH.map(([key]) => key);
const wholeScript = whole.join(',');
const before = (pause) => whole.slice(0, pause - 1); // the keys that reach pause N (1-based)
const CLOCK = '1991-10-01T14:30:00';

// Each case: keys (an array of type() calls, or one script) and the clock.
const CASES = [
  { name: 'whole tour', keys: wholeScript, clock: CLOCK },
  { name: 'whole tour across midnight', keys: wholeScript, clock: '1991-10-01T23:59:50' },
  {
    name: 'whole tour typed in three parts',
    clock: CLOCK,
    keys: [whole.slice(0, 19), whole.slice(19, 50), whole.slice(50)].map((p) => p.join(',')),
  },
  ...[1, 8, 19, 26, 34, 44, 51, 57, 71].map((pause) => ({
    name: `ESC at pause ${pause}`,
    keys: [...before(pause), 'ESC'].join(','),
    clock: CLOCK,
  })),
  { name: 'keys run out at the alerts', keys: before(27).join(','), clock: CLOCK },
  {
    name: 'stray keys at the log book',
    keys: [...before(47), 'x', 'x', 'x'].join(','),
    clock: CLOCK,
  },
  {
    name: 'a key typed ahead',
    clock: CLOCK,
    keys: [...before(10), `ahead:${whole[9]}`, whole[10], whole[11]].join(','),
  },
  {
    name: 'everything typed ahead',
    keys: before(16)
      .map((k) => `ahead:${k}`)
      .join(','),
    clock: CLOCK,
  },
  {
    name: 'ESC late in the evening',
    keys: [...before(30), 'ESC'].join(','),
    clock: '1991-10-01T23:59:30',
  },
];

// The page's screen module, by its name with its content's hash, as the page imported it.
const SCREEN_MODULE = fs.readdirSync(site).find((name) => /^screen(\.[0-9a-f]+)?\.js$/.test(name));
const failures = [];
function check(condition, message) {
  if (!condition) failures.push(message);
  return condition;
}

// --- The native programs -----------------------------------------------------------------------

const nativeReplay = (keys, clock, omit = '') => runNativeReplay(demo, keys, clock, omit);

// --- Replay mode ---------------------------------------------------------------------------------

async function canvasPixels(page) {
  const encoded = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return { width: canvas.width, height: canvas.height, data: btoa(text) };
  });
  return { ...encoded, data: Buffer.from(encoded.data, 'base64') };
}

// The canvas against `orvabsv png` of the screen image file `screenFile` (a snapshot or
// final.bsv), in every cell that does not blink.
async function compareCanvas(name, page, screenFile) {
  // The picture in whole device pixels a PC pixel, which hold the image tool's pixels exactly.
  await page.evaluate(async (module) => {
    (await import(`./${module}`)).setScalingMode('exact');
  }, SCREEN_MODULE);
  const png = `${screenFile}.png`;
  execFileSync(path.join(demo, 'orvabsv'), ['png', screenFile, png]);
  const expected = readPng(png);
  const canvas = await canvasPixels(page);
  const scale = canvas.width / 640;
  if (
    !check(
      Number.isInteger(scale) &&
        canvas.height === 400 * scale &&
        expected.width === 640 &&
        expected.height === 400,
      `${name}: canvas ${canvas.width}x${canvas.height}`,
    )
  )
    return;
  const screen = fs.readFileSync(screenFile).subarray(7);
  const wrong = [];
  for (let cell = 0; cell < 2000; ++cell) {
    if (screen[2 * cell + 1] & 0x80) continue; // blinking: either phase may be showing
    const [row, column] = [Math.floor(cell / 80), cell % 80];
    let same = true;
    for (let y = 0; y < 16 && same; ++y) {
      for (let x = 0; x < 8 && same; ++x) {
        const pixel = (row * 16 + y) * 640 + column * 8 + x;
        const shown = ((row * 16 + y) * 640 * scale + column * 8 + x) * scale;
        for (let k = 0; k < 3; ++k)
          same &&= canvas.data[4 * shown + k] === expected.pixels[3 * pixel + k];
      }
    }
    if (!same) wrong.push(`${row + 1}:${column + 1}`);
  }
  check(
    wrong.length === 0,
    `${name}: canvas cells differ from orvabsv png at ${wrong.slice(0, 8).join(' ')}`,
  );
}

// The whole tour typed one key at a time in replay mode: at every pause the canvas has the
// pixels `orvabsv png` draws of the native replay's snapshot there.
async function canvasAtEveryPause(browser, url) {
  const native = nativeReplay(wholeScript, CLOCK);
  const snapshots = fs
    .readdirSync(path.join(native.dir, 'out'))
    .filter((n) => /^\d{4}\.bsv$/.test(n))
    .sort();
  const { page } = await replay(browser, url, [], CLOCK);
  for (let i = 0; i < whole.length; ++i) {
    // Waiting for key i + 1, the screen is the one snapshot i + 1 records when that key is taken.
    await compareCanvas(`pause ${i + 1}`, page, path.join(native.dir, 'out', snapshots[i]));
    await page.evaluate((key) => window.orvademo.type(key), whole[i]);
    await page.waitForFunction(() => window.orvademo.status() !== 'running');
  }
  await page.close();
  fs.rmSync(native.dir, { recursive: true, force: true });
}

async function replayCase(browser, url, { name, keys, clock }) {
  const script = Array.isArray(keys) ? keys.join(',') : keys;
  const native = nativeReplay(script, clock);
  const { page, state, errors } = await replay(browser, url, keys, clock, '&probe');
  check(errors.length === 0, `${name}: page errors ${errors.join('; ')}`);
  for (const waiting of await page.evaluate(() => window.orvademo.waitStacks())) {
    waitingFunctions.add(waiting);
  }
  check(state.status === native.status, `${name}: status ${state.status}, native ${native.status}`);
  check(
    state.snapshots.length === native.snapshots.length,
    `${name}: ${state.snapshots.length} snapshots, native ${native.snapshots.length}`,
  );
  state.snapshots.forEach((snapshot, i) => {
    const bytes = Buffer.from(snapshot, 'base64');
    check(
      native.snapshots[i] && bytes.equals(native.snapshots[i]),
      `${name}: snapshot ${i + 1} differs`,
    );
  });
  check(
    Buffer.from(state.final, 'base64').equals(fs.readFileSync(native.final).subarray(7)),
    `${name}: final screen differs`,
  );
  check(
    JSON.stringify(state.tones) === JSON.stringify(native.tones),
    `${name}: tones differ (${state.tones.length} against ${native.tones.length})`,
  );
  check(
    JSON.stringify(state.commands) === JSON.stringify(native.commands),
    `${name}: commands ${JSON.stringify(state.commands)}, native ${JSON.stringify(native.commands)}`,
  );
  await compareCanvas(name, page, native.final);
  await page.close();
  fs.rmSync(native.dir, { recursive: true, force: true });
}

// A copy of the page whose data lacks one file: a screen image stops the tour with the console's
// fatal error where it needs it, and a missing log book is created empty, as the native replay
// does in a folder without it, with the same screens and tones.
async function missingFileCase(browser, omit) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'orvademo-web-site-'));
  for (const name of fs.readdirSync(site))
    fs.copyFileSync(path.join(site, name), path.join(copy, name));
  // The data file's name holds its content's hash; the copy keeps the name with other bytes.
  const data = fs.readdirSync(site).find((name) => /^orvademo\.[0-9a-f]+\.data$/.test(name));
  const packed = zlib.gunzipSync(fs.readFileSync(path.join(site, data)));
  const kept = [];
  for (let at = 0; at < packed.length;) {
    const length = packed[at];
    const name = packed.toString('latin1', at + 1, at + 1 + length);
    const size = packed.readUInt32LE(at + 1 + length);
    const end = at + 5 + length + size;
    if (name !== omit) kept.push(packed.subarray(at, end));
    at = end;
  }
  check(
    kept.length > 0 && Buffer.concat(kept).length < packed.length,
    `missing file: ${omit} not in the data`,
  );
  fs.writeFileSync(path.join(copy, data), zlib.gzipSync(Buffer.concat(kept)));
  const server = await serve(copy);
  const native = nativeReplay(wholeScript, CLOCK, omit);
  const { page, state } = await replay(browser, server.url, wholeScript, CLOCK);
  const fatal = omit !== 'logbook.ex';
  check(
    native.status === (fatal ? 'fatal' : 'ended') && state.status === native.status,
    `missing ${omit}: status ${state.status}, native ${native.status}`,
  );
  const want = `File not found: ${omit}`;
  check(
    !fatal || (state.message.startsWith(want) && native.stderr.includes(want)),
    `missing ${omit}: message "${state.message}", native "${native.stderr.trim()}"`,
  );
  check(
    state.snapshots.length === native.snapshots.length &&
      state.snapshots.every((s, i) => Buffer.from(s, 'base64').equals(native.snapshots[i])) &&
      JSON.stringify(state.tones) === JSON.stringify(native.tones),
    `missing ${omit}: the screens or tones differ from the native replay's`,
  );
  await page.close();
  await server.close();
  fs.rmSync(copy, { recursive: true, force: true });
  fs.rmSync(native.dir, { recursive: true, force: true });
}

// type() makes the status "running" at once; a bad key script is refused and changes nothing.
async function typeContract(browser, url) {
  const { page } = await replay(browser, url, [], CLOCK);
  const result = await page.evaluate(() => {
    const first = window.orvademo.state().status;
    window.orvademo.type('a');
    const typed = window.orvademo.state().status;
    // The whole text is checked: a NUL neither ends the script nor is a key.
    const taken = ['NOT-A-KEY', '\u0000BOGUS', 'x\u0000,ESC', '\u0000', 'ESC,\u0000'].filter(
      (bad) => {
        try {
          window.orvademo.type(bad);
          return true;
        } catch {
          return false;
        }
      },
    );
    return { first, typed, taken };
  });
  check(result.first === 'waiting', `type: status before the first keys ${result.first}`);
  check(result.typed === 'running', `type: status just after type() ${result.typed}`);
  check(
    result.taken.length === 0,
    `type: bad key scripts were taken: ${JSON.stringify(result.taken)}`,
  );
  await page.waitForFunction(() => window.orvademo.state().status === 'waiting');
  const snapshots = await page.evaluate(() => window.orvademo.state().snapshots.length);
  check(snapshots === 1, `type: ${snapshots} snapshots after one key`);
  await page.close();
}

// A long run keeps only the latest snapshots (and says how many came), and a reader that asks
// for those from where it left off gets every one: the same as the native replay's.
async function boundedRecord(browser, url) {
  // The MUF chart takes any key but ESC without moving on: one snapshot each.
  const strays = 2500;
  const keys = [...before(guidedStep('muf_chart') + 1), ...Array(strays).fill('x'), 'ESC'];
  const native = nativeReplay(keys.join(','), CLOCK);
  const { page } = await replay(browser, url, [], CLOCK);
  const kept = await page.evaluate(() => window.orvademo.snapshotsKept);
  check(
    native.snapshots.length > 2 * kept,
    `bounded record: only ${native.snapshots.length} snapshots`,
  );
  const streamed = [];
  for (let at = 0; at < keys.length; at += 700) {
    await page.evaluate(
      (script) => window.orvademo.type(script),
      keys.slice(at, at + 700).join(','),
    );
    await page.waitForFunction(() => window.orvademo.status() !== 'running', { timeout: 60000 });
    const state = await page.evaluate(
      (from) => window.orvademo.state({ snapshots: from }),
      streamed.length,
    );
    check(
      state.first.snapshots === streamed.length,
      `bounded record: snapshots from ${state.first.snapshots}, ` + `not ${streamed.length}`,
    );
    streamed.push(...state.snapshots);
  }
  const state = await page.evaluate(() => window.orvademo.state());
  check(
    state.count.snapshots === native.snapshots.length &&
      state.snapshots.length === kept &&
      state.first.snapshots === native.snapshots.length - kept,
    `bounded record: ${state.snapshots.length} kept from ${state.first.snapshots} of ${state.count.snapshots}`,
  );
  check(
    state.snapshots.every((s, i) =>
      Buffer.from(s, 'base64').equals(native.snapshots[state.first.snapshots + i]),
    ),
    "bounded record: the kept snapshots are not the native replay's last ones",
  );
  check(
    streamed.length === native.snapshots.length &&
      streamed.every((s, i) => Buffer.from(s, 'base64').equals(native.snapshots[i])),
    `bounded record: ${streamed.length} streamed snapshots, not the native replay's ${native.snapshots.length}`,
  );
  check(
    JSON.stringify(state.tones) === JSON.stringify(native.tones) &&
      JSON.stringify(state.commands) === JSON.stringify(native.commands),
    'bounded record: tones or commands differ',
  );
  await page.close();
  fs.rmSync(native.dir, { recursive: true, force: true });
}

// The page's Content-Security-Policy holds: an inline script and a fetch from another origin are
// refused and reported (the other cases' pages fail on any report of their own files). Eval
// cannot be tried from here: code the test injects runs outside the page's policy.
async function contentPolicy(browser, url) {
  const { page } = await replay(browser, url, [], CLOCK);
  const refused = await page.evaluate(
    async (elsewhere) => {
      const reports = [];
      addEventListener('securitypolicyviolation', (event) => reports.push(event.violatedDirective));
      let fetched = true;
      try {
        await fetch(elsewhere);
      } catch {
        fetched = false;
      }
      const script = document.createElement('script');
      script.textContent = 'window.injected = true;';
      document.body.appendChild(script);
      await new Promise((resolve) => setTimeout(resolve, 100));
      return { fetched, injected: window.injected === true, reports: reports.length };
    },
    url.replace('127.0.0.1', 'localhost'),
  );
  check(
    !refused.fetched && !refused.injected && refused.reports >= 2,
    `content policy: not enforced ${JSON.stringify(refused)}`,
  );
  await page.close();
}

// Before the program runs (its wasm refused here), the live page shows the program's first
// screen (the native replay's screen when it first waits), pixel for pixel, wherever the address
// leaves the tour at its first pause: no pause named, the title's (which the page itself writes
// there, so a reload starts so), one the path does not have. An address that names a later pause
// shows that pause's golden screen, or nothing where the build has none; the replay shows
// nothing until the program presents.
async function firstScreen(browser, url) {
  const native = nativeReplay('', CLOCK);
  const first = fs.readFileSync(native.final).subarray(7);
  const cwImage = path.join(native.dir, 'cw.bsv');
  execFileSync(path.join(demo, 'orvabsv'), [
    'compile',
    path.join(source, 'tests/golden/cw.txt'),
    cwImage,
  ]);
  const cw = fs.readFileSync(cwImage).subarray(7);
  const cases = [
    { name: 'the title', query: '', shown: first, image: native.final },
    // Browsers older than Uint8Array.fromBase64 decode the screen's parts with atob.
    {
      name: 'the title without fromBase64',
      query: '',
      shown: first,
      image: native.final,
      older: true,
    },
    { name: '#p=title', query: '#p=title', shown: first, image: native.final },
    { name: '#p=nosuch', query: '#p=nosuch', shown: first, image: native.final },
    { name: 'the replay', query: `?virtual&clock=${CLOCK}`, shown: Buffer.alloc(4000) },
    { name: '#p=cw', query: '#p=cw', shown: cw, image: cwImage },
    {
      name: '#p=cw without the posters',
      query: '#p=cw',
      shown: Buffer.alloc(4000),
      refused: /\/posters(\.[0-9a-f]+)?\.data$/,
    },
  ];
  for (const { name, query, shown, image, older, refused } of cases) {
    // A context of its own: no service worker of another case answers for the wasm.
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    if (older)
      await page.evaluateOnNewDocument(() => {
        delete Uint8Array.fromBase64;
      });
    // Room for the picture at one device pixel a PC pixel, as the native picture is drawn.
    await page.setViewport({ width: 1280, height: 1000 });
    await page.setRequestInterception(true);
    page.on('request', (request) =>
      /\/orvademo(\.[0-9a-f]+)?\.wasm$/.test(request.url()) ||
      (refused && refused.test(request.url()))
        ? request.abort()
        : request.continue(),
    );
    await page.goto(`${url}index.html${query}`);
    const stopped = await page
      .waitForFunction(
        () => /could not start/.test(document.getElementById('status').textContent),
        { timeout: 30000 },
      )
      .then(
        () => true,
        () => false,
      );
    check(stopped, `first screen, ${name}: the page did not say that it could not start`);
    // A poster comes with a file of its own, which may come after that.
    if (image) {
      await page
        .waitForFunction(
          () =>
            window.orvaplayer &&
            window.orvaplayer.shown &&
            /[^A]/.test(window.orvaplayer.shown().replace(/=+$/, '')),
          { timeout: 10000 },
        )
        .catch(() => {});
    }
    const bytes = await page.evaluate(() =>
      window.orvaplayer && window.orvaplayer.shown
        ? window.orvaplayer.shown()
        : (window.orvademo?.state().final ?? ''),
    );
    check(
      Buffer.from(bytes, 'base64').equals(shown),
      `first screen, ${name}: the screen shown is not the expected one`,
    );
    if (image) await compareCanvas(`first screen, ${name}`, page, image);
    if (shown === first) {
      // The first frame the page paints already shows it: the frame that showed it began no
      // later than the first paint.
      const [drawn, painted] = await page.evaluate(() => [
        performance.getEntriesByName('orvademo-first-screen')[0]?.startTime,
        performance.getEntriesByName('first-paint')[0]?.startTime,
      ]);
      check(
        drawn !== undefined && painted !== undefined && drawn <= painted,
        `first screen, ${name}: the page painted at ${painted} ms before the frame that showed it (${drawn} ms)`,
      );
    }
    await context.close();
  }
  fs.rmSync(native.dir, { recursive: true, force: true });
}

// Keyboard events as the page turns them into the PC's keys (null: left to the browser).
async function keyTable(browser, url) {
  const cases = [
    [{ key: 'a', code: 'KeyA' }, 'a'],
    [{ key: 'M', code: 'KeyM' }, 'M'],
    [{ key: '7', code: 'Digit7' }, '7'],
    [{ key: '/', code: 'Slash' }, '/'],
    [{ key: ' ', code: 'Space' }, ' '],
    [{ key: ',', code: 'Comma' }, ','],
    [{ key: 'Enter', code: 'Enter' }, 'ENTER'],
    [{ key: 'Escape', code: 'Escape' }, 'ESC'],
    [{ key: 'Backspace', code: 'Backspace' }, 'BKSP'],
    [{ key: 'Tab', code: 'Tab' }, null],
    [{ key: 'F1', code: 'F1' }, 'F1'],
    [{ key: 'F10', code: 'F10' }, 'F10'],
    [{ key: 'F12', code: 'F12' }, 'F12'],
    [{ key: 'F5', code: 'F5' }, null],
    [{ key: 'F11', code: 'F11' }, null],
    [{ key: 'ArrowUp', code: 'ArrowUp' }, 'UP'],
    [{ key: 'ArrowDown', code: 'ArrowDown' }, 'DOWN'],
    [{ key: 'ArrowLeft', code: 'ArrowLeft' }, 'LEFT'],
    [{ key: 'ArrowRight', code: 'ArrowRight' }, 'RIGHT'],
    [{ key: 'PageUp', code: 'PageUp' }, 'PGUP'],
    [{ key: 'PageDown', code: 'PageDown' }, 'PGDN'],
    [{ key: 'Home', code: 'Home' }, 'HOME'],
    [{ key: 'End', code: 'End' }, 'END'],
    [{ key: 'Insert', code: 'Insert' }, 'INS'],
    [{ key: 'Delete', code: 'Delete' }, 'DEL'],
    [{ key: 'n', code: 'KeyN', altKey: true }, 'ALT-N'],
    [{ key: 'ñ', code: 'KeyN', altKey: true }, 'ALT-N'],
    [{ key: '1', code: 'Digit1', altKey: true }, null],
    [{ key: 'w', code: 'KeyW', ctrlKey: true }, null],
    [{ key: 'r', code: 'KeyR', metaKey: true }, null],
    [{ key: 'Shift', code: 'ShiftLeft' }, null],
    [{ key: 'é', code: 'Digit2' }, null],
  ];
  const { page } = await replay(browser, url, [], CLOCK);
  const names = await page.evaluate(
    (events) => events.map((e) => window.orvademo.keyName(e)),
    cases.map((c) => c[0]),
  );
  cases.forEach(([event, want], i) => {
    check(names[i] === want, `keys: ${JSON.stringify(event)} gives ${names[i]}, not ${want}`);
  });
  await page.close();
}

// --- Live mode -----------------------------------------------------------------------------------

const readerText = (page) => page.evaluate(() => document.getElementById('text-lines').textContent);

// The screen text at each pause as the replay shows it, at two clocks of the same hour: rows that
// differ between them show the time and are left out of the comparison with the live page, whose
// clock starts at CLOCK and runs in real time.
const LATER = '1991-10-01T14:41:13';
async function replayTexts(browser, url, keys) {
  const texts = [];
  for (const clock of [CLOCK, LATER]) {
    const { page } = await replay(browser, url, [], clock);
    const at = [await readerText(page)];
    for (const key of keys) {
      await page.evaluate((k) => window.orvademo.type(k), key);
      await page.waitForFunction(() => window.orvademo.status() !== 'running');
      at.push(await readerText(page));
    }
    texts.push(at);
    await page.close();
  }
  return texts[0].map((text, i) => {
    const other = texts[1][i].split('\n');
    return text.split('\n').map((row, r) => (row === other[r] ? row : null));
  });
}

// PC keys as puppeteer presses them.
const PRESS = { ESC: ['Escape'], ENTER: ['Enter'], F1: ['F1'], UP: ['ArrowUp'], INS: ['Insert'] };

async function pressKey(page, key) {
  const alt = /^ALT-([A-Z])$/.exec(key);
  if (alt) {
    await page.keyboard.down('Alt');
    await page.keyboard.press(`Key${alt[1]}`);
    await page.keyboard.up('Alt');
  } else {
    await page.keyboard.press(...(PRESS[key] || [key]));
  }
}

async function liveCase(browser, url) {
  // The whole tour with real key events: each screen as the terminal's, the canvas changing at
  // the title, the help and the MUF chart's ESC, the speaker sounding at the alerts, the order
  // form in the print dialog, and the offer to start again at the end.
  const keys = whole;
  const expected = await replayTexts(browser, url, keys);
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (/Content.Security.Policy/i.test(message.text())) errors.push(message.text());
  });
  await page.goto(`${url}?clock=${CLOCK}`);
  await page.evaluate(() =>
    addEventListener('orvademo-print', (event) => {
      window.printed = event.detail;
    }),
  );
  const screenIs = (rows) =>
    page
      .waitForFunction(
        (want) => {
          const now = document.getElementById('text-lines').textContent.split('\n');
          return want.every((row, r) => row === null || row === now[r]);
        },
        { timeout: 30000, polling: 50 },
        rows,
      )
      .then(
        () => true,
        () => false,
      );
  const canvasChanges = [0, guidedStep('help_hint'), guidedStep('muf_chart') - 1];
  for (let i = 0; i < keys.length; ++i) {
    if (
      !check(
        await screenIs(expected[i]),
        `live: the screen before key ${i + 1} (${keys[i]}) is not the terminal's`,
      )
    )
      break;
    const before = checksum((await canvasPixels(page)).data);
    await pressKey(page, keys[i]);
    if (canvasChanges.includes(i)) {
      const changed = await page
        .waitForFunction(
          (shown) => {
            const canvas = document.getElementById('screen');
            const data = canvas.getContext('2d').getImageData(0, 0, 640, 400).data;
            let sum = 0;
            for (let k = 0; k < data.length; k += 97) sum = (sum * 31 + data[k]) >>> 0;
            return sum !== shown;
          },
          { timeout: 30000, polling: 50 },
          before,
        )
        .then(
          () => true,
          () => false,
        );
      check(changed, `live: the canvas did not change after ${keys[i]} at pause ${i + 1}`);
    }
  }
  const sounded = await page.evaluate(() =>
    Number(document.getElementById('sound').dataset.sounded || 0),
  );
  check(sounded > 0, 'live: the speaker never sounded');
  const ended = await page
    .waitForFunction(
      () =>
        /has ended/.test(document.getElementById('status').textContent) &&
        !document.getElementById('again').hidden,
      { timeout: 30000 },
    )
    .then(
      () => true,
      () => false,
    );
  check(ended, 'live: the page does not say the tour has ended');
  // The file as the print dialog gets it: without its CR and its DOS end-of-file mark (^Z).
  // eslint-disable-next-line no-control-regex
  const form = fs.readFileSync(path.join(demo, 'REGISTER.DOC'), 'latin1').replace(/[\r\x1a]/g, '');
  check(
    (await page.evaluate(() => window.printed)) === form,
    "live: the print dialog did not get the order form's text",
  );
  await page.keyboard.press('Enter');
  check(await screenIs(expected[0]), 'live: ENTER at the end does not start the tour again');
  const status = await page.evaluate(() => document.getElementById('status').textContent);
  check(/any key/i.test(status) && /ESC/.test(status), `live: status line "${status}"`);
  check(errors.length === 0, `live: page errors ${errors.join('; ')}`);
  await page.close();
}

// The 0-based place of a labelled pause of the guided path in the keys.
function guidedStep(label) {
  return GUIDED_PATH.findIndex(([, name]) => name === label);
}

function checksum(data) {
  let sum = 0;
  for (let k = 0; k < data.length; k += 97) sum = (sum * 31 + data[k]) >>> 0;
  return sum;
}

// The page's ?clock= takes exactly what the native --clock takes (the page may write a T for the
// blank), reading the whole value: on a clock the native replay refuses, the replay stops at once
// with the value shown cut to at most 40 characters, in the live page too, and nothing of it
// stretches the page. Each value as the address writes it.
const CLOCK_VALUES = [
  CLOCK,
  '1991-10-01%2014:30:00',
  '1991-10-01+14:30:00',
  '2000-02-29T23:59:59',
  '0001-01-01T00:00:00',
  '9999-12-31T23:59:59',
  '1991-10-01T14:30:00%00junk',
  '1991-10-01T14:30%00:00',
  '1991-10-01T14:30:00junk',
  '1991-10-01T14:30:0',
  '1991-02-29T00:00:00',
  '1991-10-01t14:30:00',
  '1991-10-01T14:30:00%0A',
  '%201991-10-01T14:30:00',
  '1991-10-01T24:00:00',
  '1991-10-01T-4:30:00',
  '0000-01-01T00:00:00',
  // Long values as long as the test's server takes in an address (16 KiB of headers).
  '1991-10-01TT14:30:00',
  'x'.repeat(8000),
  '%E2%80%A6'.repeat(30),
  '',
];

// Whether orvademo-replay takes the clock (given as the page reads it from its address).
function nativeTakesClock(text) {
  if (text.includes('\0')) return false; // no command line can hold it, nor take it
  const native =
    text.length === 19 && text[10] === 'T' ? `${text.slice(0, 10)} ${text.slice(11)}` : text;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orvademo-web-clock-'));
  const result = spawnSync(
    path.join(demo, 'orvademo-replay'),
    ['--keys', 'ESC', '--out', path.join(dir, 'out'), '--dir', demo, '--clock', native],
    { stdio: 'ignore' },
  );
  fs.rmSync(dir, { recursive: true, force: true });
  return result.status === 0;
}

const noSideScroll = () => document.documentElement.scrollWidth <= window.innerWidth;

// A clock the native replay refuses is ignored with one warning that shows at most 40 characters of
// it, and the tour runs on its default clock; one it takes is the tour's clock.
async function clockOption(browser, url) {
  const listen = (warnings) => async (page) => {
    page.on('console', (message) => {
      if (['warn', 'warning'].includes(message.type()) && /\?clock=/.test(message.text()))
        warnings.push(message.text());
    });
  };
  for (const value of CLOCK_VALUES) {
    const text = new URLSearchParams(`clock=${value}`).get('clock');
    // An empty ?clock is the replay's default clock.
    const taken = text === '' || nativeTakesClock(text);
    const warnings = [];
    const { page, state } = await replay(browser, url, [], value, '', listen(warnings));
    const name = `clock ${JSON.stringify(value.slice(0, 60))}`;
    check(
      state.status === 'waiting',
      `${name}: the page ${state.status} (${state.message.slice(0, 100)})`,
    );
    if (taken) {
      check(
        warnings.length === 0,
        `${name}: the native replay takes it, the page warns ${warnings[0]}`,
      );
    } else {
      check(
        warnings.length === 1,
        `${name}: the native replay refuses it, the page warns ${warnings.length} times`,
      );
      const shown = (warnings[0] || '').match(/\?clock=(.*) ignored:/s);
      check(
        shown && [...shown[1]].length <= 40,
        `${name}: warned as ${JSON.stringify((warnings[0] || '').slice(0, 200))}`,
      );
      check(await page.evaluate(noSideScroll), `${name}: the page scrolls sideways`);
    }
    await page.close();
  }
  // The live page goes on at its pause 1 too.
  for (const value of ['x'.repeat(8000), '1991-10-01T14:30:00%00junk']) {
    const page = await browser.newPage();
    const warnings = [];
    await listen(warnings)(page);
    await page.goto(`${url}?clock=${value}`);
    const running = await page
      .waitForFunction(() => /pause 1 of/.test(document.getElementById('status').textContent), {
        timeout: 30000,
      })
      .then(
        () => true,
        () => false,
      );
    const name = `live clock ${JSON.stringify(value.slice(0, 40))}`;
    check(running, `${name}: the tour did not start at its title`);
    check(warnings.length === 1, `${name}: warned ${warnings.length} times`);
    check(await page.evaluate(noSideScroll), `${name}: the page scrolls sideways`);
    await page.close();
  }
}

// Every option of the address is in one list (options.js): the README's table and the list of
// controls show exactly that list, and a value an option does not take is ignored with one
// warning, the tour going on.
async function optionsList(browser, url) {
  const optionsModule = path.join(source, 'src/platform/web/page/options.js');
  const { OPTIONS, optionSyntax } = await import(pathToFileURL(optionsModule));
  const options = Object.entries(OPTIONS);
  for (const [name, option] of options) {
    const missing = ['values', 'parse', 'absent', 'byDefault', 'doc'].filter(
      (key) => !(key in option),
    );
    check(missing.length === 0, `options: ?${name} has no ${missing.join(', ')}`);
  }
  // The README's table: a row an option, in the list's order.
  const cell = (text) => String(text).replaceAll('|', '\\|');
  const wanted = options.map(
    ([name, o]) => `| \`${cell(optionSyntax(name, o))}\` | ${cell(o.doc)} | ${cell(o.byDefault)} |`,
  );
  const readme = fs.readFileSync(path.join(source, 'README.md'), 'utf8').split('\n');
  const header = readme.indexOf('| Option | What it does | Without it |');
  const rows = [];
  for (let at = header + 2; header >= 0 && readme[at]?.startsWith('|'); at += 1)
    rows.push(readme[at]);
  check(header >= 0, "options: the README has no table of the address's options");
  for (const row of wanted) check(rows.includes(row), `options: the README's table lacks ${row}`);
  for (const row of rows) check(wanted.includes(row), `options: the README's table has ${row}`);
  check(
    rows.length !== wanted.length ||
      rows.some((row) => !wanted.includes(row)) ||
      rows.every((row, i) => row === wanted[i]),
    "options: the README's table is not in the list's order",
  );

  // The list of controls, opened with ?, shows the options meant for viewers.
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${url}index.html`);
  await page.waitForFunction(() => window.orvaplayer && window.orvaplayer.status(), {
    timeout: 60000,
  });
  await page.focus('#screen');
  await page.keyboard.type('?');
  const shown = await page.evaluate(() => ({
    open: !document.getElementById('help').hidden,
    terms: [...document.querySelectorAll('#help-options dt')].map((e) => e.textContent),
    descriptions: [...document.querySelectorAll('#help-options dd')].map((e) => e.textContent),
    chapterNumbers: [...document.querySelectorAll('#help .chapter-numbers')].map(
      (e) => e.textContent,
    ),
  }));
  check(shown.open, 'options: ? does not open the list of controls');
  // The chapters it names are the program's path's, however many it has.
  const chapters = new Set(GUIDED_PATH.map(([, , chapter]) => chapter)).size;
  check(
    shown.chapterNumbers.length > 0 &&
      shown.chapterNumbers.every((text) => text === `1–${chapters}`),
    `options: the list of controls names the chapters ${shown.chapterNumbers.join(', ')}, ` +
      `not 1–${chapters}`,
  );
  const forViewers = options.filter(([, o]) => o.shown !== false);
  check(
    JSON.stringify(shown.terms) ===
      JSON.stringify(forViewers.map(([name, o]) => optionSyntax(name, o))),
    `options: the list of controls names ${shown.terms.join(', ')}`,
  );
  check(
    JSON.stringify(shown.descriptions) ===
      JSON.stringify(forViewers.map(([, o]) => `${o.doc} (without it: ${o.byDefault})`)),
    `options: the list of controls describes them as ${shown.descriptions.join('; ')}`,
  );
  await page.close();

  // Values no option takes, and a name the page has none of: a warning each, and the tour runs.
  const bad = { auto: 'x', kiosk: '0x10', aspect: '5:4', scale: 'big', clock: 'junk', nosuch: '' };
  const query = Object.entries(bad)
    .map(([name, value]) => (value ? `${name}=${value}` : name))
    .join('&');
  const warned = await browser.newPage();
  const warnings = [];
  warned.on('pageerror', (error) => errors.push(error.message));
  warned.on('console', (message) => {
    if (['warn', 'warning'].includes(message.type())) warnings.push(message.text());
  });
  await warned.goto(`${url}index.html?${query}`);
  const running = await warned
    .waitForFunction(() => /pause 1 of/.test(document.getElementById('status').textContent), {
      timeout: 30000,
    })
    .then(
      () => true,
      () => false,
    );
  check(running, `options: with ?${query} the tour did not start at its title`);
  for (const name of Object.keys(bad)) {
    const about = warnings.filter((text) => text.includes(`?${name}`));
    check(about.length === 1, `options: ?${name} warned ${about.length} times`);
  }
  check(warnings.length === Object.keys(bad).length, `options: warned ${warnings.join(' / ')}`);
  check(errors.length === 0, `options: the page threw ${errors.join(' / ')}`);
  await warned.close();
}

// The words and keys the page shows come from the viewer's status and path alone: a stand is the
// status's, the chapter list's keys follow the path's chapters, the place its pauses; a wait
// that takes no key of its own has no strip. (The modules, run in Node on statuses made here,
// with facts the tour does not have, so that a number or flag the page assumed would show.)
async function pageWords() {
  const page = path.join(source, 'src/platform/web/page');
  const words = await import(pathToFileURL(path.join(page, 'status_words.js')));
  const { stripKeys } = await import(pathToFileURL(path.join(page, 'pause_keys.js')));
  const plain = [
    { key: '', does: 'goes on', endsTour: false },
    { key: 'ESC', does: 'ends', endsTour: true },
  ];
  const closing = [
    { key: 'ENTER', does: 'goes on', endsTour: false },
    { key: 'ESC', does: 'ends', endsTour: true },
  ];
  const status = (more) => ({
    pause: 3,
    pauses: 80,
    chapter: 2,
    title: 'Somewhere',
    label: 'x',
    pathKey: 'b',
    keys: plain,
    endsAuto: false,
    waiting: true,
    waitsBefore: 2,
    kiosk: false,
    muted: false,
    soundDevice: true,
    auto: false,
    autoPaused: false,
    autoDelayMs: 4000,
    resumesInMs: null,
    chapterListOpen: false,
    nothingBefore: false,
    ...more,
  });
  const cases = [
    {
      name: 'a plain wait',
      status: status({}),
      line: '2 Somewhere · pause 3 of 80 · Any key or a tap goes on · ESC ends',
      strip: [],
    },
    {
      name: 'a plain wait at a stand',
      status: status({ kiosk: true }),
      line: '2 Somewhere · pause 3 of 80 · Any key or a tap goes on · ESC pauses',
      strip: [],
    },
    {
      name: 'the closing',
      status: status({ keys: closing, pathKey: 'ENTER' }),
      line: '2 Somewhere · pause 3 of 80 · ENTER or a tap goes on · ESC ends',
      strip: ['ENTER', 'ESC'],
    },
    {
      name: 'the closing at a stand',
      status: status({ keys: closing, pathKey: 'ENTER', kiosk: true, endsAuto: true }),
      line: '2 Somewhere · pause 3 of 80 · Any key or a tap pauses',
      strip: ['ENTER'],
    },
    {
      name: "a window's own key",
      status: status({
        pathKey: 'M',
        keys: [
          { key: 'M', does: 'shows the chart', endsTour: false },
          { key: '', does: 'goes on', endsTour: false },
        ],
      }),
      line: '2 Somewhere · pause 3 of 80 · M or a tap shows the chart · any key goes on',
      strip: ['M', 'ENTER'],
    },
    {
      name: 'off the path, auto play on',
      status: status({ pause: 0, auto: true }),
      line: '2 Somewhere · off the path · auto play every 4 s · Any key or a tap goes on · ESC ends',
      strip: [],
    },
    {
      name: 'the chapter list of a path of five chapters',
      status: status({ chapterListOpen: true, waiting: false }),
      line: '2 Somewhere · pause 3 of 80 · 1..5 or the arrows and ENTER choose · ESC closes',
      strip: ['1', '2', '3', '4', '5', 'UP', 'DOWN', 'ENTER', 'ESC'],
    },
    // Used by touch, no key pressed yet: a tap and Next, and the keys of the strip alone.
    {
      name: 'a plain wait, by touch',
      status: status({}),
      touch: true,
      line: '2 Somewhere · pause 3 of 80 · A tap or Next goes on',
      strip: [],
    },
    {
      name: 'the closing, by touch',
      status: status({ keys: closing, pathKey: 'ENTER' }),
      touch: true,
      line: '2 Somewhere · pause 3 of 80 · A tap or Next goes on · ESC ends',
      strip: ['ENTER', 'ESC'],
    },
    {
      name: 'the closing at a stand, by touch',
      status: status({ keys: closing, pathKey: 'ENTER', kiosk: true, endsAuto: true }),
      touch: true,
      line: '2 Somewhere · pause 3 of 80 · A tap pauses',
      strip: ['ENTER'],
    },
    {
      name: "a window's own key, by touch",
      status: status({
        pathKey: 'M',
        keys: [
          { key: 'M', does: 'shows the chart', endsTour: false },
          { key: '', does: 'goes on', endsTour: false },
        ],
      }),
      touch: true,
      line: '2 Somewhere · pause 3 of 80 · A tap or Next shows the chart · ENTER goes on',
      strip: ['M', 'ENTER'],
    },
    {
      name: 'the chapter list, by touch',
      status: status({ chapterListOpen: true, waiting: false }),
      touch: true,
      line: '2 Somewhere · pause 3 of 80 · A tap on a chapter chooses it',
      strip: ['1', '2', '3', '4', '5', 'UP', 'DOWN', 'ENTER', 'ESC'],
    },
  ];
  for (const { name, status: s, touch = false, line, strip } of cases) {
    const shown = words.statusLine(s, 5, touch);
    check(shown === line, `words: ${name}: the status line reads "${shown}", not "${line}"`);
    const keys = stripKeys(s, 5);
    check(
      JSON.stringify(keys) === JSON.stringify(strip),
      `words: ${name}: the strip is ${JSON.stringify(keys)}, not ${JSON.stringify(strip)}`,
    );
  }
  const spoken = words.spokenPlace(status({}));
  check(
    spoken === 'Chapter 2, Somewhere: pause 3 of 80',
    `words: a screen reader hears "${spoken}"`,
  );
}

// --- Run -----------------------------------------------------------------------------------------

// Every function on the stack at a wait of the replays must be one Asyncify rewrites.
async function replayCases(browser, url, cases) {
  for (const testCase of cases) await replayCase(browser, url, testCase);
  check(waitingFunctions.size > 0, 'no wait stacks: is the page built with function names?');
  const missing = [...waitingFunctions].filter((name) => !rewritten.has(name));
  check(
    missing.length === 0,
    `functions on the stack at a wait that Asyncify does not rewrite ` +
      `(run scripts/make-asyncify-list.sh): ${missing.join(', ')}`,
  );
}

const wholeTour = (testCase) => testCase.name.startsWith('whole tour');
const GROUPS = {
  whole_tours: (browser, url) => replayCases(browser, url, CASES.filter(wholeTour)),
  replays: (browser, url) =>
    replayCases(
      browser,
      url,
      CASES.filter((c) => !wholeTour(c)),
    ),
  canvas: canvasAtEveryPause,
  missing_file: async (browser) => {
    await missingFileCase(browser, 'CLUSTER.BSV');
    await missingFileCase(browser, 'logbook.ex');
  },
  type_contract: async (browser, url) => {
    await typeContract(browser, url);
    await keyTable(browser, url);
  },
  bounded_record: boundedRecord,
  content_policy: contentPolicy,
  first_screen: firstScreen,
  live: liveCase,
  clock_option: clockOption,
  options_list: optionsList,
  page_words: pageWords,
};
await runGroups({ name: 'page test', site, source, groups: GROUPS, group, failures });
console.log(`page test: ${group || 'every group'} agrees`);
