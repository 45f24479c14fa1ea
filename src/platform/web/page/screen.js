// The PC's screen on the canvas: page 0 drawn cell by cell into a 640 x 400 source picture by the
// cell painter (apps/cell_painter.cpp, compiled to wasm) with the glyph atlas and the palette the
// build writes, scaled onto the canvas as scaling.js says
// (following resizes, zoom and moves between monitors), and the blink, in the phases of the
// program's clock as the terminal and the window blink, which stops after 5 s of blinking, or at
// once when the browser asks for reduced motion, unless the viewer turns it on.
import { placePicture, SOURCE_WIDTH as WIDTH, SOURCE_HEIGHT as HEIGHT } from './scaling.js';

const COLUMNS = 80,
  ROWS = 25,
  CELL_H = 16,
  PAGE_BYTES = 4000;
// Blinking that lasts longer than this could not be stopped by the viewer in time.
const BLINK_LASTS_MS = 5000;

const screen = {
  canvas: null,
  context: null,
  stage: null,
  source: null,
  sourceContext: null,
  picture: null,
  pixels: null, // the painter's pixels, as the canvas takes them and as words
  prescaled: null, // the 4:3 mode's integer prescale of the source
  painter: null, // the painter's exports, its handle and its page
  unicode: null, // code page 437 code -> character
  shown: new Uint8Array(PAGE_BYTES), // the page the picture shows: the painter's own, once set up
  anyShown: false,
  blinkOn: true, // the phase the blinking cells are drawn in
  blinking: false, // whether they blink now
  blinkTimer: 0, // the next turn of the phase
  blinkEndTimer: 0,
  // The blink stands in its visible phase once it has blinked its time, until no cell blinks.
  blinkHeld: false,
  blinkChoice: 'auto', // 'on' or 'off' once the viewer chose; 'auto' blinks its time
  reducedMotion: null, // the media query, when the browser has one
  onBlinkChange: () => {},
  // The program's monotonic clock (microseconds) as it last presented, and the page's time then:
  // the blink goes on from it at the browser's pace. Until the program comes it is the live
  // platform's own clock, performance.now. (A virtual clock stands still while the program waits;
  // the blink does not.)
  clock: { programUs: 0, atMs: 0 },
  phaseChanges: 0, // how often the blinking cells changed phase (the tests read it)
  firstScreenShown: false,
  mode: 'auto', // the scaling asked for (scaling.js's MODES)
  fit: null, // how the picture is drawn now
  box: null, // the canvas's CSS box in the stage
  corrections: 0, // mends of the box since it was placed
  resolutionQuery: null,
};

// `painter`: the cell painter's wasm, small enough to be compiled at once.
export function setUpScreen({ canvas, stage, mode, painter: painterBytes }) {
  Object.assign(screen, { canvas, stage, mode });
  // The page's style shapes the room by the mode asked for, from the first frame's layout on.
  stage.dataset.mode = mode;
  screen.context = canvas.getContext('2d', { alpha: false });
  screen.source = document.createElement('canvas');
  screen.source.width = WIDTH;
  screen.source.height = HEIGHT;
  screen.sourceContext = screen.source.getContext('2d', { alpha: false });
  const painter = makeCellPainter(painterBytes);
  screen.painter = painter;
  screen.shown = painter.shown;
  screen.picture = painter.picture;
  screen.pixels = painter.pixels;
  // The observer's first call, after the first frame's layout and before its paint, fits the
  // picture: fitting now would lay out the page once more before that frame.
  new ResizeObserver(fitScreen).observe(stage);
  try {
    new ResizeObserver(checkDevicePixels).observe(canvas, { box: 'device-pixel-content-box' });
  } catch {
    // A browser without device-pixel boxes lays out as placed.
  }
  addEventListener('resize', fitScreen);
  followResolution();
  followMotionPreference();
}

// The atlas: the glyphs, each code's Unicode character (two bytes), the palette (three bytes).
export function setFont(atlas) {
  screen.unicode = loadGlyphAtlas(screen.painter, atlas);
}

// A cell painter of its own (the screen has one; the page's pictures of other screens another):
// its exports, with views of the page it draws, the page it shows and its pixels.
export function makeCellPainter(bytes) {
  const fail = (code) => {
    throw new Error(`the cell painter stopped (${code})`);
  };
  const { exports } = new WebAssembly.Instance(new WebAssembly.Module(bytes), {
    wasi_snapshot_preview1: { proc_exit: fail },
  });
  if (exports._initialize) exports._initialize();
  const handle = exports.painter_create();
  const memory = exports.memory.buffer;
  const pixels = exports.painter_pixels(handle);
  return {
    draw: (blinkVisible) => exports.painter_draw(handle, blinkVisible),
    blinkVisibleAt: (us) => exports.painter_blink_visible_at(us) !== 0,
    nextBlinkChange: (us) => exports.painter_next_blink_change(us),
    page: new Uint8Array(memory, exports.painter_page(handle), PAGE_BYTES),
    glyphs: new Uint8Array(memory, exports.painter_glyphs(handle), 256 * CELL_H),
    ink: new Uint32Array(memory, exports.painter_ink(handle), 16),
    shown: new Uint8Array(memory, exports.painter_shown(handle), PAGE_BYTES),
    picture: new ImageData(
      new Uint8ClampedArray(memory, pixels, 4 * WIDTH * HEIGHT),
      WIDTH,
      HEIGHT,
    ),
    pixels: new Uint32Array(memory, pixels, WIDTH * HEIGHT),
  };
}

