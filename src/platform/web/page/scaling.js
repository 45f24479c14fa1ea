// How big the PC's 640 x 400 picture is drawn, in device pixels, for the room the page has.
// "exact": every source pixel k x k device pixels, the largest whole k that fits; where not even
// k = 1 fits (a phone's narrow screen), "shrunk": the picture made smaller, smoothly, to fit.
// "4:3": the monitor's shape, each source pixel 1 wide and 1.2 high; drawn by an integer
// prescale to at least the picture's size and one smooth step down, so that no edge blurs by
// more than one device pixel.

export const SOURCE_WIDTH = 640, SOURCE_HEIGHT = 400;

// Pure: the picture's size (device pixels) and how to draw it, for a room of roomWidth x
// roomHeight device pixels.
export function fitPicture(roomWidth, roomHeight, mode) {
  if (mode === '4:3') {
    const unit = Math.max(1, Math.floor(Math.min(roomWidth / 4, roomHeight / 3)));
    const width = 4 * unit, height = 3 * unit;
    return {
      mode, width, height,
      prescaleX: Math.max(1, Math.ceil(width / SOURCE_WIDTH)),
      prescaleY: Math.max(1, Math.ceil(height / SOURCE_HEIGHT)),
    };
  }
  const room = Math.min(roomWidth / SOURCE_WIDTH, roomHeight / SOURCE_HEIGHT);
  if (room < 1) {
    const width = Math.max(1, Math.floor(SOURCE_WIDTH * room));
    const height = Math.max(1, Math.floor(width * SOURCE_HEIGHT / SOURCE_WIDTH));
    return { mode: 'shrunk', width, height, prescaleX: 1, prescaleY: 1 };
  }
  const scale = Math.floor(room);
  return { mode: 'exact', width: SOURCE_WIDTH * scale, height: SOURCE_HEIGHT * scale, scale };
}

// Where the picture goes in a room that starts at CSS pixel (left, top) and is width x height CSS
// pixels, at `ratio` device pixels a CSS pixel: the largest picture that fits, its top-left corner
// on a whole device pixel, centred to within one. Returns the fit and the canvas's CSS box
// relative to the room.
export function placePicture(room, ratio, mode) {
  const left = Math.ceil(room.left * ratio - 1e-6), top = Math.ceil(room.top * ratio - 1e-6);
  const right = Math.floor((room.left + room.width) * ratio + 1e-6);
  const bottom = Math.floor((room.top + room.height) * ratio + 1e-6);
  const fit = fitPicture(right - left, bottom - top, mode);
  const x = left + Math.max(0, Math.floor((right - left - fit.width) / 2));
  const y = top + Math.max(0, Math.floor((bottom - top - fit.height) / 2));
  return {
    fit,
    box: {
      left: x / ratio - room.left, top: y / ratio - room.top,
      width: fit.width / ratio, height: fit.height / ratio,
    },
  };
}
