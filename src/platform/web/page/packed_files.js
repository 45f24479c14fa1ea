// The page's packed files: gzip of [name length, name, 4-byte little-endian size, bytes] per
// file, unpacked in memory (the program's data, and the golden screens of the guided path's
// pauses by label, which the first screen, the chapters' pictures and the progress bar's
// preview share).

export const fromBase64 = (text) =>
  Uint8Array.fromBase64
    ? Uint8Array.fromBase64(text)
    : Uint8Array.from(atob(text), (character) => character.charCodeAt(0));

export async function fetched(name) {
  const response = await fetch(name);
  if (!response.ok) throw new Error(`${name}: ${response.status}`);
  return response;
}

export async function unpacked(name) {
  const response = await fetched(name);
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

// The golden screens (4000 bytes of cells each) by pause label, fetched once; a failed fetch is
// tried again at the next call.
let posters = null;
export function posterScreens() {
  posters ||= unpacked('posters.data').catch((failure) => {
    posters = null;
    throw failure;
  });
  return posters;
}
