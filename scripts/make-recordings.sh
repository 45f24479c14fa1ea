#!/usr/bin/env bash
# Records the tour for the README: an animated GIF of the opening (title to the prefix search)
# and the whole guided tour as a video with its sound, both at a reading pace.
# usage: make-recordings.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
demo="$build/demo"
out="$root/docs/recordings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v ffmpeg >/dev/null ||
    { echo "make-recordings: ffmpeg is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
cmake --build "$build" --target orvademo-replay orvademo-replay-video images >/dev/null
mkdir -p "$out"

# The guided path's keys, one for each pause of the tour, as the program keeps them.
keys=$("$demo/orvademo-replay" --guided-path | cut -f1 | paste -sd,)
# To the prefix search's result, which the seventh key moves on from.
opening=$(echo "$keys" | cut -d, -f1-7)
pause=2

# The opening: the video's pictures mapped back onto the 16 colours of the screen (a PPM of the
# palette the renderer draws with, each colour a row of 16 as the filter wants 256), each picture that differs from the one before a GIF frame
# held until the next.
"$demo/orvademo-replay" --keys "$opening" --out "$work/opening" --dir "$demo" --pause "$pause" \
    --video "$work/opening.mp4" || [ $? = 3 ]
{
    printf 'P3\n16 16\n255\n'
    grep -o '{0x[0-9A-Fa-f]*, 0x[0-9A-Fa-f]*, 0x[0-9A-Fa-f]*}' "$root/src/console/cga_palette.hpp" |
        tr -d '{},' | while read -r red green blue; do
            for _ in $(seq 16); do echo "$((red)) $((green)) $((blue))"; done
        done
} >"$work/palette.ppm"
ffmpeg -v error -y -i "$work/opening.mp4" -i "$work/palette.ppm" \
    -lavfi "[0:v]mpdecimate=hi=1:lo=1:frac=0[v];[v][1:v]paletteuse=dither=none" \
    -fps_mode vfr -loop 0 -final_delay 300 "$out/opening.gif"

# The whole tour with its sound (VP9 in WebM: the browsers play its full-resolution colour), kept
# in the tree only while it stays small.
"$demo/orvademo-replay" --keys "$keys" --out "$work/tour" --dir "$demo" --pause "$pause" \
    --video "$out/tour.webm"
size=$(stat -c %s "$out/tour.webm")
echo "opening.gif: $(stat -c %s "$out/opening.gif") bytes; tour.webm: $size bytes, in $out"
if [ "$size" -gt 5000000 ]; then
    echo "tour.webm is larger than 5 MB: leave it out of the tree"
fi
