// The web page's figures in headless Chromium: page weight, time from navigation to the frame that
// shows the first screen (against a trivial canvas page loaded the same way, in turns), for the
// plain address, for a reload (the page has written #p=title into its address by then) and for a
// reload offline from the service worker's copy, the time
// to paint the pause an address #p=<label> names, the memory of a stand's loops on the virtual
// clock, and the page's CPU at an idle pause. A benchmark, not a test: it prints the figures
// beside their goals and fails nothing.
// usage: node web_page_bench.mjs SITE_DIR [IDLE_SECONDS [STAND_LOOPS]]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve, launch } from './harness.mjs';

const [site, idleArgument, loopsArgument] = process.argv.slice(2);
const idleSeconds = Number(idleArgument || 10);
const standLoops = Number(loopsArgument || 1000);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The trivial page: one canvas filled once, its frame marked as the page's first screen is.
const trivial = fs.mkdtempSync(path.join(os.tmpdir(), 'orvademo-trivial-'));
fs.writeFileSync(path.join(trivial, 'index.html'), '<!DOCTYPE html><meta charset="utf-8"><title>canvas</title>' +
  '<canvas id="c" width="640" height="400"></canvas><script src="paint.js"></script>');
fs.writeFileSync(path.join(trivial, 'paint.js'), "const c = document.getElementById('c').getContext('2d');" +
  "c.fillRect(0, 0, 640, 400); requestAnimationFrame(() => performance.mark('orvademo-first-screen'));");

// What one visit in one language downloads: the served page's files (the one-file page is a copy
// of them all for opening from disk) but the languages' catalogues, which its service worker keeps
// only once used, and the largest of those.
const sizeOf = (name) => fs.statSync(path.join(site, name)).size;
const served = fs.readdirSync(site)
  .filter((name) => fs.statSync(path.join(site, name)).isFile() && name !== 'orvademo.html');
const isCatalogue = (name) => /^lang-.*\.json$/.test(name);
const catalogues = served.filter(isCatalogue).sort((a, b) => sizeOf(b) - sizeOf(a));
const files = served.filter((name) => !isCatalogue(name)).concat(catalogues.slice(0, 1));
const weight = files.reduce((sum, name) => sum + sizeOf(name), 0);
console.log(`page weight (one visit in one language: the page's files and its largest catalogue): ` +
            `${(weight / 1024).toFixed(1)} KiB, ${weight} bytes, in ${files.length} files (goal at most 600 KB; ` +
            `all ${served.length} served files ${(served.reduce((sum, name) => sum + sizeOf(name), 0) / 1024).toFixed(1)} KiB): ` +
            `${files.map((n) => `${n} ${sizeOf(n)}`).join(', ')}`);

// Jiffies of CPU used by the browser's processes (all of them: renderer, GPU, browser).
function browserTicks(pid) {
  let total = 0;
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = Number(fields[1]);
      const group = Number(fields[2]);
      if (Number(entry) === pid || parent === pid || group === pid) {
        total += Number(fields[11]) + Number(fields[12]);
      }
    } catch {
      // the process ended meanwhile
    }
  }
  return total;
}

const markedAt = (page) => page.evaluate(() => performance.getEntriesByName('orvademo-first-screen')[0].startTime);
const marked = (page) => page.waitForFunction(() => performance.getEntriesByName('orvademo-first-screen').length > 0);

// Reloads of a page, from navigation to the frame that shows the first screen; `ready` waits
// for what must be there before the first (the page's own address at the title).
async function reloadPaints(page, runs, ready = async () => {}) {
  await ready();
  const paints = [];
  for (let run = 0; run < runs; ++run) {
    await page.reload({ waitUntil: 'load' });
    await marked(page);
    paints.push(await markedAt(page));
  }
  return paints;
}

// The trivial page again, kept by a service worker of the same kind as the page's (the page from
// the network when it can be had, else the kept copy; its files from the kept copy), for the
// offline figure.
const keptTrivial = fs.mkdtempSync(path.join(os.tmpdir(), 'orvademo-trivial-kept-'));
fs.copyFileSync(path.join(trivial, 'paint.js'), path.join(keptTrivial, 'paint.js'));
fs.writeFileSync(path.join(keptTrivial, 'index.html'), fs.readFileSync(path.join(trivial, 'index.html'), 'utf8')
  .replace('</script>', "</script><script>navigator.serviceWorker.register('sw.js');</script>"));