// Gives a painter the atlas's glyphs and palette; returns each code's character.
export function loadGlyphAtlas(painter, atlas) {
  painter.glyphs.set(atlas.subarray(0, 256 * CELL_H));
  const unicode = [];
  for (let code = 0; code < 256; ++code) {
    const at = 256 * CELL_H + 2 * code;
    unicode.push(String.fromCharCode(atlas[at] | (atlas[at + 1] << 8)));
  }
  // The canvas takes pixels as little-endian 32-bit ABGR words.
  const palette = 256 * CELL_H + 2 * 256;
  for (let colour = 0; colour < 16; ++colour) {
    const [red, green, blue] = atlas.subarray(palette + 3 * colour, palette + 3 * colour + 3);
    painter.ink[colour] = (0xff000000 | (blue << 16) | (green << 8) | red) >>> 0;
  }
  return unicode;
}

export const shownPage = () => screen.shown;
export const characters = () => screen.unicode;
export const scalingMode = () => screen.mode;

export function setScalingMode(mode) {
  screen.mode = mode;
  screen.stage.dataset.mode = mode;
  fitScreen();
}

// --- Drawing the source picture ----------------------------------------------------------------

// Has the painter draw the cells that differ from what is shown (and the blinking ones where the
// phase turned) and puts only their rows on the canvas.
function show(page) {
  const visible = blinkVisibleNow();
  screen.painter.page.set(page);
  const drawn = screen.painter.draw(visible ? 1 : 0);
  const top = drawn & 0xff,
    rows = (drawn >> 8) & 0xff,
    blinking = (drawn & 0x10000) !== 0;
  if (blinking && visible !== screen.blinkOn) {
    screen.phaseChanges += 1;
    screen.canvas.dataset.phaseChanges = String(screen.phaseChanges);
  }
  screen.blinkOn = visible;
  screen.anyShown = true;
  if (rows > 0) {
    screen.sourceContext.putImageData(screen.picture, 0, 0, 0, top * CELL_H, WIDTH, rows * CELL_H);
    paint(top * CELL_H, (top + rows) * CELL_H);
    if (!screen.firstScreenShown) {
      screen.firstScreenShown = true;
      // The benchmark's first-paint figure: the frame that shows the first screen.
      requestAnimationFrame(() => performance.mark('orvademo-first-screen'));
    }
  }
  keepBlinking(blinking);
}

// The program's clock now, in microseconds.
function programNow() {
  const { programUs, atMs } = screen.clock;
  return programUs + (performance.now() - atMs) * 1000;
}

// The phase the blinking cells show in: the program's clock's while they blink, else visible.
function blinkVisibleNow() {
  return !screen.blinking || screen.painter.blinkVisibleAt(programNow());
}

// A timer runs only while some cell blinks and blinking is allowed.
function keepBlinking(blinking) {
  if (!blinking) screen.blinkHeld = false;
  const blinks = blinking && blinkingAllowed() && !screen.blinkHeld;
  if (blinks === screen.blinking) return;
  screen.blinking = blinks;
  if (blinks) {
    if (screen.blinkChoice === 'auto') screen.blinkEndTimer = setTimeout(holdBlink, BLINK_LASTS_MS);
    turnBlink();
  } else {
    stopBlinkTimers();
    if (!screen.blinkOn) show(screen.shown);
  }
}

// Draws the blinking cells in the clock's phase and waits for its next turn.
function turnBlink() {
  if (blinkVisibleNow() !== screen.blinkOn) show(screen.shown);
  waitForBlinkTurn();
}

function waitForBlinkTurn() {
  clearTimeout(screen.blinkTimer);
  const now = programNow();
  // A timer that fires a little early finds the same phase and waits the rest.
  const ms = Math.max(1, Math.ceil((screen.painter.nextBlinkChange(now) - now) / 1000));
  screen.blinkTimer = setTimeout(turnBlink, ms);
}

function stopBlinkTimers() {
  clearTimeout(screen.blinkTimer);
  clearTimeout(screen.blinkEndTimer);
  screen.blinkTimer = 0;
  screen.blinkEndTimer = 0;
}

