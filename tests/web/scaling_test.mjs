// The picture's scaling at device pixel ratios 1, 1.25, 1.5, 2 and 3 (Chromium's
// --force-device-scale-factor), two window sizes each, from screenshots of a test pattern drawn
// into the page's 640 x 400 source picture: in the exact mode every source row and column is the
// same whole number of device pixels, the largest that fits; in the 4:3 mode the picture is 4:3
// within one device pixel and no edge is blurred over more than one; a change of the ratio at
// run time (the shape control) is followed; full screen keeps the mode, centred.
// usage: node scaling_test.mjs SITE_DIR DEMO_DIR SOURCE_DIR [GROUP]
// (one group, "scaling")
import fs from 'node:fs';
import { serve, launch, readPng, checkGroups, reportFailures } from './harness.mjs';
import { DEVICES, viewportOf, deviceName } from './devices.mjs';

const [site, , source, group] = process.argv.slice(2);
checkGroups('scaling test', source, ['scaling'], group);
// The page's screen module, by its name with its content's hash, as the page imported it.
const SCREEN_MODULE = fs.readdirSync(site).find((name) => /^screen(\.[0-9a-f]+)?\.js$/.test(name));
const RATIOS = [1, 1.25, 1.5, 2, 3];
const WINDOWS = [
  [820, 620],
  [1280, 900],
]; // CSS pixels
const CLOCK = '1991-10-01T14:30:00';
// Two colours a smooth step can only blend, never reach by itself; black is the page around.
const RED = [0xff, 0x20, 0x20],
  GREEN = [0x20, 0xff, 0x20];

const failures = [];
function check(condition, message) {
  if (!condition) failures.push(message);
  return condition;
}

// Fills the page's source picture: a checkerboard of single pixels (the exact mode) or of
// 8 x 8 blocks (the 4:3 mode), and repaints.
function drawPattern(page, block) {
  return page.evaluate(
    async (size, red, green, module) => {
      const screen = await import(`./${module}`);
      const word = ([r, g, b]) => (0xff000000 | (b << 16) | (g << 8) | r) >>> 0;
      const pixels = screen.sourcePixels();
      for (let y = 0; y < 400; ++y) {
        for (let x = 0; x < 640; ++x) {
          pixels[y * 640 + x] =
            (Math.floor(x / size) + Math.floor(y / size)) & 1 ? word(red) : word(green);
        }
      }
      screen.repaintSource();
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    },
    block,
    RED,
    GREEN,
    SCREEN_MODULE,
  );
}

// In device pixels (puppeteer's own screenshot is in CSS pixels).
async function screenshot(page) {
  const session = await page.createCDPSession();
  const { data } = await session.send('Page.captureScreenshot', { format: 'png' });
  await session.detach();
  return readPng(Buffer.from(data, 'base64'));
}

const pixelAt = (shot, x, y) => [
  ...shot.pixels.subarray(3 * (y * shot.width + x), 3 * (y * shot.width + x) + 3),
];
const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];
const isBlack = (p) => p[0] < 8 && p[1] < 8 && p[2] < 8;

// The box of pixels that are not black in the room given to the picture (not the bar under it).
function pictureBox(shot, space) {
  let left = shot.width,
    right = -1,
    top = shot.height,
    bottom = -1;
  for (let y = Math.max(0, Math.floor(space.top)); y < Math.min(shot.height, space.bottom); ++y) {
    for (let x = Math.max(0, Math.floor(space.left)); x < Math.min(shot.width, space.right); ++x) {
      if (isBlack(pixelAt(shot, x, y))) continue;
      left = Math.min(left, x);
      right = Math.max(right, x);
      top = Math.min(top, y);
      bottom = Math.max(bottom, y);
    }
  }
  return { left, top, width: right - left + 1, height: bottom - top + 1 };
}

// The lengths of the runs of one colour along a line of the screenshot; null if a pixel is
// neither of the pattern's colours.
function runs(shot, from, step, count) {
  const lengths = [];
  let previous = null;
  for (let i = 0; i < count; ++i) {
    const pixel = pixelAt(shot, from[0] + step[0] * i, from[1] + step[1] * i);
    if (!same(pixel, RED) && !same(pixel, GREEN)) return null;
    if (previous && same(pixel, previous)) ++lengths[lengths.length - 1];
    else lengths.push(1);
    previous = pixel;
  }
  return lengths;
}

