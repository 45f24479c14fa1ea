// Runs key scripts that reach every wait of the tour in a page built with function names, and the
// guided player through every way it waits, and prints the names of the program's functions found
// on the stack at any wait, one a line.
// usage: node collect_wait_stacks.mjs SITE_DIR KEY_SCRIPT_FILE (one "CLOCK KEYS" a line)
import fs from 'node:fs';
import { serve, launch, replay } from './harness.mjs';
import { walkEveryWait } from './player_walk.mjs';

const [site, scriptFile] = process.argv.slice(2);
const scripts = fs
  .readFileSync(scriptFile, 'utf8')
  .split('\n')
  .filter(Boolean)
  .map((line) => line.split(' '));
const server = await serve(site);
const browser = await launch();
const names = new Set();
try {
  for (const [clock, keys] of scripts) {
    const { page, errors } = await replay(browser, server.url, keys || 'ESC', clock, '&probe');
    if (errors.length) throw new Error(`${keys}: ${errors.join('; ')}`);
    for (const name of await page.evaluate(() => window.orvademo.waitStacks())) names.add(name);
    await page.close();
  }
  for (const name of await walkEveryWait(browser, server.url)) names.add(name);
} finally {
  await browser.close();
  await server.close();
}
process.stdout.write([...names].sort().join('\n') + '\n');
