#!/usr/bin/env bash
# The web page in headless Chromium against the native replay and image tool (tests/web): the
# group "build" builds the page beside the native build, the others check it side by side, its
# scaling at several device pixel ratios and its accessibility among them.
# Usage: bash web_page_test.sh DEMO_DIR SOURCE_DIR SCRATCH_DIR [GROUP]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
# The groups are the lines of the table (tests/CMakeLists.txt reads it too): each is run by the
# browser test's module the line names, or by this script's own function group_NAME.
test_groups_table=web/groups.txt
test_setup=build
root=$source_dir
test_groups=()
while read -r name script; do
    test_groups+=("$name")
    [ "$script" = - ] || eval "group_$name() { browser_test $script $name; }"
done < <(grep -E '^[a-z_]+[[:space:]]+([a-z_]+|-)[[:space:]]*$' "$root/tests/$test_groups_table")
demo=$demo_dir
build=$(cd "$demo/.." && pwd)
# The page's build needs no browser (the Asyncify list's check reads its program); the groups
# that open the page do.
needed=(emcc esbuild node npm)
[ "$test_group" = build ] || needed+=(chromium)
for tool in "${needed[@]}"; do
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

browser_test() {  # browser_test SCRIPT GROUP: a script that cannot run here exits 77, and so does the test
    local status=0
    node "$build/web-test/$1.mjs" "$build/web" "$demo" "$root" "$2" || status=$?
    [ "$status" -ne 77 ] || exit 77
    [ "$status" -eq 0 ] || fail "the page's $2 ($1)"
}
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
