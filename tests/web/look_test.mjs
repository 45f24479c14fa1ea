// The page's look as a person meets it, at the devices most people have: nothing moves on the
// page from its first paint to the first key (the browser's own layout-shift entries); held
// upright, the picture sits right under a heading of one line each, with the status line right
// under it and, on a phone, the pause's description under the bar; the settings menu shows every
// entry without scrolling; the list of controls opens at its top, opaque over the whole page, and
// closes with ESC or ?; the text view's rows fit the width at every size and grow with the
// browser's zoom.
// usage: node look_test.mjs SITE_DIR DEMO_DIR SOURCE_DIR [GROUP]
// (groups "layout_shift" and "look")
import { runGroups } from './harness.mjs';
import { CLOCK, atPause } from './player_walk.mjs';
import { DEVICES, viewportOf, deviceName } from './devices.mjs';

const [site, , source, group] = process.argv.slice(2);

const failures = [];
let checks = 0;
function check(condition, message) {
  checks += 1;
  if (!condition) failures.push(message);
  return condition;
}

// Opens the page on the device; `before(page)` runs before it loads.
async function open(browser, url, device, address, before = async () => {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.setViewport(viewportOf(device));
  await before(page);
  await page.goto(`${url}index.html${address}`);
  return { page, errors };
}

// Every layout shift the browser records from the page's first paint on, with what moved.
const recordShifts = (page) =>
  page.evaluateOnNewDocument(() => {
    window.layoutShifts = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        const moved = entry.sources.map(({ node, previousRect: a, currentRect: b }) => {
          const name = node ? (node.id ? `#${node.id}` : node.nodeName) : 'a removed node';
          return `${name} from ${a.x},${a.y} ${a.width}x${a.height} to ${b.x},${b.y} ${b.width}x${b.height}`;
        });
        window.layoutShifts.push({
          value: entry.value,
          at: Math.round(entry.startTime),
          moved: moved.join('; '),
        });
      }
    }).observe({ type: 'layout-shift', buffered: true });
  });

// The page as it first comes up, live (the real clock, the program loading as it does for a
// visitor) and on the player's virtual clock, at the first pause, at a later one an address names
// (its poster first), in the text view and in the monitor's shape: no shift at all until the
// first key.
async function layoutShift(browser, url) {
  const addresses = [
    ['the title', `?clock=${CLOCK}`, 1],
    ['an address of a later pause', `?clock=${CLOCK}#p=cw`, null],
    ['the player on its virtual clock', `?virtual-time&clock=${CLOCK}`, 1],
    ['the text view', `?text&clock=${CLOCK}`, 1],
    ["the monitor's shape", `?aspect=4:3&clock=${CLOCK}`, 1],
  ];
  const devices = [
    [390, 844, 3],
    [844, 390, 3],
    [768, 1024, 2],
    [1280, 800, 1.5],
    [1920, 1080, 1],
  ];
  for (const device of devices) {
    for (const [what, address, pause] of addresses) {
      const name = `${deviceName(device)}, ${what}`;
      const { page, errors } = await open(browser, url, device, address, recordShifts);
      await page.waitForFunction(() => window.orvaplayer, { timeout: 60000 });
      if (
        check(await atPause(page, pause, 60000), `${name}: the tour never waited for its first key`)
      ) {
        // The status, the key strip and the chapter marks come once the program has loaded; the
        // bar is given time to take them all before the shifts are read.
        await new Promise((resolve) => setTimeout(resolve, 1000));
        const shifts = await page.evaluate(() => window.layoutShifts);
        const total = shifts.reduce((sum, shift) => sum + shift.value, 0);
        check(
          total === 0,
          `${name}: layout shift ${total.toFixed(4)} before the first key: ${shifts
            .map((shift) => `${shift.value.toFixed(4)} at ${shift.at} ms (${shift.moved})`)
            .join(' | ')}`,
        );
      }
      check(errors.length === 0, `${name}: page errors ${errors.join('; ')}`);
      await page.close();
    }
  }
}

// The boxes of the page's parts, in CSS pixels.
const layoutOf = (page) =>
  page.evaluate(() => {
    const box = (selector) => {
      const element = document.querySelector(selector);
      const rect = element.getBoundingClientRect();
      return {
        top: rect.top,
        bottom: rect.bottom,
        left: rect.left,
        right: rect.right,
        height: rect.height,
        shown: rect.width > 1 && rect.height > 1,
      };
    };
    const lineHeight = (selector) =>
      parseFloat(getComputedStyle(document.querySelector(selector)).lineHeight);
    return {
      intro: box('#intro'),
      title: box('#intro h1'),
      line: box('#intro p'),
      titleLine: lineHeight('#intro h1'),
      lineLine: lineHeight('#intro p'),
      stage: box('#stage'),
      screen: box('#screen'),
      cue: box('#cue'),
    };
  });

