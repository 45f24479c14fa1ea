// The program's wasm and its data, fetched as the page starts (index.html runs this module as
// soon as it arrives): the wasm compiles while it streams in, beside the data's download and
// unpacking, while the rest of the page's modules are still loading.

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

export const compiledProgram = compileProgram();
export const dataFiles = loadData();
// A failure is reported where the page awaits these, not as an unhandled rejection first.
compiledProgram.catch(() => {});
dataFiles.catch(() => {});
