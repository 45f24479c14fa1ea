// The page kept for visits without the network, rebuilt, served from a subfolder and opened as
// one file from disk, in headless Chromium.
// usage: node offline_test.mjs SITE REBUILT_SITE KEYS
// SITE is the page as built, REBUILT_SITE the same page built with one data byte changed.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve, launch, replay } from './harness.mjs';

const [site, rebuiltSite, keys] = process.argv.slice(2);
const CLOCK = '1991-10-01T14:30:00';
const SUBFOLDER = '/some/sub/path/';
const failures = [];
function check(condition, message) {
  if (!condition) failures.push(message);
  return condition;
}

const filesOf = (folder) => new Set(fs.readdirSync(folder));
const fileOf = (url) => decodeURIComponent(new URL(url).pathname.split('/').pop());

// Loads the page (replay mode, to its first wait; `options` more of the address's) and notes
// every file it asked for, where the answer came from, and the language the page took.
async function visit(page, url, options = '') {
  const asked = [];
  const note = (response) =>
    asked.push({
      file: fileOf(response.url()),
      status: response.status(),
      kept: response.fromServiceWorker(),
    });
  page.on('response', note);
  try {
    await page.goto(`${url}index.html?virtual&clock=${CLOCK}${options}`);
  } catch (failure) {
    page.off('response', note);
    return { asked, state: { status: `not loaded (${failure.message})` }, painted: false };
  }
  await page.waitForFunction(
    () => window.orvademo && window.orvademo.state().status !== 'running',
    { timeout: 60000 },
  );
  const state = await page.evaluate(() => window.orvademo.state());
  // Painted: the canvas holds more than one colour.
  const painted = await page.$eval('#screen', (canvas) => {
    const pixels = new Uint32Array(
      canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data.buffer,
    );
    return pixels.some((pixel) => pixel !== pixels[0]);
  });
  const language = await page.evaluate(() => document.documentElement.lang);
  page.off('response', note);
  return { asked, state, painted, language };
}

// A language's catalogue, which the service worker keeps only once a page has used it.
const isCatalogue = (name) => /^lang-.*\.json$/.test(name);

// Waits until the service worker is active and has kept every file it lists, and (for a few
// seconds at most) the files named `wanted` it keeps once used; the kept files' addresses.
async function kept(page, wanted = []) {
  return page.evaluate(async (wanted) => {
    const registration = await navigator.serviceWorker.ready;
    for (let i = 0; i < 200 && !registration.active; ++i)
      await new Promise((r) => setTimeout(r, 50));
    const keptNow = async () => {
      const names = await caches.keys();
      const cache = await caches.open(names.find((name) => name.startsWith('orvademo-')));
      return (await cache.keys()).map((request) => request.url);
    };
    let urls = await keptNow();
    for (let i = 0; i < 100; ++i) {
      if (wanted.every((name) => urls.some((url) => url.endsWith(`/${name}`)))) break;
      await new Promise((r) => setTimeout(r, 50));
      urls = await keptNow();
    }
    return urls;
  }, wanted);
}