fs.writeFileSync(path.join(keptTrivial, 'sw.js'), `
self.addEventListener('install', (event) => event.waitUntil(caches.open('kept').then((cache) => cache.addAll(['./', 'paint.js']))));
self.addEventListener('fetch', (event) => {
  if (event.request.mode === 'navigate') {
    event.respondWith(fetch(event.request.url, { cache: 'no-cache' }).catch(() => caches.match('./', { cacheName: 'kept' })));
    return;
  }
  event.respondWith(caches.match(event.request, { cacheName: 'kept' }).then((kept) => kept || fetch(event.request)));
});`);

// A page kept by its service worker after one visit, its server gone and the browser offline.
async function offlinePage(browser, folder, ready = async () => {}) {
  const own = await serve(folder);
  const page = await browser.newPage();
  await page.goto(own.url, { waitUntil: 'load' });
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    while (!registration.active) await new Promise((resolve) => setTimeout(resolve, 50));
  });
  await ready(page);
  own.closeAll();
  await own.close();
  await page.setOfflineMode(true);
  return page;
}

// Reloads offline, in turns with the kept trivial page's, from navigation to the frame that shows
// the first screen.
async function offlinePaints(browser) {
  const page = await offlinePage(browser, site, (kept) => kept.waitForFunction(() => location.hash === '#p=title'));
  const trivialPage = await offlinePage(browser, keptTrivial);
  const paints = [], trivialPaints = [];
  for (let run = 0; run < 15; ++run) {
    await page.bringToFront();
    paints.push(...await reloadPaints(page, 1));
    await trivialPage.bringToFront();
    trivialPaints.push(...await reloadPaints(trivialPage, 1));
  }
  console.log(`first screen painted offline (reload at #p=title from the service worker's copy): median ` +
              `${median(paints).toFixed(1)} ms, the trivial page kept the same way ${median(trivialPaints).toFixed(1)} ms: ` +
              `${(median(paints) / median(trivialPaints)).toFixed(2)} x (goal at most 1.5 x; runs ` +
              `${paints.map((p) => p.toFixed(0)).join(', ')} ms)`);
  await page.close();
  await trivialPage.close();
}