// Held upright: the heading a line of each, the picture right under it at the stage's top and the
// status line right under the picture. Sideways and on a desk the heading gives its room to the
// picture. The text view fits and zooms; the list of controls is at its top, opaque, and closes.
async function look(browser, url) {
  for (const device of DEVICES) {
    const [width, height] = device;
    const name = deviceName(device);
    const { page, errors } = await open(browser, url, device, `?virtual-time&clock=${CLOCK}`);
    await page.waitForFunction(() => window.orvaplayer && window.orvaplayer.waiting(), {
      timeout: 60000,
    });
    const layout = await layoutOf(page);
    if (height > width) {
      check(
        layout.title.shown &&
          layout.title.height <= 1.5 * layout.titleLine &&
          layout.line.shown &&
          layout.line.height <= 1.5 * layout.lineLine,
        `${name}: the heading takes ${layout.title.height} + ${layout.line.height} CSS px, more than a line each`,
      );
      check(
        layout.screen.top - layout.intro.bottom <= 2,
        `${name}: the picture starts ${(layout.screen.top - layout.intro.bottom).toFixed(1)} CSS px under the heading`,
      );
      check(
        layout.cue.top - layout.screen.bottom <= 2,
        `${name}: the status line is ${(layout.cue.top - layout.screen.bottom).toFixed(1)} CSS px under the picture`,
      );
      if (width <= 700) await descriptionUnderBar(page, name);
    } else {
      check(
        layout.intro.height <= 1,
        `${name}: the heading takes ${layout.intro.height} CSS px of a short room`,
      );
    }
    await settingsInView(page, name);
    await helpList(page, name);
    check(errors.length === 0, `${name}: page errors ${errors.join('; ')}`);
    await page.close();
    await textView(browser, url, device);
  }
  await textZoom(browser, url);
}

// A phone held upright: the pause's description, Describe off, fills the black under the bar,
// within the window (the page does not scroll for it).
async function descriptionUnderBar(page, name) {
  const shown = await page
    // The line that tells how to go on stands there until the pause's own description comes.
    .waitForFunction(
      () => {
        const description = document.getElementById('description');
        return description.textContent !== '' && !description.querySelector('[data-tr]');
      },
      {
        timeout: 10000,
      },
    )
    .then(
      () => true,
      () => false,
    );
  const place = await page.evaluate(() => {
    const description = document.getElementById('description').getBoundingClientRect();
    const bar = document.getElementById('bar').getBoundingClientRect();
    return {
      gap: description.top - bar.bottom,
      height: description.height,
      past: description.bottom - innerHeight,
      scrolls: document.documentElement.scrollHeight > innerHeight,
    };
  });
  check(shown, `${name}: no description under the bar`);
  check(
    Math.abs(place.gap) <= 1 && place.height >= 100 && place.past <= 0.5 && !place.scrolls,
    `${name}: the description under the bar is out of place ${JSON.stringify(place)}`,
  );
}

// The settings menu, opened from its button, shows every entry whole: none under its fold (the
// menu scrolled by nothing) and none past the edges of the window.
async function settingsInView(page, name) {
  await page.click('#settings-button');
  const outside = await page.evaluate(() => {
    const menu = document.getElementById('settings');
    const room = menu.getBoundingClientRect();
    return [...menu.children]
      .filter((entry) => entry.getClientRects().length > 0)
      .filter((entry) => {
        const box = entry.getBoundingClientRect();
        return (
          box.top < Math.max(0, room.top) - 0.5 ||
          box.bottom > Math.min(innerHeight, room.bottom) + 0.5 ||
          box.left < Math.max(0, room.left) - 0.5 ||
          box.right > Math.min(innerWidth, room.right) + 0.5
        );
      })
      .map((entry) => entry.id || entry.textContent.trim());
  });
  check(
    outside.length === 0,
    `${name}: settings entries out of view when the menu opens: ${outside.join(', ')}`,
  );
  await page.click('#settings-button');
  const closed = await page.evaluate(() => document.getElementById('settings').hidden);
  check(closed, `${name}: the settings button does not close its menu`);
}