// Served from a subfolder: loads, is kept, reloads with the network off and paints the same first
// screen; after a rebuild the next online visit takes only the new build's files. The first visit
// is in German, before the service worker answers for the page, the next in French, through it:
// each language's catalogue is kept then, and no other's.
async function offlineAndRebuilt(browser) {
  const served = await servedUnder(SUBFOLDER);
  const { url, root, folder } = served;
  let { server } = served;
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (/Content.Security.Policy|not kept/i.test(message.text())) errors.push(message.text());
  });

  const first = await visit(page, url, '&lang=de');
  check(first.language === 'de', `subfolder: the page took ${first.language}, not de`);
  check(first.state.status === 'waiting', `subfolder: the page stopped with ${first.state.status}`);
  check(
    first.asked.every((answer) => answer.status === 200),
    `subfolder: not found: ${first.asked.filter((a) => a.status !== 200).map((a) => a.file)}`,
  );
  const built = [...filesOf(site)].filter(
    (name) => name !== 'orvademo.html' && name !== 'service-worker.js',
  );
  const catalogueOf = (code) => built.find((name) => name.startsWith(`lang-${code}.`));
  check(
    first.asked.some((answer) => answer.file === catalogueOf('de')),
    'subfolder: the German catalogue was not loaded',
  );
  const keptAtFirst = (await kept(page, [catalogueOf('de')])).map(fileOf);
  check(
    keptAtFirst.includes(catalogueOf('de')),
    "offline: the catalogue of the first visit's language is not kept",
  );
  const french = await visit(page, url, '&lang=fr');
  check(french.language === 'fr', `subfolder: the page took ${french.language}, not fr`);
  const keptFiles = (await kept(page, [catalogueOf('de'), catalogueOf('fr')])).map(fileOf);
  for (const name of built) {
    if (isCatalogue(name) && name !== catalogueOf('de') && name !== catalogueOf('fr')) {
      check(!keptFiles.includes(name), `offline: ${name} is kept, its language never used`);
    } else {
      check(keptFiles.includes(name === 'index.html' ? '' : name), `offline: ${name} is not kept`);
    }
  }
  const session = await page.createCDPSession();
  const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
  check(
    installabilityErrors.length === 0,
    `install: ${installabilityErrors.map((e) => e.errorId).join(', ')}`,
  );

  // The network off: the server gone and the browser offline.
  server.closeAll();
  await server.close();
  await page.setOfflineMode(true);
  const offline = await visit(page, url, '&lang=de');
  check(
    offline.state.status === 'waiting',
    `offline: the page stopped with ${offline.state.status}`,
  );
  check(offline.language === 'de', `offline: the page took ${offline.language}, not de`);
  // (The canvases may differ by the title's blinking cells: the screens are compared.)
  check(
    offline.state.final === first.state.final,
    'offline: the first screen differs from the online one',
  );
  check(offline.painted, 'offline: nothing painted on the canvas');
  check(
    offline.asked.every((answer) => answer.kept),
    `offline: not from the kept copy: ${offline.asked.filter((a) => !a.kept).map((a) => a.file)}`,
  );
  await page.setOfflineMode(false);

  // The rebuilt page in the old one's place: the next online visit asks only for its files.
  fs.rmSync(folder, { recursive: true });
  fs.cpSync(rebuiltSite, folder, { recursive: true });
  server = await serve(root, server.port);
  const before = filesOf(site),
    after = filesOf(rebuiltSite);
  const changed = [...after].filter((name) => !before.has(name));
  check(
    changed.some((name) => name.endsWith('.data')),
    'rebuilt: the data file kept its name',
  );
  const rebuilt = await visit(page, url);
  check(
    rebuilt.state.status === 'waiting',
    `rebuilt: the page stopped with ${rebuilt.state.status}`,
  );
  const stale = rebuilt.asked.filter((answer) => answer.file && !after.has(answer.file));
  check(stale.length === 0, `rebuilt: old files served: ${stale.map((a) => a.file)}`);
  check(
    rebuilt.asked.some((answer) => changed.includes(answer.file) && answer.file.endsWith('.data')),
    'rebuilt: the new data file was not loaded',
  );
  check(errors.length === 0, `subfolder: page errors ${errors.join('; ')}`);
  await page.close();
  server.closeAll();
  await server.close();
  fs.rmSync(root, { recursive: true, force: true });
}

// A copy of the page in SUBFOLDER of a fresh server's root; resolves to { url, server, root }.
async function servedUnder(subfolder, port = 0) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'orvademo-served-'));
  const folder = path.join(root, ...subfolder.split('/').filter(Boolean));
  fs.mkdirSync(folder, { recursive: true });
  fs.cpSync(site, folder, { recursive: true });
  const server = await serve(root, port);
  return { url: `${server.url.replace(/\/$/, '')}${subfolder}`, server, root, folder };
}

