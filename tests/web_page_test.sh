#!/usr/bin/env bash
# The web page in headless Chromium against the native replay and image tool (tests/web): the
# group "build" builds the page beside the native build, the others check it side by side, its
# scaling at several device pixel ratios among them.
# Usage: bash web_page_test.sh DEMO_DIR SOURCE_DIR SCRATCH_DIR [GROUP]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
test_groups=(build whole_tours replays canvas missing_file type_contract bounded_record content_policy live player_taps player_back player_chapters player_kiosk player_embed player_waits scaling offline)
test_setup=build
root=$source_dir
demo=$demo_dir
build=$(cd "$demo/.." && pwd)
for tool in emcc esbuild chromium node npm; do
    if ! command -v "$tool" >/dev/null; then
        echo "web_page_test: SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
        exit 77
    fi
done

# Built with function names, so that the test can check that every function on the stack at a
# wait is one that Asyncify rewrote.
group_build() {
    export ORVA_WEB_OUT="$build/web" ORVA_WEB_WASM_BUILD="$build/web-wasm" ORVA_TOOLS_BUILD="$build"
    export ORVA_WEB_FUNCTION_NAMES=1
    "$root/scripts/build-web.sh" || fail "the page was not built"
    "$root/scripts/install-web-test-deps.sh" "$build/web-test" || fail "puppeteer-core was not installed"
}

page_test() {  # page_test GROUP
    node "$build/web-test/page_test.mjs" "$build/web" "$demo" \
        "$root/src/platform/web/page/asyncify_functions.txt" "$1" || fail "the page's $1"
}
group_whole_tours() { page_test whole_tours; }
group_replays() { page_test replays; }
group_canvas() { page_test canvas; }
group_missing_file() { page_test missing_file; }
group_type_contract() { page_test type_contract; }
group_bounded_record() { page_test bounded_record; }
group_content_policy() { page_test content_policy; }
group_live() { page_test live; }
player_test() {  # player_test GROUP
    node "$build/web-test/player_test.mjs" "$build/web" "$demo" \
        "$root/src/platform/web/page/asyncify_functions.txt" "$1" || fail "the player's $1"
}
group_player_taps() { player_test taps; }
group_player_back() { player_test back; }
group_player_chapters() { player_test chapters; }
group_player_kiosk() { player_test kiosk; }
group_player_embed() { player_test embed; }
group_player_waits() { player_test waits; }
group_scaling() { node "$build/web-test/scaling_test.mjs" "$build/web" || fail "the page's scaling"; }
# Kept for visits without the network, rebuilt with one byte of its data changed, served under a
# subfolder and opened as one file from disk.
group_offline() {
    make_scratch web_page
    cp "$demo"/*.BSV "$demo"/*.bsv "$demo/logbook.ex" "$demo/REGISTER.DOC" "$work/"
    printf 'X' | dd of="$work/REGISTER.DOC" bs=1 seek=100 conv=notrunc status=none
    ORVA_WEB_OUT="$work/rebuilt" ORVA_WEB_WASM_BUILD="$build/web-wasm" ORVA_TOOLS_BUILD="$build" \
        ORVA_WEB_FUNCTION_NAMES=1 ORVA_WEB_DATA="$work" "$root/scripts/build-web.sh" >/dev/null ||
        fail "the rebuilt page was not built"
    node "$build/web-test/offline_test.mjs" "$build/web" "$work/rebuilt" \
        "$("$demo/orvademo-replay" --guided-path | cut -f1 | paste -sd,)" ||
        fail "the page offline, rebuilt, under a subfolder or in one file"
}

run_groups
finish