function describe(lengths) {
  const counts = new Map();
  for (const length of lengths) counts.set(length, (counts.get(length) || 0) + 1);
  return [...counts].map(([length, n]) => `${n} of ${length}`).join(', ');
}

async function room(page) {
  return page.evaluate(() => {
    const rect = document.getElementById('stage').getBoundingClientRect();
    const r = devicePixelRatio;
    return {
      left: rect.left * r,
      top: rect.top * r,
      right: rect.right * r,
      bottom: rect.bottom * r,
      width: rect.width * r,
      height: rect.height * r,
    };
  });
}

// Exact mode: 640 columns and 400 rows of k device pixels each, k the largest that fits.
async function checkExact(name, page) {
  await drawPattern(page, 1);
  const shot = await screenshot(page);
  const space = await room(page);
  const box = pictureBox(shot, space);
  const scale = box.width / 640;
  if (
    !check(
      Number.isInteger(scale) && box.height === 400 * scale,
      `${name}: exact picture is ${box.width} x ${box.height} device pixels`,
    )
  )
    return;
  check(
    640 * (scale + 1) > space.width + 1 || 400 * (scale + 1) > space.height + 1,
    `${name}: scale ${scale} where ${scale + 1} fits ${space.width} x ${space.height}`,
  );
  const lines = [
    ['columns at the top', [box.left, box.top], [1, 0], box.width],
    ['columns at the bottom', [box.left, box.top + box.height - 1], [1, 0], box.width],
    ['rows at the left', [box.left, box.top], [0, 1], box.height],
    ['rows at the right', [box.left + box.width - 1, box.top], [0, 1], box.height],
  ];
  for (const [what, from, step, count] of lines) {
    const lengths = runs(shot, from, step, count);
    if (!check(lengths !== null, `${name}: ${what}: a pixel blended or missing`)) continue;
    check(
      lengths.length === count / scale && lengths.every((length) => length === scale),
      `${name}: ${what}: ${describe(lengths)} device pixels, not all ${scale}`,
    );
  }
  return box;
}

// 4:3 mode: the picture's shape, and every edge between blocks is sharp to one device pixel.
async function checkMonitorShape(name, page) {
  await drawPattern(page, 8);
  const shot = await screenshot(page);
  const box = pictureBox(shot, await room(page));
  check(
    Math.abs(box.height - (box.width * 3) / 4) <= 1,
    `${name}: 4:3 picture is ${box.width} x ${box.height} device pixels`,
  );
  // Through the middle of a row and a column of blocks (source pixels 204 of 400 and 324 of 640).
  const lines = [
    ['across', [box.left, box.top + Math.floor((box.height * 204) / 400)], [1, 0], box.width],
    ['down', [box.left + Math.floor((box.width * 324) / 640), box.top], [0, 1], box.height],
  ];
  for (const [what, from, step, count] of lines) {
    let blended = 0,
      worst = 0;
    for (let i = 0; i < count; ++i) {
      const pixel = pixelAt(shot, from[0] + step[0] * i, from[1] + step[1] * i);
      blended = same(pixel, RED) || same(pixel, GREEN) ? 0 : blended + 1;
      worst = Math.max(worst, blended);
    }
    check(worst <= 1, `${name}: ${what}: an edge blurred over ${worst} device pixels`);
  }
}

// A control of the settings' menu, which is closed again so that it hides none of the picture.
async function fromSettings(page, selector) {
  await page.click('#settings-button');
  await page.click(selector);
  await page.click('#settings-button');
}

// The pattern's picture scaled to width x height with area weighting: each device pixel the mean
// of the source it covers.
function areaScaled(block, width, height) {
  const weights = (size, source) =>
    Array.from({ length: size }, (_, i) => {
      const from = (i * source) / size,
        to = ((i + 1) * source) / size,
        parts = [];
      for (let s = Math.floor(from); s < to; ++s)
        parts.push([s, Math.min(to, s + 1) - Math.max(from, s)]);
      return parts;
    });
  const across = weights(width, 640),
    down = weights(height, 400);
  const colour = (x, y) => ((Math.floor(x / block) + Math.floor(y / block)) & 1 ? RED : GREEN);
  const out = new Float32Array(width * height * 3);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const sum = [0, 0, 0];
      let total = 0;
      for (const [sy, wy] of down[y]) {
        for (const [sx, wx] of across[x]) {
          const c = colour(sx, sy);
          for (let k = 0; k < 3; ++k) sum[k] += c[k] * wx * wy;
          total += wx * wy;
        }
      }
      for (let k = 0; k < 3; ++k) out[3 * (y * width + x) + k] = sum[k] / total;
    }
  }
  return out;
}

