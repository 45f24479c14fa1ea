#!/usr/bin/env bash
# The Asyncify list (src/platform/web/page/asyncify_functions.txt) against the wait routes of the
# page program that the web page test's group "build" makes, with function names, beside the
# native build: in seconds it names each function on a wait route that the list lacks, and the
# command that mends the list. The page's own groups wait for this test (tests/CMakeLists.txt),
# so that a broken list fails here instead of in their time-outs.
# Usage: bash asyncify_list_test.sh DEMO_DIR SOURCE_DIR SCRATCH_DIR
set -uo pipefail
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
for tool in wasm-as wasm-opt wasm-dis python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "asyncify_list_test: SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
        exit 77
    fi
done
program="$(cd "$demo_dir/.." && pwd)/web-wasm/page/orvademo"
if [ ! -f "$program.wasm" ] || [ ! -f "$program.js" ]; then
    echo "asyncify_list_test: SKIPPED: no page program in $(dirname "$program") (the web page test's group build makes it)"
    exit 77
fi

make_scratch asyncify_list
export TMPDIR=$work  # the analysis's own scratch files
check "every function on a wait route is in the Asyncify list" \
    python3 "$source_dir/scripts/asyncify-wait-routes.py" "$program.wasm" "$program.js" \
    --check "$source_dir/src/platform/web/page/asyncify_functions.txt"
finish
