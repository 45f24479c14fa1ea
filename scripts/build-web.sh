#!/usr/bin/env bash
# Builds the demonstration's web page into build/web: index.html, its scripts, the program's .js
# and .wasm, the tone synthesiser's worklet and .wasm, the data (screen images, log book and order
# form, packed and gzipped into one file) and the cell painter with the glyphs and the first
# screen (a module), each file named by its content;
# the manifest, icons and service worker that keep it for visits without the network; and
# orvademo.html, the whole page in one file that runs when opened from disk.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
for tool in emcmake python3 esbuild node msgfmt; do
    command -v "$tool" >/dev/null ||
        { echo "build-web: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
# Where things go; the tests build their own page beside their native build, whose image tool
# and glyph tool they reuse (ORVA_TOOLS_BUILD).
out=${ORVA_WEB_OUT:-$root/build/web}
wasm=${ORVA_WEB_WASM_BUILD:-$root/build/web-wasm}
tools=${ORVA_TOOLS_BUILD:-}
log="$(dirname "$out")/web-build.log"
mkdir -p "$(dirname "$out")"
: >"$log"
# shellcheck source=scripts/progress-line.bash
source "$root/scripts/progress-line.bash"
step() {  # step DESCRIPTION COMMAND...: runs the command into the log, its tail on failure
    local what=$1
    shift
    if ! "$@" 2>&1 | show_progress "$log"; then
        tail -n 30 "$log" >&2
        echo "build-web: $what failed; see $log" >&2
        exit 1
    fi
}
# Emscripten's optimiser needs the system's node modules.
export NODE_PATH=/usr/share/nodejs

echo "Building the web page (log: $log) ..."
if [ -z "$tools" ]; then
    tools="$root/build/web-tools"
    step "the native tools" cmake -S "$root" -B "$tools" -DCMAKE_BUILD_TYPE=Release \
        -DORVA_TESTS=OFF -DORVA_BENCH=OFF
fi
step "the native tools" cmake --build "$tools" --parallel "$(nproc)" \
    --target orvabsv orvademo-glyphs orvademo-icon orvademo-replay images
# Only the functions that can be on the stack at a wait get Asyncify's rewriting (see
# scripts/make-asyncify-list.sh); without the list, its own analysis rewrites far more.
# ORVA_WEB_ASYNCIFY_LIST names another list; empty, it asks for Asyncify's own analysis (the
# probe that makes the list needs a page whose every wait works).
list=${ORVA_WEB_ASYNCIFY_LIST-$root/src/platform/web/page/asyncify_functions.txt}
[ -z "$list" ] || [ -f "$list" ] || { echo "build-web: no Asyncify list $list" >&2; exit 1; }
# ORVA_WEB_FUNCTION_NAMES=1 keeps the function names (the tests check the list with them).
names=OFF
[ "${ORVA_WEB_FUNCTION_NAMES:-0}" = 1 ] && names=ON
step "configuring the wasm build" emcmake cmake -S "$root" -B "$wasm" -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DORVA_ASYNCIFY_LIST="$list" -DORVA_WEB_FUNCTION_NAMES="$names"
step "the wasm build" cmake --build "$wasm" --parallel "$(nproc)"

rm -rf "$out"
mkdir -p "$out"
# The page's own files: every module of the page's folder but the three that are not the page's
# as served (read_only_files.js is built into the program; the service worker and the one-file
# page's prelude are templates the release step fills in). The release step refuses a file that
# nothing refers to, and the page's tests load every module, so a list kept by hand is not needed.
page="$root/src/platform/web/page"
cp "$page"/{index.html,page.css,orvademo.webmanifest} "$out/"
for module in "$page"/*.js; do
    case $(basename "$module") in
        read_only_files.js | service-worker.js | one_file_prelude.js) ;;
        *) cp "$module" "$out/" ;;
    esac
done
cp "$wasm"/page/* "$out/"
step "the glyph atlas" "$tools/tools/orvademo-glyphs" "$out/glyphs.bin"
# ORVA_WEB_DATA names another folder of data files (the tests change one byte of one).
data=${ORVA_WEB_DATA:-$tools/demo}
# The program's first screen, from the program itself (its screen when it first waits for a key):
# the page shows it while the program loads. Exit status 3: the (no) keys ran out, as wanted.
first=$(mktemp -d)
status=0
"$tools/demo/orvademo-replay" --keys "" --out "$first" --dir "$data" >>"$log" 2>&1 || status=$?
[ "$status" = 3 ] || { echo "build-web: the program's first screen was not recorded ($status)" >&2; exit 1; }
# The pauses' labels, from the program's guided path: the page knows from them which pause its
# address names before the program runs.
"$tools/demo/orvademo-replay" --guided-path >"$first/path.tsv" 2>>"$log" ||
    { echo "build-web: the program's guided path was not read" >&2; exit 1; }
# What the screen needs before the first frame, in a module of its own that the page runs before
# that frame: the cell painter's wasm, the glyph atlas and the first screen as the page's 4000
# bytes of cells (without the screen image's header: the whole of text page 0 at B800:0000), all
# base64, and the labels.
python3 - "$out/screen_parts.js" "$out/cell_painter.wasm" "$out/glyphs.bin" "$first/final.bsv" "$first/path.tsv" <<'PY'
import base64, json, sys
image = open(sys.argv[4], "rb").read()
if image[:7] != bytes([0xFD, 0x00, 0xB8, 0x00, 0x00, 0xA0, 0x0F]) or len(image) != 4007:
    sys.exit("build-web: the first screen is not a whole text page")
parts = {"cellPainter": open(sys.argv[2], "rb").read(), "glyphAtlas": open(sys.argv[3], "rb").read(),
         "firstScreen": image[7:]}
labels = [line.split("\t")[1] for line in open(sys.argv[5]).read().splitlines()]
if not labels:
    sys.exit("build-web: the guided path is empty")
with open(sys.argv[1], "w") as out:
    out.write("// Written by the page's build: the cell painter's wasm, the glyph atlas and the program's\n"
              "// first screen, base64, and the labels of the guided path's pauses in order.\n")
    for name, data in parts.items():
        out.write(f'export const {name} = "{base64.b64encode(data).decode()}";\n')
    out.write(f"export const pauseLabels = {json.dumps(labels)};\n")
PY
# What each pause shows, in words, by its label (the Describe setting), as a module the page
# loads when the setting is first turned on.
python3 - "$out/descriptions.js" "$root/assets/descriptions.tsv" <<'PY'
import json, sys
descriptions = {}
for line in open(sys.argv[2], encoding="utf-8").read().splitlines():
    label, text = line.split("\t")
    descriptions[label] = text
with open(sys.argv[1], "w", encoding="utf-8") as out:
    out.write("// Written by the page's build from assets/descriptions.tsv: what each pause shows, by\n"
              "// the label of its wait.\n")
    out.write(f"export const descriptions = {json.dumps(descriptions, ensure_ascii=False, indent=0)};\n")
PY
# The viewer's languages: each catalogue of po/ compiled by msgfmt, checked as the programs' are,
# and written as the page's JSON (lang-CODE.json), with languages.js naming each in itself.
catalogues=$(mktemp -d)
pairs=()
while read -r language; do
    case "$language" in '' | '#'*) continue ;; esac
    step "the catalogues" msgfmt --check --output-file="$catalogues/$language.mo" "$root/po/$language.po"
    pairs+=("$language=$catalogues/$language.mo")
done <"$root/po/LINGUAS"
step "the catalogues" python3 "$root/scripts/catalogues-to-json.py" "$out" "${pairs[@]}"
rm -r "$catalogues"
# The posters of the later pauses, which the page shows at an address that names one while the
# program goes there: each pause's golden screen, where the source tree has it, compiled by the
# image tool. Packed as the data file is, by label.
mkdir -p "$first/posters"
while IFS=$'\t' read -r _ label _; do
    golden="$root/tests/golden/$label.txt"
    [ -f "$golden" ] || continue
    step "the posters" "$tools/demo/orvabsv" compile "$golden" "$first/posters/$label"
done < <(tail -n +2 "$first/path.tsv")
python3 - "$out/posters.data" "$first/posters" <<'PY'
import gzip, os, struct, sys
packed = b""
for label in sorted(os.listdir(sys.argv[2])):
    image = open(os.path.join(sys.argv[2], label), "rb").read()
    if len(image) != 4007:
        sys.exit(f"build-web: the poster of {label} is not a whole text page")
    packed += bytes([len(label)]) + label.encode() + struct.pack("<I", 4000) + image[7:]
with open(sys.argv[1], "wb") as out:
    out.write(gzip.compress(packed, 9, mtime=0))
PY
# The transcript, the page's text of the whole tour: from a replay of the guided path, its screens
# at every pause and its sounds' captions, placed by the pauses' markers in its cast.
keys=$(cut -f1 "$first/path.tsv" | paste -sd,)
step "the transcript's replay" "$tools/demo/orvademo-replay" --keys "$keys" --out "$first/path" \
    --dir "$data" --captions "$first/captions.vtt" --cast "$first/path.cast"
step "the transcript" node "$root/scripts/make-transcript.mjs" "$out/transcript.data" "$first/path.tsv" \
    "$out/glyphs.bin" "$first/path" "$first/captions.vtt" "$first/path.cast"
# One file of name, size and bytes per data file, gzipped: the page unpacks it in memory.
python3 - "$out/orvademo.data" "$data"/*.BSV "$data"/*.bsv "$data/logbook.ex" "$data/REGISTER.DOC" <<'PY'
import gzip, os, struct, sys
packed = b""
for path in sys.argv[2:]:
    name = os.path.basename(path).encode()
    data = open(path, "rb").read()
    packed += bytes([len(name)]) + name + struct.pack("<I", len(data)) + data
with open(sys.argv[1], "wb") as out:
    out.write(gzip.compress(packed, 9, mtime=0))
PY
rm -r "$out/glyphs.bin" "$out/cell_painter.wasm" "$first"
# Every script and the style minified, file by file: esbuild renames only what is local to a file,
# so each keeps its imports, its exports and every property name, and the modules still load one
# another by name (the sources stay as written; the names by content come after, from these bytes).
for file in "$out"/*.js "$out"/*.css; do
    step "minifying $(basename "$file")" esbuild "$file" --minify --charset=utf8 --log-level=warning \
        --outfile="$file" --allow-overwrite
done
# The icons, drawn from the title screen, and the manifest and service worker that keep the page
# for visits without the network; then every file named by its content, and the one-file page.
for side in 256 512; do
    step "the icons" "$tools/tools/orvademo-icon" "$tools/demo/intro.BSV" "$side" "$out/icon-$side.png"
done
step "the page's release form" python3 "$root/scripts/web-page-release.py" "$out" \
    "$page/service-worker.js" "$page/one_file_prelude.js"
echo "build-web: the page is in $out ($(du -cb "$out"/* | tail -1 | cut -f1) bytes)"
