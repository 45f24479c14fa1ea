// The web page's figures in headless Chromium: page weight, time from navigation to the frame that
// shows the first screen, and the page's CPU at an idle pause. A benchmark, not a test: it prints
// the figures beside their goals and fails nothing.
// usage: node web_page_bench.mjs SITE_DIR [IDLE_SECONDS]
import fs from 'node:fs';
import path from 'node:path';
import { serve, launch } from './harness.mjs';

const [site, idleArgument] = process.argv.slice(2);
const idleSeconds = Number(idleArgument || 10);

// The served page's files; the one-file page is a copy of them all for opening from disk.
const files = fs.readdirSync(site)
  .filter((name) => fs.statSync(path.join(site, name)).isFile() && name !== 'orvademo.html');
const weight = files.reduce((sum, name) => sum + fs.statSync(path.join(site, name)).size, 0);
console.log(`page weight: ${(weight / 1024).toFixed(1)} KiB in ${files.length} files ` +
            `(goal at most 600 KB): ${files.map((n) => `${n} ${fs.statSync(path.join(site, n)).size}`).join(', ')}`);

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

const firstScreen = async (page) => {
  await page.waitForFunction(() => performance.getEntriesByName('orvademo-first-screen').length > 0);
  return page.evaluate(() => performance.getEntriesByName('orvademo-first-screen')[0].startTime);
};

// After one visit the service worker has kept the page: reloads with the server gone and the
// browser offline.
async function offlinePaints(browser) {
  const own = await serve(site);
  const page = await browser.newPage();
  await page.goto(own.url, { waitUntil: 'load' });
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    while (!registration.active) await new Promise((resolve) => setTimeout(resolve, 50));
  });
  own.closeAll();
  await own.close();
  await page.setOfflineMode(true);
  const paints = [];
  for (let run = 0; run < 5; ++run) {
    await page.reload({ waitUntil: 'load' });
    paints.push(await firstScreen(page));
  }
  paints.sort((a, b) => a - b);
  console.log(`first screen painted offline (reload from the service worker's copy): median ` +
              `${paints[2].toFixed(1)} ms (runs ${paints.map((p) => p.toFixed(0)).join(', ')} ms; ` +
              'goal under 150 ms)');
  await page.close();
}

const server = await serve(site);
const browser = await launch();
try {
  const paints = [];
  for (let run = 0; run < 5; ++run) {
    const page = await browser.newPage();
    await page.goto(server.url, { waitUntil: 'load' });
    paints.push(await firstScreen(page));
    await page.close();
  }
  paints.sort((a, b) => a - b);
  console.log(`first screen painted: median ${paints[2].toFixed(1)} ms after navigation ` +
              `(runs ${paints.map((p) => p.toFixed(0)).join(', ')} ms; goal under 150 ms)`);
  await offlinePaints(browser);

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
  await page.waitForFunction(() => /any key/.test(document.getElementById('status').textContent));
  await idle('at the title (two cells blink)');
  const shown = await page.evaluate(() => document.getElementById('reader').textContent);
  await page.keyboard.press('a');
  await page.waitForFunction((before) => document.getElementById('reader').textContent !== before,
                             {}, shown);
  await idle('at the notice (nothing blinks)');
} finally {
  await browser.close();
  await server.close();
}
