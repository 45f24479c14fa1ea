// Small pictures of the guided path's screens (the chapters' pictures, the progress bar's
// preview): each pause's golden screen drawn by a cell painter of its own, as the screen's is,
// with the blinking cells in their visible phase, then scaled down by area, so that every device
// pixel of the picture is the mean of the PC pixels it covers and no thin line drops out.
import { makeCellPainter, loadGlyphAtlas } from './screen.js';
import { cellPainter, glyphAtlas, firstScreen, pauseLabels } from './screen_parts.js';
import { posterScreens, fromBase64 } from './packed_files.js';
import { SOURCE_WIDTH as WIDTH, SOURCE_HEIGHT as HEIGHT } from './scaling.js';

const pictures = { painter: null };

function painter() {
  if (!pictures.painter) {
    pictures.painter = makeCellPainter(fromBase64(cellPainter));
    loadGlyphAtlas(pictures.painter, fromBase64(glyphAtlas));
  }
  return pictures.painter;
}

// The golden screen of the pause `label` (4000 bytes of cells), or null where the build has
// none; the first pause's is the program's first screen.
export async function goldenScreen(label) {
  if (label === pauseLabels[0]) return fromBase64(firstScreen);
  const page = (await posterScreens()).get(label);
  return page && page.length === 4000 ? page : null;
}

// For each of `size` device pixels across a source of `source` pixels: the source pixels it
// covers and how much of each, summing to 1.
function areaWeights(size, source) {
  const step = source / size;
  return Array.from({ length: size }, (_, i) => {
    const from = i * step,
      to = (i + 1) * step;
    const taps = [];
    for (let s = Math.floor(from); s < Math.min(source, Math.ceil(to)); ++s) {
      const weight = (Math.min(to, s + 1) - Math.max(from, s)) / step;
      if (weight > 0) taps.push([s, weight]);
    }
    return taps;
  });
}

// The painter's 640 x 400 pixel words scaled to width x height by area, as RGBA bytes.
export function scaledByArea(words, width, height) {
  const across = areaWeights(width, WIDTH),
    down = areaWeights(height, HEIGHT);
  // Across first, each source row into width columns of red, green and blue.
  const rows = new Float32Array(HEIGHT * width * 3);
  for (let y = 0; y < HEIGHT; ++y) {
    for (let x = 0; x < width; ++x) {
      let red = 0,
        green = 0,
        blue = 0;
      for (const [s, weight] of across[x]) {
        const word = words[y * WIDTH + s];
        red += weight * (word & 0xff);
        green += weight * ((word >>> 8) & 0xff);
        blue += weight * ((word >>> 16) & 0xff);
      }
      const at = 3 * (y * width + x);
      rows[at] = red;
      rows[at + 1] = green;
      rows[at + 2] = blue;
    }
  }
  const out = new Uint8ClampedArray(4 * width * height);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      let red = 0,
        green = 0,
        blue = 0;
      for (const [s, weight] of down[y]) {
        const at = 3 * (s * width + x);
        red += weight * rows[at];
        green += weight * rows[at + 1];
        blue += weight * rows[at + 2];
      }
      const at = 4 * (y * width + x);
      out[at] = Math.round(red);
      out[at + 1] = Math.round(green);
      out[at + 2] = Math.round(blue);
      out[at + 3] = 255;
    }
  }
  return out;
}

// Draws `page` on `canvas` at `cssWidth` CSS pixels wide (16:10), in whole device pixels.
export function paintPicture(canvas, page, cssWidth) {
  const ratio = devicePixelRatio || 1;
  const width = Math.max(1, Math.round(cssWidth * ratio));
  const height = Math.max(1, Math.round((width * HEIGHT) / WIDTH));
  const cells = painter();
  cells.page.set(page);
  cells.draw(1);
  if (canvas.width !== width) canvas.width = width;
  if (canvas.height !== height) canvas.height = height;
  canvas.style.width = `${width / ratio}px`;
  canvas.style.height = `${height / ratio}px`;
  const context = canvas.getContext('2d', { alpha: false });
  context.putImageData(
    new ImageData(scaledByArea(cells.pixels, width, height), width, height),
    0,
    0,
  );
}