const server = await serve(site);
const trivialServer = await serve(trivial);
const browser = await launch();
try {
  const firstPaint = async (url) => {
    const page = await browser.newPage();
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => performance.getEntriesByName('orvademo-first-screen').length > 0);
    const at = await page.evaluate(() => performance.getEntriesByName('orvademo-first-screen')[0].startTime);
    await page.close();
    return at;
  };
  // Fifteen turns each: a loaded machine's noise is a few ms either way.
  const paints = [], trivialPaints = [];
  for (let run = 0; run < 15; ++run) {
    paints.push(await firstPaint(server.url));
    trivialPaints.push(await firstPaint(trivialServer.url));
  }
  console.log(`first screen painted at the plain address: median ${median(paints).toFixed(1)} ms after navigation, ` +
              `a trivial canvas page ${median(trivialPaints).toFixed(1)} ms: ${(median(paints) / median(trivialPaints)).toFixed(2)} x ` +
              `(goal at most 1.5 x; runs ${paints.map((p) => p.toFixed(0)).join(', ')} ms)`);
  // Reloads: by then the page has written the title's address, #p=title.
  {
    const page = await browser.newPage();
    await page.goto(server.url, { waitUntil: 'load' });
    await page.waitForFunction(() => location.hash === '#p=title');
    const trivialPage = await browser.newPage();
    await trivialPage.goto(trivialServer.url, { waitUntil: 'load' });
    // A page in the background draws no frames: each is brought to the front for its turn.
    const reloads = [], trivialReloads = [];
    for (let run = 0; run < 15; ++run) {
      await page.bringToFront();
      reloads.push(...await reloadPaints(page, 1));
      await trivialPage.bringToFront();
      trivialReloads.push(...await reloadPaints(trivialPage, 1));
    }
    const trivialReload = median(trivialReloads);
    console.log(`first screen painted on a reload at #p=title: median ${median(reloads).toFixed(1)} ms, a trivial ` +
                `canvas page's reload ${trivialReload.toFixed(1)} ms: ${(median(reloads) / trivialReload).toFixed(2)} x ` +
                `(goal at most 1.5 x; runs ${reloads.map((p) => p.toFixed(0)).join(', ')} ms)`);
    await page.close();
    await trivialPage.close();
  }
  await offlinePaints(browser);

  // An address that names a pause: from navigation to the frame that shows that pause's screen.
  {
    const probe = await browser.newPage();
    await probe.goto(`${server.url}index.html?virtual-time`);
    await probe.waitForFunction(() => window.orvaplayer && window.orvaplayer.path());
    const { chapters, steps } = await probe.evaluate(() => window.orvaplayer.path());
    await probe.close();
    const times = [];
    for (const chapter of chapters) {
      const label = steps[chapter.first - 1].label;
      const page = await browser.newPage();
      await page.goto(`${server.url}index.html#p=${label}`);
      await page.waitForFunction((want) => window.orvaplayer && window.orvaplayer.status() &&
                                   window.orvaplayer.status().pause === want &&
                                   performance.getEntriesByName('orvademo-first-screen').length > 0,
                                 { polling: 'raf' }, chapter.first);
      times.push(await page.evaluate(() => performance.now()));
      await page.close();
    }
    console.log(`#p=<label> of each chapter painted: median ${median(times).toFixed(0)} ms after navigation ` +
                `(goal under 500 ms; ${times.map((t) => t.toFixed(0)).join(', ')} ms)`);
  }

  // A stand on the virtual clock: the wasm memory and the script's heap after a few loops and
  // after many.
  {
    const page = await browser.newPage();
    await page.goto(`${server.url}index.html?kiosk&auto=0.5&virtual-time&mute`);
    // Asked from here every second: one wait in the page for minutes would outlast the
    // protocol's time limit for a call.
    const memory = async (loops) => {
      while (!(await page.evaluate((n) => window.orvaplayer && window.orvaplayer.starts() > n, loops))) {
        await new Promise((resolve) => setTimeout(resolve, 1000));
      }
      const session = await page.target().createCDPSession();
      await session.send('HeapProfiler.collectGarbage');
      await session.detach();
      return page.evaluate(() => ({ heap: performance.memory.usedJSHeapSize, wasm: window.orvaplayer.wasmBytes() }));
    };
    const started = Date.now();
    const early = await memory(3);
    const late = await memory(standLoops);
    console.log(`a stand's ${standLoops} loops on the virtual clock (${((Date.now() - started) / 1000).toFixed(0)} s): ` +
                `wasm memory ${early.wasm} -> ${late.wasm} bytes, script heap ${(early.heap / 1024).toFixed(0)} -> ` +
                `${(late.heap / 1024).toFixed(0)} KiB (goal: flat)`);
    await page.close();
  }

  // Idle at a key wait: at the notice nothing blinks, no tone sounds and no key comes; at the
  // title two cells blink, so only the blink's timer runs.
  const page = await browser.newPage();
  await page.goto(server.url, { waitUntil: 'load' });
  const session = await page.target().createCDPSession();
  await session.send('Performance.enable');
  const metric = async (name) =>
    (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
  const pid = browser.process().pid;
  const idle = async (where) => {
    await new Promise((resolve) => setTimeout(resolve, 2000));
    const [task0, ticks0, start] = [await metric('TaskDuration'), browserTicks(pid), Date.now()];
    await new Promise((resolve) => setTimeout(resolve, idleSeconds * 1000));
    const [task1, ticks1, end] = [await metric('TaskDuration'), browserTicks(pid), Date.now()];
    const seconds = (end - start) / 1000;
    console.log(`idle for ${seconds.toFixed(1)} s ${where}: the page's main thread ` +
                `${((100 * (task1 - task0)) / seconds).toFixed(3)} % of a core (goal under 1 %); ` +
                `all of Chromium's processes ${((ticks1 - ticks0) / seconds).toFixed(2)} %`);
  };
  await page.waitForFunction(() => /any key/i.test(document.getElementById('status').textContent));
  await idle('at the title (two cells blink)');
  const shown = await page.evaluate(() => document.getElementById('reader').textContent);
  await page.keyboard.press('a');
  await page.waitForFunction((before) => document.getElementById('reader').textContent !== before,
                             {}, shown);
  await idle('at the notice (nothing blinks)');
} finally {
  await browser.close();
  await server.close();
  await trivialServer.close();
  fs.rmSync(trivial, { recursive: true, force: true });
  fs.rmSync(keptTrivial, { recursive: true, force: true });
}
