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

# The whole tour along its guided path; snapshot N is the screen at the path's pause N.
"$demo/orvademo-replay" --guided-path >"$work/path.tsv"
"$demo/orvademo-replay" --keys "$(cut -f1 "$work/path.tsv" | paste -sd,)" --out "$work/tour" \
    --dir "$demo"

picture() {  # picture LABEL NAME: the screen at the pause with that label
    local pause
    pause=$(awk -F'\t' -v label="$1" '$2 == label { print NR; exit }' "$work/path.tsv")
    [ -n "$pause" ] || { echo "make-pictures: no pause labelled $1" >&2; exit 1; }
    "$demo/orvabsv" png "$(printf '%s/tour/%04d.bsv' "$work" "$pause")" "$out/$2.png"
}
picture title title
picture china_result database-china
picture database_help database-help
picture cluster_world_time cluster-world-time
picture muf_chart muf-chart
picture spot_alert spot-alerts
picture log_book log-book
picture cw cw-keyboard
picture dx_spot dx-spot
echo "pictures written to $out"
