// The PC's screen on the canvas: page 0 drawn cell by cell into a 640 x 400 source picture with
// the glyph atlas and the palette the build writes, scaled onto the canvas as scaling.js says
// (following resizes, zoom and moves between monitors), and the blink, which stops after 5 s of
// blinking, or at once when the browser asks for reduced motion, unless the viewer turns it on.
import { placePicture, SOURCE_WIDTH as WIDTH, SOURCE_HEIGHT as HEIGHT } from './scaling.js';

const COLUMNS = 80, ROWS = 25, CELL_W = 8, CELL_H = 16, PAGE_BYTES = 4000;
// The PC's blink: 16 frames on, 16 off.
const BLINK_HALF_PERIOD_MS = 1000 / 1.875 / 2;
// Blinking that lasts longer than this could not be stopped by the viewer in time.
const BLINK_LASTS_MS = 5000;

const screen = {
  canvas: null, context: null, stage: null,
  source: null, sourceContext: null, picture: null, pixels: null,
  prescaled: null,             // the 4:3 mode's integer prescale of the source
  glyphs: null,                // 256 x 16 rows, bit 7 leftmost
  unicode: null,               // code page 437 code -> character
  ink: null,                   // colour number -> canvas pixel word
  shown: new Uint8Array(PAGE_BYTES),
  anyShown: false,
  blinkOn: true,
  blinkTimer: 0,
  blinkEndTimer: 0,
  // The blink stands in its visible phase once it has blinked its time, until no cell blinks.
  blinkHeld: false,
  blinkChoice: 'auto',         // 'on' or 'off' once the viewer chose; 'auto' blinks its time
  reducedMotion: null,         // the media query, when the browser has one
  onBlinkChange: () => {},
  phaseChanges: 0,             // how often the blinking cells changed phase (the tests read it)
  firstScreenShown: false,
  mode: 'exact',
  fit: null,
  resolutionQuery: null,
};

export function setUpScreen({ canvas, stage, mode }) {
  Object.assign(screen, { canvas, stage, mode });
  screen.context = canvas.getContext('2d', { alpha: false });
  screen.source = document.createElement('canvas');
  screen.source.width = WIDTH;
  screen.source.height = HEIGHT;
  screen.sourceContext = screen.source.getContext('2d', { alpha: false });
  screen.picture = screen.sourceContext.createImageData(WIDTH, HEIGHT);
  screen.pixels = new Uint32Array(screen.picture.data.buffer);
  // The observer's first call, after the first frame's layout and before its paint, fits the
  // picture: fitting now would lay out the page once more before that frame.
  new ResizeObserver(fitScreen).observe(stage);
  addEventListener('resize', fitScreen);
  followResolution();
  followMotionPreference();
}

// The atlas: the glyphs, each code's Unicode character (two bytes), the palette (three bytes).
export function setFont(atlas) {
  screen.glyphs = atlas.subarray(0, 256 * CELL_H);
  screen.unicode = [];
  for (let code = 0; code < 256; ++code) {
    const at = 256 * CELL_H + 2 * code;
    screen.unicode.push(String.fromCharCode(atlas[at] | (atlas[at + 1] << 8)));
  }
  // The canvas takes pixels as little-endian 32-bit ABGR words.
  const palette = 256 * CELL_H + 2 * 256;
  screen.ink = [];
  for (let colour = 0; colour < 16; ++colour) {
    const [red, green, blue] = atlas.subarray(palette + 3 * colour, palette + 3 * colour + 3);
    screen.ink.push((0xff000000 | (blue << 16) | (green << 8) | red) >>> 0);
  }
}

export const shownPage = () => screen.shown;
export const characters = () => screen.unicode;
export const scalingMode = () => screen.mode;

export function setScalingMode(mode) {
  screen.mode = mode;
  fitScreen();
}

// --- Drawing the source picture ----------------------------------------------------------------

