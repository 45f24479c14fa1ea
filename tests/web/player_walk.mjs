// The guided player in the page, driven as a person would (taps, keys, the bar), for the player's
// test and for the list of functions that may suspend: each step waits until the tour is at a
// pause and waits for input.
export const CLOCK = '1991-10-01T14:30:00';

// Opens the player; `query` and `hash` add to the address; `prepare(page)` runs before it loads
// (an init script, say). Errors of the page are collected.
export async function openPlayer(
  browser,
  url,
  { query = '', hash = '', viewport = null, prepare = async () => {} } = {},
) {
  const page = await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  await prepare(page);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (/Content.Security.Policy|RuntimeError|unreachable/i.test(message.text()))
      errors.push(message.text());
  });
  await page.goto(`${url}index.html?${query}${hash ? `#p=${hash}` : ''}`);
  await page.waitForFunction(() => window.orvaplayer && window.orvaplayer.status(), {
    timeout: 60000,
  });
  return { page, errors };
}

// Resolves true once the tour waits for input at `pause` (any pause when null).
export function atPause(page, pause, timeout = 30000) {
  return page
    .waitForFunction(
      (want) => {
        const status = window.orvaplayer.status();
        return (
          window.orvaplayer.waiting() &&
          status &&
          !status.chapterListOpen &&
          (want === null || status.pause === want)
        );
      },
      { timeout, polling: 10 },
      pause,
    )
    .then(
      () => true,
      () => false,
    );
}

export const statusOf = (page) => page.evaluate(() => window.orvaplayer.status());
export const shownScreen = async (page) =>
  Buffer.from(await page.evaluate(() => window.orvaplayer.shown()), 'base64');

// Taps the middle of the screen.
export async function tapScreen(page) {
  const box = await (await page.$('#screen')).boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

// A swipe across the screen, to the right (dx > 0) or the left.
export async function swipeScreen(page, dx) {
  const box = await (await page.$('#screen')).boundingBox();
  const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
  await page.touchscreen.touchStart(x - dx / 2, y);
  await page.touchscreen.touchMove(x, y);
  await page.touchscreen.touchMove(x + dx / 2, y);
  await page.touchscreen.touchEnd();
}

// Every way the player waits, for the stacks at its waits (the page opened with ?probe): taps
// along the whole path, BKSP, the chapter list by key and by button, auto mode, a stand's
// countdown and loops, all on the virtual clock.
export async function walkEveryWait(browser, url) {
  const stacks = new Set();
  const collect = async (page) => {
    for (const name of await page.evaluate(() => window.orvaplayer.waitStacks())) stacks.add(name);
    await page.close();
  };
  const query = `virtual-time&clock=${CLOCK}&probe`;
  {
    const { page } = await openPlayer(browser, url, {
      query,
      viewport: { width: 390, height: 844, hasTouch: true, isMobile: true },
    });
    const steps = (await page.evaluate(() => window.orvaplayer.path())).steps;
    for (let pause = 1; pause <= steps.length; ++pause) {
      if (!(await atPause(page, pause))) break;
      await tapScreen(page);
    }
    await collect(page);
  }
  {
    const { page } = await openPlayer(browser, url, { query, hash: 'printer_prompt' });
    for (let pause = 72; pause >= 60; pause -= 3) {
      if (!(await atPause(page, pause))) break;
      await page.keyboard.press('Backspace');
    }
    await atPause(page, null);
    await page.keyboard.press('F2');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await atPause(page, null);
    await page.click('#chapters');
    await page.keyboard.press('3');
    await atPause(page, null);
    await page.keyboard.press('F9');
    await page.click('#play');
    await page
      .waitForFunction(() => window.orvaplayer.ended() || window.orvaplayer.status().pause > 40, {
        timeout: 60000,
      })
      .catch(() => {});
    await collect(page);
  }
  {
    const { page } = await openPlayer(browser, url, { query: `${query}&kiosk=3&auto=0.5` });
    await page
      .waitForFunction(() => window.orvaplayer.starts() >= 2, { timeout: 120000 })
      .catch(() => {});
    await page.keyboard.press('a');
    await page
      .waitForFunction(() => window.orvaplayer.status().auto, { timeout: 30000 })
      .catch(() => {});
    await collect(page);
  }
  return stacks;
}
