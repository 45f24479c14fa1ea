// The devices most people have, as the page's tests open it: [width, height, device pixel ratio]
// in CSS pixels. Phones and a phone held sideways, tablets both ways, laptops and desks.
export const DEVICES = [
  [390, 844, 3],
  [360, 800, 3],
  [412, 915, 2.625],
  [844, 390, 3],
  [768, 1024, 2],
  [1024, 768, 2],
  [1280, 800, 1.5],
  [1366, 768, 1],
  [1440, 900, 2],
  [1920, 1080, 1],
  [2560, 1440, 1],
];

// Puppeteer's viewport for a device: phones are mobile with touch, a phone sideways is mobile.
export const viewportOf = ([width, height, deviceScaleFactor]) => ({
  width,
  height,
  deviceScaleFactor,
  isMobile: width < 700 || height < 500,
  hasTouch: width < 700,
});

export const deviceName = ([width, height, ratio]) => `${width} x ${height} @ ${ratio}`;