function drawCell(cell, character, attribute) {
  const { pixels, ink, glyphs } = screen;
  const fore = ink[attribute & 0x0f], back = ink[(attribute >> 4) & 0x07];
  const hidden = (attribute & 0x80) !== 0 && !screen.blinkOn;
  const row = Math.floor(cell / COLUMNS), column = cell % COLUMNS;
  let at = row * CELL_H * WIDTH + column * CELL_W;
  const glyph = character * CELL_H;
  for (let y = 0; y < CELL_H; ++y, at += WIDTH) {
    const bits = hidden ? 0 : glyphs[glyph + y];
    for (let x = 0; x < CELL_W; ++x) pixels[at + x] = (bits & (0x80 >> x)) ? fore : back;
  }
}

// Draws the cells that differ from what is shown and puts only their rows on the canvas.
function show(page, onlyBlinking) {
  const { shown } = screen;
  let top = ROWS, bottom = -1, blinking = false;
  for (let cell = 0; cell < COLUMNS * ROWS; ++cell) {
    const character = page[2 * cell], attribute = page[2 * cell + 1];
    const blinks = (attribute & 0x80) !== 0;
    blinking ||= blinks;
    const changed = !screen.anyShown || shown[2 * cell] !== character || shown[2 * cell + 1] !== attribute;
    if (onlyBlinking ? !blinks : !changed) continue;
    drawCell(cell, character, attribute);
    const row = Math.floor(cell / COLUMNS);
    top = Math.min(top, row);
    bottom = Math.max(bottom, row);
  }
  if (page !== shown) shown.set(page);
  screen.anyShown = true;
  if (bottom >= 0) {
    screen.sourceContext.putImageData(screen.picture, 0, 0, 0, top * CELL_H, WIDTH, (bottom - top + 1) * CELL_H);
    paint(top * CELL_H, (bottom + 1) * CELL_H);
    if (!screen.firstScreenShown) {
      screen.firstScreenShown = true;
      // The benchmark's first-paint figure: the frame that shows the first screen.
      requestAnimationFrame(() => performance.mark('orvademo-first-screen'));
    }
  }
  keepBlinking(blinking);
}

// A timer runs only while some cell blinks and blinking is allowed.
function keepBlinking(blinking) {
  if (!blinking) screen.blinkHeld = false;
  const blinks = blinking && blinkingAllowed() && !screen.blinkHeld;
  if (blinks && !screen.blinkTimer) {
    screen.blinkTimer = setInterval(flipBlink, BLINK_HALF_PERIOD_MS);
    if (screen.blinkChoice === 'auto') screen.blinkEndTimer = setTimeout(holdBlink, BLINK_LASTS_MS);
  } else if (!blinks && screen.blinkTimer) {
    stopBlinkTimers();
    if (!screen.blinkOn) flipBlink();
  }
}

function stopBlinkTimers() {
  clearInterval(screen.blinkTimer);
  clearTimeout(screen.blinkEndTimer);
  screen.blinkTimer = 0;
  screen.blinkEndTimer = 0;
}

function blinkingAllowed() {
  if (screen.blinkChoice !== 'auto') return screen.blinkChoice === 'on';
  return !(screen.reducedMotion && screen.reducedMotion.matches);
}

function flipBlink() {
  screen.blinkOn = !screen.blinkOn;
  screen.phaseChanges += 1;
  screen.canvas.dataset.phaseChanges = String(screen.phaseChanges);
  show(screen.shown, true);
}

// The blink has blinked its time: the blinking cells stay in their visible phase.
function holdBlink() {
  screen.blinkHeld = true;
  keepBlinking(true);
  screen.onBlinkChange(false);
}

// Whether the blinking cells blink: the viewer's choice overrides the time limit and the
// browser's preference.
export function setBlinking(on) {
  screen.blinkChoice = on ? 'on' : 'off';
  screen.blinkHeld = false;
  clearTimeout(screen.blinkEndTimer);
  screen.blinkEndTimer = 0;
  keepBlinking(hasBlinkingCells());
}