// Sharp mode: as large as the room allows, 16:10 within a device pixel, and every pixel within
// the range the area-scaled picture has one device pixel around it (so no edge moved further).
async function checkSharp(name, page) {
  // A loaded machine may show a frame or two of the old picture after a resize before the
  // smoothed one: the picture is judged once it has stood still, and given a few looks.
  let result = {};
  for (let look = 0; look < 4; ++look) {
    if (look > 0) await new Promise((resolve) => setTimeout(resolve, 500));
    result = await lookSharp(page);
    if (result.fits && result.displaced === 0) break;
  }
  if (!check(result.fits, `${name}: ${result.size}`)) return;
  check(
    result.displaced === 0,
    `${name}: ${result.displaced} device pixels off the area-scaled picture by more than one pixel (first at ${result.first})`,
  );
}

async function lookSharp(page) {
  const block = 5;
  await drawPattern(page, block);
  await settled(page);
  const shot = await screenshot(page);
  const space = await room(page);
  const box = pictureBox(shot, space);
  const wanted = Math.floor(
    Math.min(
      space.right - Math.ceil(space.left),
      (Math.floor(space.bottom) - Math.ceil(space.top)) * 1.6,
    ),
  );
  const size = `sharp picture is ${box.width} x ${box.height} device pixels, not ${wanted} wide at 16:10`;
  if (!(Math.abs(box.width - wanted) <= 1 && Math.abs(box.height - (box.width * 400) / 640) <= 1))
    return { fits: false, size };
  const reference = areaScaled(block, box.width, box.height);
  const TOLERANCE = 24;
  let displaced = 0,
    first = '';
  for (let y = 0; y < box.height; ++y) {
    for (let x = 0; x < box.width; ++x) {
      const pixel = pixelAt(shot, box.left + x, box.top + y);
      let inRange = true;
      for (let k = 0; k < 3 && inRange; ++k) {
        let low = 255,
          high = 0;
        for (let dy = -1; dy <= 1; ++dy) {
          for (let dx = -1; dx <= 1; ++dx) {
            const [u, v] = [
              Math.min(box.width - 1, Math.max(0, x + dx)),
              Math.min(box.height - 1, Math.max(0, y + dy)),
            ];
            const value = reference[3 * (v * box.width + u) + k];
            low = Math.min(low, value);
            high = Math.max(high, value);
          }
        }
        inRange = pixel[k] >= low - TOLERANCE && pixel[k] <= high + TOLERANCE;
      }
      if (!inRange && displaced++ === 0) first = `${x},${y}`;
    }
  }
  return { fits: true, displaced, first };
}

// The devices most people have (CSS pixels at a ratio): the screen at least 95 % of the largest
// 16:10 box in the room the bar leaves, no scrolling, the bar within its height.
async function checkDevices(browser, url) {
  for (const device of DEVICES) {
    const [width, height] = device;
    const page = await browser.newPage();
    await page.setViewport(viewportOf(device));
    await page.goto(`${url}index.html?virtual-time&clock=${CLOCK}`);
    await page.waitForFunction(() => window.orvaplayer && window.orvaplayer.waiting(), {
      timeout: 60000,
    });
    const name = deviceName(device);
    const layout = await page.evaluate(() => {
      const box = (id) => document.getElementById(id).getBoundingClientRect();
      return {
        screen: box('screen').toJSON(),
        mode: document.getElementById('screen').dataset.mode,
        bar: box('bar').height,
        cue: box('cue').height,
        scrollWidth: document.documentElement.scrollWidth,
        scrollHeight: document.documentElement.scrollHeight,
      };
    });
    const roomHeight = height - layout.bar - layout.cue;
    const largest = Math.min(width, roomHeight * 1.6);
    // Exact pixels are taken where they give 90 % of that.
    check(
      layout.screen.width >= (layout.mode === 'exact' ? 0.9 : 0.95) * largest,
      `${name}: the screen is ${layout.screen.width.toFixed(1)} CSS px wide, under 95 % of ${largest.toFixed(1)}`,
    );
    check(
      layout.scrollWidth <= width && layout.scrollHeight <= height,
      `${name}: the page scrolls (${layout.scrollWidth} x ${layout.scrollHeight})`,
    );
    const upright = width <= 700 && height > width;
    check(layout.bar <= (upright ? 96 : 48), `${name}: the bar is ${layout.bar} CSS px high`);
    await page.close();
  }
}

