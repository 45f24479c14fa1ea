// What the browser tests, the benchmark and the list of suspending functions share: a static
// server for build/web, the system's Chromium through puppeteer-core, and a replay in the page.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import zlib from 'node:zlib';
import { spawnSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

const TYPES = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.css': 'text/css',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves `root` on 127.0.0.1, on `port` or a free one; resolves to { url, port, close, closeAll }
// (closeAll drops the open connections, as a server gone from the network).
export async function serve(root, port = 0) {
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname.replace(/\/$/, '/index.html');
    const file = path.join(root, path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, {
        'content-type': TYPES[path.extname(file)] || 'application/octet-stream',
      });
      response.end(data);
    });
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    port: server.address().port,
    close: () => new Promise((resolve) => server.close(resolve)),
    closeAll: () => server.closeAllConnections(),
  };
}

export const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

// `args` adds to Chromium's command line; `options` to puppeteer's (defaultViewport: null leaves
// the window's own size and device pixel ratio alone).
export function launch(args = [], options = {}) {
  return puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--autoplay-policy=no-user-gesture-required',
      '--disable-background-timer-throttling',
      '--disable-dev-shm-usage',
      ...args,
    ],
    ...options,
  });
}

// Loads the page in replay mode and types `keys` once the tour first waits; resolves to the
// page's window.orvademo.state() when it stops again. `query` adds to the page's address;
// `prepare(page)` runs before it loads (to emulate a media feature, say).
export async function replay(browser, url, keys, clock, query = '', prepare = async () => {}) {
  const page = await browser.newPage();
  await prepare(page);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  // The page's own files must pass its Content-Security-Policy.
  page.on('console', (message) => {
    if (/Content.Security.Policy/i.test(message.text())) errors.push(message.text());
  });
  await page.goto(`${url}index.html?virtual&clock=${clock}${query}`);
  const stopped = () => window.orvademo && window.orvademo.status() !== 'running';
  await page.waitForFunction(stopped, { timeout: 60000 });
  for (const part of Array.isArray(keys) ? keys : [keys]) {
    const status = await page.evaluate(() => window.orvademo.status());
    if (status !== 'waiting') break;
    await page.evaluate((script) => window.orvademo.type(script), part);
    await page.waitForFunction(stopped, { timeout: 60000 });
  }
  const state = await page.evaluate(() => window.orvademo.state());
  return { page, state, errors };
}

// The pixels of an 8-bit RGB or RGBA PNG (the image tool's, Chromium's screenshots) as RGB.
export function readPng(source) {
  const bytes = Buffer.isBuffer(source) ? source : fs.readFileSync(source);
  let at = 8,
    width = 0,
    height = 0,
    channels = 3;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0) {
        throw new Error('not an 8-bit RGB or RGBA PNG');
      }
      channels = body[9] === 6 ? 4 : 3;
    }
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const unfiltered = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= channels ? unfiltered[y * stride + x - channels] : 0;
      const up = y > 0 ? unfiltered[(y - 1) * stride + x] : 0;
      const corner = x >= channels && y > 0 ? unfiltered[(y - 1) * stride + x - channels] : 0;
      const guess = left + up - corner;
      const [a, b, c] = [Math.abs(guess - left), Math.abs(guess - up), Math.abs(guess - corner)];
      const paeth = a <= b && a <= c ? left : b <= c ? up : corner;
      const add = [0, left, up, (left + up) >> 1, paeth][filter];
      unfiltered[y * stride + x] = (value + add) & 0xff;
    }
  }
  if (channels === 3) return { width, height, pixels: unfiltered };
  const pixels = Buffer.alloc(width * height * 3);
  for (let i = 0, j = 0; i < unfiltered.length; i += 4, j += 3)
    unfiltered.copy(pixels, j, i, i + 3);
  return { width, height, pixels };
}

