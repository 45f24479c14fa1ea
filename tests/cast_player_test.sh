#!/usr/bin/env bash
# The replay's cast in a real cast player (asciinema-player, in headless Chromium): seeking to
# each pause's marker shows that pause's golden screen, and the chapters' markers come in order.
# usage: bash cast_player_test.sh DEMO_DIR SOURCE_DIR SCRATCH_DIR
set -u
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
build=$(cd "$demo_dir/.." && pwd)
for tool in chromium node npm; do
    if ! command -v "$tool" >/dev/null; then
        echo "cast_player_test: SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
        exit 77
    fi
done
# A folder of its own: the page's tests install theirs at the same time.
"$source_dir/scripts/install-web-test-deps.sh" "$build/cast-test" || exit 1
make_scratch cast-player
keys=$("$demo_dir/orvademo-replay" --guided-path | cut -f1 | paste -sd,)
run_replay "$work/out" "$keys" --cast "$work/tour.cast"
check "the guided tour's cast is recorded" [ "$status" = 0 ]
"$build/tests/golden-files" >"$work/golden.tsv"
check "asciinema-player shows each pause's golden screen at its marker" \
    node "$build/cast-test/cast_player_test.mjs" "$work/tour.cast" "$work/golden.tsv" \
    "$source_dir/tests/golden" "$build/cast-test/node_modules/asciinema-player/dist/bundle"
finish
