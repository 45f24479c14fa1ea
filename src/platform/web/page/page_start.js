// The page's first moments (index.html holds the first frame until this module has run): the
// screen shows the program's first screen, recorded from the program when the page was built, in
// that first frame when the address's pause is the first one (no pause named, or the title's);
// an address that names a later pause shows that pause's golden screen, as the build has it,
// while the program goes there, or nothing. After that first frame the program's wasm compiles
// while it streams in, beside the data's download and unpacking and the loading of the rest of
// the page.
import * as screen from './screen.js';
import { cellPainter, glyphAtlas, firstScreen, pauseLabels } from './screen_parts.js';
import { labelOfAddress } from './address.js';
import { pageOptions, scalingModeOf } from './options.js';

// The packed files' reader is not needed before the first frame, so it is not fetched before it.
const packedFiles = () => import('./packed_files.js');

async function compileProgram() {
  const { fetched } = await packedFiles();
  const response = await fetched('orvademo.wasm');
  // Streaming needs the server's application/wasm type; without it the whole file is compiled.
  if (response.headers.get('content-type') === 'application/wasm') {
    return WebAssembly.compileStreaming(response);
  }
  return WebAssembly.compile(await response.arrayBuffer());
}

const loadData = async () => (await packedFiles()).unpacked('orvademo.data');

// The golden screen of the pause `label` (its 4000 bytes of cells), shown unless the program
// has shown a screen first; a build without it shows nothing until the program does.
async function showPoster(label) {
  const posters = await (await packedFiles()).posterScreens();
  const page = posters.get(label);
  if (page && page.length === 4000) screen.presentUnlessShown(page);
}

const fromBase64 = (text) =>
  Uint8Array.fromBase64
    ? Uint8Array.fromBase64(text)
    : Uint8Array.from(atob(text), (character) => character.charCodeAt(0));

const options = pageOptions();
// The status's words (and the language's catalogue behind them) load only for a failure: the
// first frame does not wait for them.
const showFailure = (failure) =>
  import('./status_words.js').then(({ couldNotStartText }) => {
    document.getElementById('status').textContent = couldNotStartText(failure.message);
  });
let screenSetUp = false;
try {
  screen.setUpScreen({
    canvas: document.getElementById('screen'),
    stage: document.getElementById('stage'),
    mode: scalingModeOf(options),
    painter: fromBase64(cellPainter),
  });
  screen.setFont(fromBase64(glyphAtlas));
  screenSetUp = true;
  // The replay shows only what the program presents. The player starts where the address
  // says: at the first pause the program presents the same screen once it runs, which changes
  // nothing; at another, that pause's own screen, never another's.
  if (!options.virtual) {
    const pause = pauseLabels.indexOf(labelOfAddress(location.hash));
    if (pause <= 0) {
      screen.present(fromBase64(firstScreen));
    } else {
      showPoster(pauseLabels[pause]).catch(() => {});
    }
  }
} catch (failure) {
  showFailure(failure);
}

// The rest of the page after the frame that shows the first screen, so that its loading and
// setting up do not hold that frame back; a hidden page draws no frames, so not later than
// LATEST_START_MS either.
const LATEST_START_MS = 250;
let restStarted = false;
function startTheRest() {
  if (restStarted || !screenSetUp) return;
  restStarted = true;
  const compiledProgram = compileProgram();
  const dataFiles = loadData();
  // A failure is reported where the page awaits these, not as an unhandled rejection first.
  compiledProgram.catch(() => {});
  dataFiles.catch(() => {});
  import('./offline.js');
  import('./main.js').then((main) => main.startPage({ compiledProgram, dataFiles }), showFailure);
}
requestAnimationFrame(() => setTimeout(startTheRest));
setTimeout(startTheRest, LATEST_START_MS);