// The replay in the one-file page, opened from disk; no request leaves the file.
async function oneFileReplay(browser, script) {
  const page = await browser.newPage();
  const errors = [];
  const requests = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (/Content.Security.Policy/i.test(message.text())) errors.push(message.text());
  });
  page.on('request', (request) => {
    if (!/^(file|data|blob):/.test(request.url())) requests.push(request.url());
  });
  await page.goto(`file://${path.resolve(site, 'orvademo.html')}?virtual&clock=${CLOCK}`);
  const stopped = () => window.orvademo && window.orvademo.state().status !== 'running';
  await page.waitForFunction(stopped, { timeout: 60000 });
  await page.evaluate((keys) => window.orvademo.type(keys), script);
  await page.waitForFunction(stopped, { timeout: 60000 });
  const state = await page.evaluate(() => window.orvademo.state());
  check(errors.length === 0, `one file: page errors ${errors.join('; ')}`);
  check(requests.length === 0, `one file: it asked for ${requests.join(', ')}`);
  await page.close();
  return state;
}

// The one-file page live from disk: its speaker's worklet loads and sounds at the first alert.
async function oneFileSounds(browser) {
  const page = await browser.newPage();
  const warnings = [];
  page.on('console', (message) => warnings.push(message.text()));
  page.on('pageerror', (error) => warnings.push(error.message));
  await page.goto(`file://${path.resolve(site, 'orvademo.html')}#p=spot_alert`);
  const reached = await page
    .waitForFunction(
      () =>
        window.orvaplayer &&
        window.orvaplayer.status() &&
        window.orvaplayer.status().label === 'spot_alert',
      { timeout: 30000 },
    )
    .then(
      () => true,
      () => false,
    );
  if (check(reached, 'one file: #p=spot_alert did not reach its pause')) {
    await page.keyboard.press('1');
    const sounded = await page
      .waitForFunction(() => Number(document.getElementById('sound').dataset.sounded || 0) > 0, {
        timeout: 15000,
      })
      .then(
        () => true,
        () => false,
      );
    check(
      sounded,
      `one file: the speaker never sounded at the spot alert (${warnings.join('; ')})`,
    );
  }
  await page.close();
}

// The same replays served at the root, served under a subfolder and from the one file: the same
// screens, tones and commands (the served page's own against the native replay: page_test.mjs).
async function sameReplays(browser) {
  const atRoot = await serve(site);
  const under = await servedUnder(SUBFOLDER);
  const whole = keys.split(',');
  for (const [name, script] of [
    ['whole tour', keys],
    ['keys run out', whole.slice(0, 20).join(',')],
    ['ESC at pause 30', [...whole.slice(0, 29), 'ESC'].join(',')],
  ]) {
    const served = await replay(browser, atRoot.url, script, CLOCK);
    const sub = await replay(browser, under.url, script, CLOCK);
    check(sub.errors.length === 0, `subfolder, ${name}: page errors ${sub.errors.join('; ')}`);
    check(
      JSON.stringify(sub.state) === JSON.stringify(served.state),
      `subfolder, ${name}: the replay differs from the page's at the root`,
    );
    const file = await oneFileReplay(browser, script);
    check(
      JSON.stringify(file) === JSON.stringify(served.state),
      `one file, ${name}: the replay differs from the served page's ` +
        `(${file.status}, ${file.snapshots.length} snapshots)`,
    );
    await served.page.close();
    await sub.page.close();
  }
  await atRoot.close();
  await under.server.close();
  fs.rmSync(under.root, { recursive: true, force: true });
}

const browser = await launch();
try {
  await offlineAndRebuilt(browser);
  await sameReplays(browser);
  await oneFileSounds(browser);
} finally {
  await browser.close();
}
if (failures.length) {
  for (const failure of failures) console.log(`FAILED: ${failure}`);
  process.exit(1);
}
console.log('offline_test: the kept, rebuilt, subfolder and one-file pages passed');
