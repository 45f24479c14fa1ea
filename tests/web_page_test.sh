#!/usr/bin/env bash
# The web page in headless Chromium against the native replay and image tool, and its scaling at
# several device pixel ratios (tests/web).
# usage: web_page_test.sh DEMO_DIR SOURCE_DIR
set -euo pipefail
demo=$1
root=$2
build=$(cd "$demo/.." && pwd)
for tool in emcc chromium node npm; do
    if ! command -v "$tool" >/dev/null; then
        echo "web_page_test: SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
        exit 77
    fi
done
# Built with function names, so that the test can check that every function on the stack at a
# wait is one that Asyncify rewrote.
export ORVA_WEB_OUT="$build/web" ORVA_WEB_WASM_BUILD="$build/web-wasm" ORVA_TOOLS_BUILD="$build"
export ORVA_WEB_FUNCTION_NAMES=1
"$root/scripts/build-web.sh"
"$root/scripts/install-web-test-deps.sh" "$build/web-test"
keys=$(sed -n 's/^ *{"\([^"]*\)", "[a-z_0-9]*", [0-9]*},$/\1/p' "$root/src/tour/guided_path.hpp" |
    paste -sd,)
node "$build/web-test/page_test.mjs" "$build/web" "$demo" "$keys" \
    "$root/src/platform/web/page/asyncify_functions.txt"
node "$build/web-test/scaling_test.mjs" "$build/web"
