#!/usr/bin/env bash
# Writes the generated seed corpora again: for the image-source compiler the seven screen-image
# sources and the sources of fuzz/make_image_source_seeds.cpp, all of which compile, and for the
# font reader the fonts of fuzz/make_hex_font_seeds.cpp, so that the fuzzers start past the parsers,
# and for the key-script parser the guided path's keys as orvademo-replay gives them. The other
# targets' seeds are small files kept as they are.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVA_FUZZ=ON -DORVA_TESTS=OFF -DORVA_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target make_image_source_seeds \
    make_hex_font_seeds orvademo-replay >/dev/null
corpus="$root/fuzz/corpus/image_source"
rm -rf "$corpus"
mkdir -p "$corpus"
cp "$root"/assets/images/*.txt "$corpus"/
"$build/fuzz/make_image_source_seeds" "$corpus"
echo "make-fuzz-seeds: $(ls "$corpus" | wc -l) sources in $corpus"
fonts="$root/fuzz/corpus/hex_font"
rm -rf "$fonts"
"$build/fuzz/make_hex_font_seeds" "$fonts"
echo "make-fuzz-seeds: $(ls "$fonts" | wc -l) fonts in $fonts"
path_keys=$("$build/demo/orvademo-replay" --guided-path | cut -f1 | paste -sd,)
printf '%s' "$path_keys" >"$root/fuzz/corpus/key_script/guided-path"
echo "make-fuzz-seeds: the guided path's keys in fuzz/corpus/key_script/guided-path"
