// What the browser tests, the benchmark and the list of suspending functions share: a static
// server for build/web, the system's Chromium through puppeteer-core, and a replay in the page.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json',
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
      response.writeHead(200, { 'content-type': TYPES[path.extname(file)] || 'application/octet-stream' });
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

export function launch() {
  return puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--autoplay-policy=no-user-gesture-required',
           '--disable-background-timer-throttling', '--disable-dev-shm-usage'],
  });
}

// Loads the page in replay mode and types `keys` once the tour first waits; resolves to the
// page's window.orvademo.state() when it stops again. `query` adds to the page's address.
export async function replay(browser, url, keys, clock, query = '') {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${url}index.html?virtual&clock=${clock}${query}`);
  const stopped = () => window.orvademo && window.orvademo.state().status !== 'running';
  await page.waitForFunction(stopped, { timeout: 60000 });
  for (const part of Array.isArray(keys) ? keys : [keys]) {
    const status = await page.evaluate(() => window.orvademo.state().status);
    if (status !== 'waiting') break;
    await page.evaluate((script) => window.orvademo.type(script), part);
    await page.waitForFunction(stopped, { timeout: 60000 });
  }
  const state = await page.evaluate(() => window.orvademo.state());
  return { page, state, errors };
}