// orvademo-replay of DEMO_DIR on `keys` at `clock`, in a copy of its data without `omit`: its
// status, stderr, snapshots (screen bytes), final screen's file, tones and commands; `dir` is the
// scratch folder to remove.
export function nativeReplay(demo, keys, clock, omit = '') {
  const DATA = fs.readdirSync(demo).filter((name) => /\.(bsv|doc|ex)$/i.test(name));
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orvademo-web-'));
  const run = path.join(dir, 'run');
  fs.mkdirSync(run);
  for (const name of DATA)
    if (name !== omit) fs.copyFileSync(path.join(demo, name), path.join(run, name));
  const result = spawnSync(
    path.join(demo, 'orvademo-replay'),
    [
      '--keys',
      keys,
      '--out',
      path.join(dir, 'out'),
      '--dir',
      run,
      '--clock',
      clock.replace('T', ' '),
    ],
    { cwd: run, encoding: 'utf8' },
  );
  const out = path.join(dir, 'out');
  const snapshots = fs
    .readdirSync(out)
    .filter((name) => /^\d{4}\.bsv$/.test(name))
    .sort()
    .map((name) => fs.readFileSync(path.join(out, name)).subarray(7));
  const tones = fs
    .readFileSync(path.join(out, 'tones.tsv'), 'utf8')
    .split('\n')
    .filter(Boolean)
    .map((line) => line.split('\t').map(Number));
  const commands = fs.readFileSync(path.join(out, 'commands.txt'), 'utf8').split('\n').slice(0, -1);
  const status = { 0: 'ended', 1: 'fatal', 3: 'waiting' }[result.status] || `exit ${result.status}`;
  return {
    dir,
    status,
    stderr: result.stderr,
    snapshots,
    final: path.join(out, 'final.bsv'),
    tones,
    commands,
  };
}

// The groups tests/web/groups.txt of the source tree gives the running script.
export function listedGroups(source) {
  const script = path.basename(process.argv[1], '.mjs');
  return fs
    .readFileSync(path.join(source, 'tests/web/groups.txt'), 'utf8')
    .split('\n')
    .filter((line) => /^[a-z_]/.test(line))
    .map((line) => line.trim().split(/\s+/))
    .filter(([, runBy]) => runBy === script)
    .map(([group]) => group);
}

// Exits with status 2 unless the script's groups, `held`, are the ones the table lists for it,
// and `group` (when given) is one of them.
export function checkGroups(name, source, held, group) {
  const listed = listedGroups(source);
  const unlisted = held.filter((each) => !listed.includes(each));
  const missing = listed.filter((each) => !held.includes(each));
  if (unlisted.length || missing.length) {
    if (unlisted.length)
      console.error(`${name}: tests/web/groups.txt does not list ${unlisted.join(', ')}`);
    if (missing.length)
      console.error(
        `${name}: tests/web/groups.txt lists ${missing.join(', ')}, which it does not hold`,
      );
    process.exit(2);
  }
  if (group !== undefined && !held.includes(group)) {
    console.error(`${name}: no group "${group}" (the groups: ${held.join(' ')})`);
    process.exit(2);
  }
}

// Runs `group` of `groups` (every group when it is undefined) on one server of `site` and one
// browser, then reports `failures`: exit status 2 for a group there is not (or one the table of
// groups does not list), 1 for a failure.
export async function runGroups({
  name,
  site,
  source,
  groups,
  group,
  failures,
  cleanUp = () => {},
}) {
  checkGroups(name, source, Object.keys(groups), group);
  const server = await serve(site);
  const browser = await launch();
  try {
    for (const [groupName, run] of Object.entries(groups)) {
      if (group === undefined || group === groupName) await run(browser, server.url);
    }
  } finally {
    await browser.close();
    await server.close();
    cleanUp();
  }
  reportFailures(failures);
}

// Prints each failure on a line of its own and ends with status 1 when there is one.
export function reportFailures(failures) {
  if (failures.length) {
    for (const failure of failures) console.error(`FAIL ${failure}`);
    process.exit(1);
  }
}
