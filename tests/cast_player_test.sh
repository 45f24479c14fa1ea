#!/usr/bin/env bash
# The replay's cast in a real cast player (asciinema-player, in headless Chromium): seeking to
# each pause's marker shows that pause's golden screen, and the chapters' markers come in order.
# usage: cast_player_test.sh DEMO_DIR SOURCE_DIR SCRATCH_DIR
set -euo pipefail
demo=$1
root=$2
scratch_root=${3:?usage: cast_player_test.sh DEMO_DIR SOURCE_DIR SCRATCH_DIR}
build=$(cd "$demo/.." && pwd)
for tool in chromium node npm; do
    if ! command -v "$tool" >/dev/null; then
        echo "cast_player_test: SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
        exit 77
    fi
done
"$root/scripts/install-web-test-deps.sh" "$build/web-test"
mkdir -p "$scratch_root"
work=$(mktemp -d "$(cd "$scratch_root" && pwd)/cast-player.XXXXXX")
trap 'rm -rf "$work"' EXIT
keys=$(sed -n 's/^ *{"\([^"]*\)", "[a-z_0-9]*", [0-9]*},$/\1/p' "$root/src/tour/guided_path.hpp" |
    paste -sd,)
"$demo/orvademo-replay" --keys "$keys" --out "$work/out" --dir "$demo" --cast "$work/tour.cast"
"$build/tests/golden-files" >"$work/golden.tsv"
node "$build/web-test/cast_player_test.mjs" "$work/tour.cast" "$work/golden.tsv" \
    "$root/tests/golden" "$build/web-test/node_modules/asciinema-player/dist/bundle"