// ? opens the list at its top, the focus on it, opaque over the whole page, whatever was
// scrolled before; ESC and ? close it.
async function helpList(page, name) {
  const helpState = () =>
    page.evaluate(() => {
      const help = document.getElementById('help');
      const rect = help.getBoundingClientRect();
      const title = document.getElementById('help-title').getBoundingClientRect();
      const [red, green, blue, alpha = 1] = getComputedStyle(help)
        .backgroundColor.match(/[\d.]+/g)
        .map(Number);
      const screen = document.getElementById('screen').getBoundingClientRect();
      const over = document.elementFromPoint(
        screen.left + screen.width / 2,
        screen.top + screen.height / 2,
      );
      return {
        shown: !help.hidden,
        scrollTop: help.scrollTop,
        focused: document.activeElement === help,
        covers:
          rect.left <= 0 && rect.top <= 0 && rect.right >= innerWidth && rect.bottom >= innerHeight,
        titleInView: title.top >= 0 && title.bottom <= innerHeight / 2,
        opaque: alpha === 1,
        black: red + green + blue === 0,
        overScreen: help.contains(over),
      };
    });
  for (const closer of ['Escape', '?']) {
    await page.keyboard.press('?');
    const open = await helpState();
    check(open.shown, `${name}: ? does not open the list of controls`);
    check(
      open.scrollTop === 0 && open.titleInView,
      `${name}: the list opens scrolled ${open.scrollTop} CSS px down`,
    );
    check(open.focused, `${name}: the list opens without the focus`);
    check(
      open.covers && open.opaque && open.overScreen,
      `${name}: the list is not opaque over the whole page ${JSON.stringify(open)}`,
    );
    // Scrolled half way, the Close button stands on a band of its own: no line of the list shows
    // beside it or in the room under it.
    const besideClose = await page.evaluate(() => {
      const help = document.getElementById('help');
      help.scrollTop = (help.scrollHeight - help.clientHeight) / 2;
      const close = document.getElementById('help-close').getBoundingClientRect();
      const points = [
        [close.right + 8, close.top + close.height / 2],
        [innerWidth / 2, close.top + close.height / 2],
        [innerWidth / 2, (close.bottom + innerHeight) / 2],
      ];
      return points
        .map(([x, y]) => document.elementFromPoint(x, y))
        .filter((element) => element && element.closest('#help dl, #help h2, #help h3'))
        .map((element) => element.id || element.tagName);
    });
    check(
      besideClose.length === 0,
      `${name}: the list's lines show beside or under its Close button (${besideClose.join(', ')})`,
    );
    // Scrolled to its end, for the next opening to start at its top again.
    await page.evaluate(() => {
      const help = document.getElementById('help');
      help.scrollTop = help.scrollHeight;
    });
    await page.keyboard.press(closer);
    check(!(await helpState()).shown, `${name}: ${closer} does not close the list of controls`);
  }
}

// The text view's rows, at the device: within the view's width (nothing to scroll sideways), as
// many rows as the screen has.
async function textView(browser, url, device) {
  const name = `${deviceName(device)}, text view`;
  const { page, errors } = await open(browser, url, device, `?virtual-time&text&clock=${CLOCK}`);
  await page.waitForFunction(
    () =>
      window.orvaplayer &&
      window.orvaplayer.waiting() &&
      document.getElementById('text-lines').textContent.includes('Press any key'),
    { timeout: 60000 },
  );
  const fit = await textFit(page);
  check(fit.shown && fit.rows === 25, `${name}: ${fit.rows} rows shown`);
  check(
    fit.overflow <= 0,
    `${name}: the rows are ${fit.overflow.toFixed(1)} CSS px wider than the view`,
  );
  check(fit.pageWidth <= device[0], `${name}: the page is ${fit.pageWidth} CSS px wide`);
  check(errors.length === 0, `${name}: page errors ${errors.join('; ')}`);
  await page.close();
}

const textFit = (page) =>
  page.evaluate(() => {
    const view = document.getElementById('text-view'),
      lines = document.getElementById('text-lines');
    return {
      shown: !view.hidden,
      rows: lines.textContent.split('\n').length,
      overflow: Math.max(
        view.scrollWidth - view.clientWidth,
        lines.getBoundingClientRect().right - view.getBoundingClientRect().right,
      ),
      pageWidth: document.documentElement.scrollWidth,
      devicePixels: parseFloat(getComputedStyle(lines).fontSize) * devicePixelRatio,
    };
  });

// The browser's zoom (a window half as wide at twice the ratio is 200 %): the rows are drawn
// larger on the screen, and still fit.
async function textZoom(browser, url) {
  const sizes = [];
  for (const [zoom, device] of [
    ['100 %', [1280, 800, 1]],
    ['150 %', [853, 533, 1.5]],
    ['200 %', [640, 400, 2]],
  ]) {
    const { page } = await open(browser, url, device, `?virtual-time&text&clock=${CLOCK}`);
    await page.waitForFunction(() => window.orvaplayer && window.orvaplayer.waiting(), {
      timeout: 60000,
    });
    const fit = await textFit(page);
    check(
      fit.overflow <= 0,
      `text view at ${zoom} zoom: the rows are ${fit.overflow.toFixed(1)} CSS px wider than the view`,
    );
    sizes.push([zoom, fit.devicePixels]);
    await page.close();
  }
  for (let i = 1; i < sizes.length; ++i) {
    check(
      sizes[i][1] > sizes[i - 1][1],
      `text view: at ${sizes[i][0]} zoom the rows are ${sizes[i][1]} device pixels high, at ${sizes[i - 1][0]} ${sizes[i - 1][1]}`,
    );
  }
}

await runGroups({
  name: 'look test',
  site,
  source,
  groups: { layout_shift: layoutShift, look },
  group,
  failures,
});
console.log(`look test: ${checks} checks of the page's layout and look passed`);
