// Writes the page's transcript (transcript.data) from a replay of the whole guided path: for each
// pause in order, its label and chapter, the rows of text that changed on the screen since the
// pause before (as the page's screen reader says them: frames and blocks left out), and the
// captions of the sounds heard on the way to it. Packed as the page's other data files are: one
// file, transcript.json, gzipped.
// usage: node make-transcript.mjs OUTPUT PATH.tsv GLYPHS.bin SNAPSHOTS_DIR CAPTIONS.vtt CAST
//   PATH.tsv: orvademo-replay --guided-path; GLYPHS.bin: orvademo-glyphs' atlas (each code's
//   character); SNAPSHOTS_DIR, CAPTIONS.vtt, CAST: orvademo-replay's --out, --captions and --cast
//   of that path's keys.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { speechOf } from '../src/platform/web/page/announcer.js';

const [output, pathFile, glyphsFile, snapshots, captionsFile, castFile] = process.argv.slice(2);
const fail = (message) => {
  console.error(`make-transcript: ${message}`);
  process.exit(1);
};
if (!castFile)
  fail('usage: make-transcript.mjs OUTPUT PATH.tsv GLYPHS.bin SNAPSHOTS_DIR CAPTIONS.vtt CAST');

const steps = fs
  .readFileSync(pathFile, 'utf8')
  .split('\n')
  .filter(Boolean)
  .map((line) => line.split('\t'))
  .map(([key, label, chapter, title]) => ({ key, label, chapter: Number(chapter), title }));
if (steps.length === 0) fail('the guided path is empty');

// The atlas: 256 glyphs of 16 bytes, then each code's UTF-16 character.
const atlas = fs.readFileSync(glyphsFile);
const characters = Array.from({ length: 256 }, (_, code) =>
  String.fromCharCode(atlas.readUInt16LE(256 * 16 + 2 * code)),
);

// Snapshot N (the screen when the tour took its N-th key) is the screen at pause N: its 25 rows.
const IMAGE_HEADER = 7,
  COLUMNS = 80,
  ROWS = 25;
const rowsOf = (image) =>
  Array.from({ length: ROWS }, (_, row) =>
    Array.from(
      { length: COLUMNS },
      (__, column) => characters[image[IMAGE_HEADER + 2 * (row * COLUMNS + column)]],
    ).join(''),
  );
const screens = steps.map((_, i) => {
  const file = path.join(snapshots, `${String(i + 1).padStart(4, '0')}.bsv`);
  if (!fs.existsSync(file)) fail(`no screen for pause ${i + 1} (${file})`);
  return rowsOf(fs.readFileSync(file));
});

// Each pause's wait begins at its marker in the cast, in the path's order.
const markers = fs
  .readFileSync(castFile, 'utf8')
  .split('\n')
  .slice(1)
  .filter(Boolean)
  .map((line) => JSON.parse(line))
  .filter(([, kind]) => kind === 'm');
let from = 0;
const starts = steps.map(({ label }) => {
  const at = markers.findIndex(([, , name], i) => i >= from && name === label);
  if (at < 0) fail(`the cast has no marker for the pause ${label}`);
  from = at + 1;
  return markers[at][0];
});

// A sound's caption grows as it sounds (a Morse letter at a time); its whole caption is the last
// cue of a run of cues back to back, heard from the run's first cue on.
const seconds = (time) => time.split(':').reduce((total, part) => total * 60 + Number(part), 0);
const cues = [...fs.readFileSync(captionsFile, 'utf8').matchAll(/^(\S+) --> (\S+)\n(.*)$/gm)].map(
  ([, start, end, text]) => ({ start: seconds(start), end: seconds(end), text }),
);
const sounds = [];
cues.forEach((cue, i) => {
  const joined = i > 0 && cue.start <= cues[i - 1].end + 0.001;
  if (joined) sounds.at(-1).text = cue.text;
  else sounds.push({ start: cue.start, text: cue.text });
});

// A sound belongs to the first pause whose wait begins as it sounds or after: the key of the pause
// before started it, and this pause's screen is the one it goes with.
const pauses = steps.map(({ label, chapter }, i) => {
  const before = i > 0 ? screens[i - 1].map(speechOf) : [];
  const rows = screens[i].map(speechOf).filter((row, r) => row !== '' && row !== before[r]);
  const heard = sounds
    .filter(({ start }) => start <= starts[i] && (i === 0 || start > starts[i - 1]))
    .map(({ text }) => text);
  return { pause: i + 1, label, chapter, rows, sounds: heard };
});
const placed = pauses.reduce((count, pause) => count + pause.sounds.length, 0);
if (placed !== sounds.length) fail(`${sounds.length - placed} sounds come after the last pause`);
const chapters = [];
for (const { chapter, title } of steps)
  if (!chapters.some((each) => each.number === chapter)) chapters.push({ number: chapter, title });

const json = Buffer.from(JSON.stringify({ chapters, pauses }));
const name = Buffer.from('transcript.json');
const size = Buffer.alloc(4);
size.writeUInt32LE(json.length);
fs.writeFileSync(
  output,
  zlib.gzipSync(Buffer.concat([Buffer.from([name.length]), name, size, json]), { level: 9 }),
);
