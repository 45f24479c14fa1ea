#!/usr/bin/env bash
# Builds the web page (build/web) and measures it in headless Chromium (bench/web_page_bench.mjs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build-web.sh"
"$root/scripts/install-web-test-deps.sh"
cp "$root/bench/web_page_bench.mjs" "$root/build/web-test/"
node "$root/build/web-test/web_page_bench.mjs" "$root/build/web" "$@"