async function setWindow(page, width, height) {
  const session = await page.createCDPSession();
  const { windowId } = await session.send('Browser.getWindowForTarget');
  await session.send('Browser.setWindowBounds', { windowId, bounds: { width, height } });
  await session.detach();
  await new Promise((resolve) => setTimeout(resolve, 300));
  await settled(page);
}

// Waits until the room and the canvas have stood still for five frames: a loaded machine may take
// more than one frame to lay out a resize, fit the picture and mend its device-pixel size.
function settled(page) {
  return page.evaluate(
    () =>
      new Promise((resolve) => {
        const canvas = document.getElementById('screen');
        const shape = () => {
          const box = canvas.getBoundingClientRect();
          return [
            innerWidth,
            innerHeight,
            canvas.width,
            canvas.height,
            box.left,
            box.top,
            box.width,
            box.height,
          ].join();
        };
        let last = shape(),
          still = 0;
        const started = performance.now();
        const look = () => {
          const now = shape();
          still = now === last ? still + 1 : 0;
          last = now;
          if (still >= 5 || performance.now() - started > 10000) resolve();
          else requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
      }),
  );
}

async function openPage(browser, url, query) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  // The title's blinking cells would be drawn again over the test pattern at each blink turn.
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  await page.goto(`${url}index.html?virtual&clock=${CLOCK}${query}`);
  await page.waitForFunction(() => window.orvademo && window.orvademo.status() === 'waiting', {
    timeout: 60000,
  });
  return { page, errors };
}

const server = await serve(site);
try {
  for (const ratio of RATIOS) {
    const browser = await launch(
      [`--force-device-scale-factor=${ratio}`, `--window-size=${WINDOWS[0].join(',')}`],
      { defaultViewport: null },
    );
    try {
      for (const [query, mode] of [
        ['&scale=exact', 'exact'],
        ['&scale=sharp', 'sharp'],
        ['&aspect=4:3', '4:3'],
      ]) {
        const { page, errors } = await openPage(browser, server.url, query);
        check(
          (await page.evaluate(() => devicePixelRatio)) === ratio,
          `ratio ${ratio}: the page sees another ratio`,
        );
        for (const [w, h] of WINDOWS) {
          await setWindow(page, w, h);
          const name = `ratio ${ratio}, ${w} x ${h}, ${mode}`;
          if (mode === 'exact') await checkExact(name, page);
          else if (mode === 'sharp') await checkSharp(name, page);
          else await checkMonitorShape(name, page);
        }
        check(errors.length === 0, `ratio ${ratio} ${mode}: page errors ${errors.join('; ')}`);
        await page.close();
      }
    } finally {
      await browser.close();
    }
  }

  const devices = await launch();
  try {
    await checkDevices(devices, server.url);
  } finally {
    await devices.close();
  }

  // At run time: the shape control, a change of the ratio, full screen.
  const browser = await launch(['--window-size=1000,720'], { defaultViewport: null });
  try {
    const { page } = await openPage(browser, server.url, '&scale=exact');
    await fromSettings(page, '#shape');
    check(
      (await page.evaluate(() => document.getElementById('shape').getAttribute('aria-pressed'))) ===
        'true',
      'the shape control does not show the 4:3 mode pressed',
    );
    await checkMonitorShape('the 4:3 control', page);
    await fromSettings(page, '#shape');
    await checkExact('the shape control back to exact pixels', page);
    await page.click('#full');
    const full = await page
      .waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 })
      .then(
        () => true,
        () => false,
      );
    if (check(full, 'full screen: the page did not go full screen')) {
      await new Promise((resolve) => setTimeout(resolve, 300));
      const box = await checkExact('full screen', page);
      const view = await page.evaluate(() => [
        innerWidth * devicePixelRatio,
        innerHeight * devicePixelRatio,
      ]);
      if (box) {
        check(
          Math.abs(box.left * 2 + box.width - view[0]) <= 2 &&
            Math.abs(box.top * 2 + box.height - view[1]) <= 2,
          `full screen: the picture at ${box.left},${box.top} is not centred in ${view[0]} x ${view[1]}`,
        );
      }
    }
    await page.close();
  } finally {
    await browser.close();
  }
} finally {
  await server.close();
}
reportFailures(failures);
console.log(
  `scaling test: ${RATIOS.length} device pixel ratios, ${WINDOWS.length} window sizes, every mode, ${DEVICES.length} devices`,
);
