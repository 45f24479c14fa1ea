// The page's first moments, before the rest of its modules have loaded (index.html runs this
// module as soon as it arrives): the program's wasm compiles while it streams in, beside the
// data's download and unpacking, and the screen shows the program's first screen, recorded from
// the program when the page was built, as soon as the data is in.
import * as screen from './screen.js';

async function fetched(name) {
  const response = await fetch(name);
  if (!response.ok) throw new Error(`${name}: ${response.status}`);
  return response;
}

async function compileProgram() {
  const response = await fetched('orvademo.wasm');
  // Streaming needs the server's application/wasm type; without it the whole file is compiled.
  if (response.headers.get('content-type') === 'application/wasm') {
    return WebAssembly.compileStreaming(response);
  }
  return WebAssembly.compile(await response.arrayBuffer());
}

// The data file: gzip of [name length, name, 4-byte little-endian size, bytes] per file.
async function loadData() {
  const response = await fetched('orvademo.data');
  const stream = response.body.pipeThrough(new DecompressionStream('gzip'));
  const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
  const files = new Map();
  const decoder = new TextDecoder();
  for (let at = 0; at < bytes.length;) {
    const nameLength = bytes[at++];
    const name = decoder.decode(bytes.subarray(at, at + nameLength));
    at += nameLength;
    const size = bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (bytes[at + 3] << 24);
    at += 4;
    files.set(name, bytes.subarray(at, at + size));
    at += size;
  }
  return files;
}

// After the frame that shows it, so that the program's start does not hold that frame back.
const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));

// The replay shows only what the program presents; an address that names a pause starts there.
async function showFirstScreen(files, replay) {
  screen.setFont(files.get('glyphs.bin'));
  const poster = files.get('first_screen.bin');
  for (const name of ['glyphs.bin', 'first_screen.bin']) files.delete(name);
  if (replay || location.hash.startsWith('#p=')) return;
  // The program then presents the same screen, which changes nothing.
  screen.present(poster);
  await nextFrame();
}

const params = new URLSearchParams(location.search);
export const compiledProgram = compileProgram();
export const dataFiles = loadData();
screen.setUpScreen({
  canvas: document.getElementById('screen'), stage: document.getElementById('stage'),
  mode: params.get('aspect') === '4:3' ? '4:3' : 'exact',
});
// Resolves to the data files once the first screen is shown (without glyphs and first screen).
export const screenReady = dataFiles.then((files) => showFirstScreen(files, params.has('virtual')).then(() => files));
// A failure is reported where the page awaits these, not as an unhandled rejection first.
compiledProgram.catch(() => {});
screenReady.catch(() => {});
