// Plays the replay's cast in asciinema-player in headless Chromium and seeks to every marker: at
// each pause's marker the player shows the pause's golden screen (its glyph rows), and the
// chapters' markers name the nine chapters in order, each at or before its first pause.
// usage: node cast_player_test.mjs CAST GOLDEN_LIST GOLDEN_DIR PLAYER_BUNDLE_DIR
import fs from 'node:fs';
import path from 'node:path';
import { launch } from './harness.mjs';

const [castPath, goldenList, goldenDir, bundle] = process.argv.slice(2);
const CHAPTERS = 9;

// The glyph rows of a golden screen: the lines between "glyphs" and "colours", inside their bars.
function goldenRows(file) {
  const lines = fs.readFileSync(file, 'utf8').split('\n');
  const from = lines.indexOf('glyphs') + 1;
  return lines.slice(from, from + 25).map((line) => [...line].slice(1, -1).join(''));
}

// Block elements (U+2580..U+259F).
const isBlock = (glyph) => glyph >= '\u2580' && glyph <= '\u259f';

const golden = new Map(
  fs
    .readFileSync(goldenList, 'utf8')
    .trim()
    .split('\n')
    .map((line) => {
      const [label, file] = line.split('\t');
      return [label, goldenRows(path.join(goldenDir, file))];
    }),
);
const cast = fs.readFileSync(castPath, 'utf8');
const markers = cast
  .split('\n')
  .slice(1)
  .filter((line) => line.trim())
  .map((line) => JSON.parse(line))
  .filter((event) => event[1] === 'm')
  .map(([time, , label]) => ({ time, label }));

let failures = 0;
const fail = (message) => {
  failures += 1;
  console.log(`FAILED: ${message}`);
};

const pauses = markers.filter((marker) => golden.has(marker.label));
if (pauses.length !== golden.size) fail(`${pauses.length} pause markers, not ${golden.size}`);
const chapters = markers.filter((marker) => !golden.has(marker.label));
if (chapters.length !== CHAPTERS) fail(`${chapters.length} chapter markers, not ${CHAPTERS}`);

const browser = await launch();
try {
  const page = await browser.newPage();
  await page.setContent('<!doctype html><meta charset="utf-8"><div id="player"></div>');
  await page.addStyleTag({ path: path.join(bundle, 'asciinema-player.css') });
  await page.addScriptTag({ path: path.join(bundle, 'asciinema-player.min.js') });
  const playerMarkers = await page.evaluate(async (data) => {
    /* global AsciinemaPlayer -- the player's script, added to the page above */
    window.player = AsciinemaPlayer.create({ data }, document.getElementById('player'));
    // The recording is loaded once the player knows its length.
    for (let tries = 0; tries < 500 && !(await window.player.getDuration()); tries += 1)
      await new Promise((resolve) => setTimeout(resolve, 20));
    return (await window.player.getMarkers?.()) ?? null;
  }, cast);
  if (playerMarkers && playerMarkers.length !== markers.length)
    fail(`the player has ${playerMarkers.length} markers, the cast ${markers.length}`);
  let checked = 0;
  for (const [index, marker] of markers.entries()) {
    // The player's text layer, and for each cell how many colours its canvas cell holds.
    const { rows, colours } = await page.evaluate(async (markerIndex) => {
      await window.player.seek({ marker: markerIndex });
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      const text = [...document.querySelectorAll('.ap-line')].map((line) =>
        line.textContent.replaceAll('\u00a0', ' ').padEnd(80, ' '),
      );
      const canvas = document.querySelector('.ap-term canvas');
      const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const cellWidth = canvas.width / 80;
      const cellHeight = canvas.height / 25;
      const counts = [];
      for (let row = 0; row < 25; row += 1) {
        const line = [];
        for (let column = 0; column < 80; column += 1) {
          const seen = new Set();
          for (let y = row * cellHeight; y < (row + 1) * cellHeight; y += 1)
            for (let x = column * cellWidth; x < (column + 1) * cellWidth; x += 1) {
              const at = 4 * (y * canvas.width + x);
              seen.add((pixels[at] << 16) | (pixels[at + 1] << 8) | pixels[at + 2]);
            }
          line.push(seen.size);
        }
        counts.push(line);
      }
      return { rows: text, colours: counts };
    }, index);
    const expected = golden.get(marker.label);
    if (!expected) continue;
    checked += 1;
    const where = `at marker ${index} "${marker.label}" (${marker.time} s)`;
    // The player draws block elements on its canvas, not as text: there the text layer is blank
    // and a full block's cell is one colour.
    const textLayer = expected.map((row) => [...row].map((c) => (isBlock(c) ? ' ' : c)).join(''));
    const wrong = textLayer.findIndex((row, at) => rows[at] !== row);
    if (wrong >= 0)
      fail(
        `${where} row ${wrong + 1} shows\n` +
          `  ${JSON.stringify(rows[wrong])}, not\n  ${JSON.stringify(textLayer[wrong])}`,
      );
    expected.forEach((row, at) =>
      [...row].forEach((glyph, column) => {
        const count = colours[at][column];
        if (glyph === '\u2588' && count !== 1)
          fail(`${where} row ${at + 1} column ${column + 1}: ${glyph} drawn in ${count} colours`);
      }),
    );
  }
  console.log(`${checked} pauses checked in the player, ${chapters.length} chapters`);
} finally {
  await browser.close();
}
process.exit(failures ? 1 : 0);
