#!/usr/bin/env bash
# Renders pictures of a few scenes from the programs' own output, for the README.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
demo="$build/demo"
out="$root/docs/pictures"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --build "$build" --target orvademo-replay orvabsv images >/dev/null
mkdir -p "$out"

# The whole tour, with the keys each of its waits takes; the snapshots are the screens at the keys.
keys="a,b,c,d,e,f,g,F1,h,i,j,k,l,m,w,x,v,M,ESC,d,t,k,b,l,s,1,2,3,4,5,UP,r,INS,ESC,/,a,p,o,N,M,g,i"
keys="$keys,ALT-N,ESC,ALT-L,q,q,q,q,q,ESC,m,ESC,p,6,1,z,z,z,z,z,z,z,z,z,z,z,q,q,q,ESC"
"$demo/orvademo-replay" --keys "$keys" --out "$work/tour" --dir "$demo"

picture() {  # picture SNAPSHOT NAME
    "$demo/orvabsv" png "$1" "$out/$2.png"
}
picture "$work/tour/0001.bsv" title
picture "$work/tour/0006.bsv" database-china
picture "$work/tour/0009.bsv" database-help
picture "$work/tour/0012.bsv" cluster-world-time
picture "$work/tour/0019.bsv" muf-chart
picture "$work/tour/0026.bsv" spot-alerts
picture "$work/tour/0047.bsv" log-book
picture "$work/tour/0068.bsv" cw-keyboard
picture "$work/tour/0070.bsv" dx-spot
echo "pictures written to $out"
