#!/usr/bin/env bash
# Rewrites the golden screens (tests/golden/<label>.txt) and the golden tone track
# (tests/golden/tones.tsv) from the tour as it runs along its guided path now. Run it on
# purpose, when a change to a screen is meant, and read the diff before committing it; the tests
# never run it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-golden"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVA_TESTS=ON -DORVA_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target update-golden-screens >/dev/null
fresh=$(mktemp -d "$build/golden.XXXXXX")
trap 'rm -rf "$fresh"' EXIT
"$build/tests/update-golden-screens" "$fresh"
mkdir -p "$root/tests/golden"
find "$root/tests/golden" -maxdepth 1 \( -name '*.txt' -o -name tones.tsv \) -delete
cp "$fresh"/*.txt "$fresh"/tones.tsv "$root/tests/golden/"
git -C "$root" status --short -- tests/golden