function blinkingAllowed() {
  if (screen.blinkChoice !== 'auto') return screen.blinkChoice === 'on';
  return !(screen.reducedMotion && screen.reducedMotion.matches);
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
  for (let cell = 0; cell < COLUMNS * ROWS; ++cell)
    if (screen.shown[2 * cell + 1] & 0x80) return true;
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

// `programUs`: the program's monotonic clock as it presents, which the blink follows.
export function present(page, programUs) {
  if (programUs !== undefined) screen.clock = { programUs, atMs: performance.now() };
  show(page);
  // The clock may have jumped (a virtual one does): the next turn is the new clock's.
  if (screen.blinking) waitForBlinkTurn();
}

// A picture to stand in for the program's screen until it shows one (the page's poster).
export function presentUnlessShown(page) {
  if (!screen.anyShown) show(page);
}

// --- Scaling onto the canvas -------------------------------------------------------------------

// Puts source rows [top, bottom) on the canvas as the fit says.
function paint(top, bottom) {
  const { context, fit, source } = screen;
  if (!fit) return;
  if (fit.mode === 'exact') {
    context.imageSmoothingEnabled = false;
    context.drawImage(
      source,
      0,
      top,
      WIDTH,
      bottom - top,
      0,
      top * fit.scale,
      fit.width,
      (bottom - top) * fit.scale,
    );
    return;
  }
  // Each prescaled row depends on one source row, but the smooth step blends neighbours: the
  // whole picture is smoothed again.
  const prescaled = screen.prescaled.getContext('2d', { alpha: false });
  prescaled.imageSmoothingEnabled = false;
  prescaled.drawImage(
    source,
    0,
    top,
    WIDTH,
    bottom - top,
    0,
    top * fit.prescaleY,
    WIDTH * fit.prescaleX,
    (bottom - top) * fit.prescaleY,
  );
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
  const same =
    screen.fit &&
    screen.fit.width === fit.width &&
    screen.fit.height === fit.height &&
    screen.fit.mode === fit.mode;
  screen.box = box;
  screen.corrections = 0;
  placeCanvas(box);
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

function placeCanvas(box) {
  Object.assign(screen.canvas.style, {
    left: `${box.left}px`,
    top: `${box.top}px`,
    width: `${box.width}px`,
    height: `${box.height}px`,
  });
}

// Layout rounds in ways a page cannot see beforehand; the canvas's size in device pixels, as
// the browser reports it, must be the backing store's, else the browser resamples the picture
// and a row or column of device pixels is lost or blended. A size that came out a device pixel
// off is mended by that much, at most a few times (each a new layout).
const MAX_CORRECTIONS = 4;
function checkDevicePixels(entries) {
  const { canvas, fit, box } = screen;
  const entry = entries[entries.length - 1];
  if (!fit || !box || !entry.devicePixelContentBoxSize) return;
  const { inlineSize: width, blockSize: height } = entry.devicePixelContentBoxSize[0];
  canvas.dataset.devicePixels = `${width}x${height}`;
  // A report of a box placed before the latest is not this box's.
  const laidOut = entry.contentRect;
  if (Math.abs(laidOut.width - box.width) > 0.05 || Math.abs(laidOut.height - box.height) > 0.05)
    return;
  if ((width === fit.width && height === fit.height) || screen.corrections >= MAX_CORRECTIONS)
    return;
  // Rounding is off by a device pixel or two; more is a browser that reports in other units (an
  // emulated ratio counts CSS pixels), whose layout is not to be mended by it.
  if (Math.abs(width - fit.width) > 2 || Math.abs(height - fit.height) > 2) return;
  screen.corrections += 1;
  const ratio = devicePixelRatio || 1;
  const mended = (css, got, wanted) => {
    if (got === wanted) return css;
    const grid = Math.ceil((css + (wanted - got) / ratio) * 64 - 1e-6) / 64;
    return grid !== css ? grid : css + Math.sign(wanted - got) / 64;
  };
  const corrected = {
    ...box,
    width: mended(box.width, width, fit.width),
    height: mended(box.height, height, fit.height),
  };
  // In the next frame: a change in this observer's own call would be one more of the same depth,
  // which the browser reports as a loop. Only the size changes; the corner stays.
  requestAnimationFrame(() => {
    if (screen.box !== box) return;
    screen.box = corrected;
    placeCanvas(corrected);
  });
}

// A change of the device pixel ratio (zoom, another monitor) fires no resize on the room itself.
function followResolution() {
  if (!window.matchMedia) return;
  screen.resolutionQuery = matchMedia(`(resolution: ${devicePixelRatio}dppx)`);
  screen.resolutionQuery.addEventListener(
    'change',
    () => {
      followResolution();
      fitScreen();
    },
    { once: true },
  );
}

// For tests: the 640 x 400 source picture's pixel words, and a repaint from them.
export const sourcePixels = () => screen.pixels;
export function repaintSource() {
  screen.sourceContext.putImageData(screen.picture, 0, 0);
  paint(0, HEIGHT);
}