export const blinkingOn = () => blinkingAllowed() && !screen.blinkHeld;

// listener(blinking) hears when the page stops or starts the blink itself.
export function listenToBlinking(listener) {
  screen.onBlinkChange = listener;
}

function hasBlinkingCells() {
  for (let cell = 0; cell < COLUMNS * ROWS; ++cell) if (screen.shown[2 * cell + 1] & 0x80) return true;
  return false;
}

// prefers-reduced-motion stops the blink at once, and a change of it is followed.
function followMotionPreference() {
  if (!window.matchMedia) return;
  screen.reducedMotion = matchMedia('(prefers-reduced-motion: reduce)');
  screen.reducedMotion.addEventListener('change', () => {
    if (screen.anyShown) keepBlinking(hasBlinkingCells());
    screen.onBlinkChange(blinkingOn());
  });
}

export function present(page) {
  show(page, false);
}

// --- Scaling onto the canvas -------------------------------------------------------------------

// Puts source rows [top, bottom) on the canvas as the fit says.
function paint(top, bottom) {
  const { context, fit, source } = screen;
  if (!fit) return;
  if (fit.mode === 'exact') {
    context.imageSmoothingEnabled = false;
    context.drawImage(source, 0, top, WIDTH, bottom - top, 0, top * fit.scale, fit.width, (bottom - top) * fit.scale);
    return;
  }
  // Each prescaled row depends on one source row, but the smooth step blends neighbours: the
  // whole picture is smoothed again.
  const prescaled = screen.prescaled.getContext('2d', { alpha: false });
  prescaled.imageSmoothingEnabled = false;
  prescaled.drawImage(source, 0, top, WIDTH, bottom - top,
                      0, top * fit.prescaleY, WIDTH * fit.prescaleX, (bottom - top) * fit.prescaleY);
  context.imageSmoothingEnabled = true;
  context.imageSmoothingQuality = 'low';
  context.drawImage(screen.prescaled, 0, 0, fit.width, fit.height);
}

// Sizes the canvas's backing store to the fit and its CSS box to that at the device pixel ratio,
// then draws the whole picture again.
export function fitScreen() {
  const { canvas, stage } = screen;
  if (!canvas) return;
  const ratio = devicePixelRatio || 1;
  const room = stage.getBoundingClientRect();
  const { fit, box } = placePicture(room, ratio, screen.mode);
  const same = screen.fit && screen.fit.width === fit.width && screen.fit.height === fit.height &&
               screen.fit.mode === fit.mode;
  Object.assign(canvas.style, {
    left: `${box.left}px`, top: `${box.top}px`, width: `${box.width}px`, height: `${box.height}px`,
  });
  canvas.dataset.mode = fit.mode;
  if (same) return;
  screen.fit = fit;
  canvas.width = fit.width;
  canvas.height = fit.height;
  if (fit.mode !== 'exact') {
    screen.prescaled ||= document.createElement('canvas');
    screen.prescaled.width = WIDTH * fit.prescaleX;
    screen.prescaled.height = HEIGHT * fit.prescaleY;
  }
  paint(0, HEIGHT);
}

// A change of the device pixel ratio (zoom, another monitor) fires no resize on the room itself.
function followResolution() {
  if (!window.matchMedia) return;
  screen.resolutionQuery = matchMedia(`(resolution: ${devicePixelRatio}dppx)`);
  screen.resolutionQuery.addEventListener('change', () => {
    followResolution();
    fitScreen();
  }, { once: true });
}

// For tests: the 640 x 400 source picture's pixel words, and a repaint from them.
export const sourcePixels = () => screen.pixels;
export function repaintSource() {
  screen.sourceContext.putImageData(screen.picture, 0, 0);
  paint(0, HEIGHT);
}
