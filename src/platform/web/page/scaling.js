// How big the PC's 640 x 400 picture is drawn, in device pixels, for the room the page has.
// "sharp": as large as the room allows, drawn by an integer prescale to the smallest whole k that
// covers it and one smooth step down, so that every edge is within one device pixel and no PC
// pixel is visibly wider than its neighbour. "exact": every source pixel k x k device pixels, the
// largest whole k that fits. "auto" (the default) takes exact where it gives at least
// EXACT_SHARE of the sharp picture's width, sharp elsewhere. "4:3": the monitor's shape, each
// source pixel 1 wide and 1.2 high, drawn as sharp is.

export const SOURCE_WIDTH = 640,
  SOURCE_HEIGHT = 400;
export const MODES = ['auto', 'sharp', 'exact', '4:3'];
// Below this share of the room's picture exact pixels look like a thumbnail.
export const EXACT_SHARE = 0.9;

function smoothFit(mode, width, height) {
  return {
    mode,
    width,
    height,
    prescaleX: Math.max(1, Math.ceil(width / SOURCE_WIDTH)),
    prescaleY: Math.max(1, Math.ceil(height / SOURCE_HEIGHT)),
  };
}

// Pure: the picture's size (device pixels) and how to draw it, for a room of roomWidth x
// roomHeight device pixels.
export function fitPicture(roomWidth, roomHeight, mode) {
  if (mode === '4:3') {
    const unit = Math.max(1, Math.floor(Math.min(roomWidth / 4, roomHeight / 3)));
    return smoothFit(mode, 4 * unit, 3 * unit);
  }
  const width = Math.max(
    1,
    Math.floor(Math.min(roomWidth, (roomHeight * SOURCE_WIDTH) / SOURCE_HEIGHT)),
  );
  const sharp = smoothFit(
    'sharp',
    width,
    Math.max(1, Math.round((width * SOURCE_HEIGHT) / SOURCE_WIDTH)),
  );
  const scale = Math.floor(Math.min(roomWidth / SOURCE_WIDTH, roomHeight / SOURCE_HEIGHT));
  // Not even k = 1 fits: exact pixels cannot be had, the picture is made smaller.
  if (mode === 'sharp' || scale < 1) return sharp;
  if (mode === 'auto' && SOURCE_WIDTH * scale < EXACT_SHARE * sharp.width) return sharp;
  return { mode: 'exact', width: SOURCE_WIDTH * scale, height: SOURCE_HEIGHT * scale, scale };
}

// Layout keeps lengths in 1/64 CSS pixel units and drops what is finer: a length given on that
// grid, just above its exact value, is laid out as given and lands on the device pixel wanted.
const LAYOUT_UNIT = 64;
const onLayoutGrid = (cssPixels) => Math.ceil(cssPixels * LAYOUT_UNIT - 1e-6) / LAYOUT_UNIT;

// Where the picture goes in a room that starts at CSS pixel (left, top) and is width x height CSS
// pixels, at `ratio` device pixels a CSS pixel: the largest picture that fits, its top-left corner
// on a whole device pixel, centred to within one. Returns the fit and the canvas's CSS box
// relative to the room, each edge on the layout's grid at or just after its device pixel.
export function placePicture(room, ratio, mode) {
  const left = Math.ceil(room.left * ratio - 1e-6),
    top = Math.ceil(room.top * ratio - 1e-6);
  const right = Math.floor((room.left + room.width) * ratio + 1e-6);
  const bottom = Math.floor((room.top + room.height) * ratio + 1e-6);
  const fit = fitPicture(right - left, bottom - top, mode);
  const x = left + Math.max(0, Math.floor((right - left - fit.width) / 2));
  const y = top + Math.max(0, Math.floor((bottom - top - fit.height) / 2));
  const boxLeft = onLayoutGrid(x / ratio - room.left),
    boxTop = onLayoutGrid(y / ratio - room.top);
  return {
    fit,
    box: {
      left: boxLeft,
      top: boxTop,
      width: onLayoutGrid((x + fit.width) / ratio - room.left) - boxLeft,
      height: onLayoutGrid((y + fit.height) / ratio - room.top) - boxTop,
    },
  };
}
