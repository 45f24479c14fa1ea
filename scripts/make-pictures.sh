#!/usr/bin/env bash
# Renders pictures of a few scenes from the programs' own output, for the README.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
demo="$build/demo"
out="$root/docs/pictures"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --build "$build" --target orvademo-replay orvademo-wwv orvabsv images >/dev/null
mkdir -p "$out"

"$demo/orvademo-replay" --keys "a,b,c,d,e,f,g,F1,x,R,y,z,w,v" --out "$work/tour" --dir "$demo" || [ $? = 3 ]
(cd "$demo" && ./orvademo-wwv "$work/wwv" "M,ESC" "1991-10-01 14:30:00" >/dev/null)

picture() {  # picture SNAPSHOT NAME
    "$demo/orvabsv" png "$1" "$out/$2.png"
}
picture "$work/tour/0001.bsv" title
picture "$work/tour/0006.bsv" database-china
picture "$work/tour/0009.bsv" database-help
picture "$work/tour/0012.bsv" cluster-world-time
picture "$work/wwv/0002.bsv" muf-chart
echo "pictures written to $out"
