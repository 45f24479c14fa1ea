// Screenshots of the built page as a visitor sees it, for the README: at a phone and at a laptop,
// each at a pause its address opens (on the player's virtual clock, so that the screens and the
// status are the same at every run), with reduced motion (no blink phase caught half way).
// usage: node page_screenshots.mjs SITE_DIR OUT_DIR (scripts/make-screenshots.sh runs it)
import path from 'node:path';
import { serve, launch } from './harness.mjs';
import { viewportOf } from './devices.mjs';

const [site, out] = process.argv.slice(2);
const CLOCK = '1991-10-01T14:30:00';
const SHOTS = [
  ['page-phone.png', [390, 844, 3], 'muf_chart'],
  ['page-laptop.png', [1280, 800, 1.5], 'cluster_world_time'],
];

const server = await serve(site);
const browser = await launch();
try {
  for (const [name, device, label] of SHOTS) {
    const page = await browser.newPage();
    await page.setViewport(viewportOf(device));
    await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    await page.goto(`${server.url}index.html?virtual-time&clock=${CLOCK}#p=${label}`);
    await page.waitForFunction(
      (want) =>
        window.orvaplayer &&
        window.orvaplayer.waiting() &&
        window.orvaplayer.status()?.label === want,
      { timeout: 60000 },
      label,
    );
    // The status, the marks and the key strip once the program has set them, a few frames on.
    await page.evaluate(
      () =>
        new Promise((resolve) => {
          let frames = 10;
          const next = () => (--frames ? requestAnimationFrame(next) : resolve());
          requestAnimationFrame(next);
        }),
    );
    await page.screenshot({ path: path.join(out, name) });
    await page.close();
    console.log(
      `${path.join(out, name)}: ${device[0]} x ${device[1]} at ${device[2]}, pause ${label}`,
    );
  }
} finally {
  await browser.close();
  await server.close();
}
