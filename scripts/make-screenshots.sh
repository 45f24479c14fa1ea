#!/usr/bin/env bash
# Screenshots of the web page at a phone and at a laptop, for the README (docs/images/): the page
# of WEB_DIR, or the one scripts/build-web.sh builds into build/web, opened in headless Chromium.
# usage: scripts/make-screenshots.sh [WEB_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
command -v chromium >/dev/null ||
    { echo "make-screenshots: chromium is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
if [ $# -ge 1 ]; then
    site=$(cd "$1" && pwd)
    [ -f "$site/index.html" ] || { echo "make-screenshots: $1 holds no built page (index.html)" >&2; exit 1; }
else
    "$root/scripts/build-web.sh"
    site=$root/build/web
fi
# The browser tests' harness and modules, with the screenshots' own script among them.
scripts=$root/build/web-test
"$root/scripts/install-web-test-deps.sh" "$scripts"
out=$root/docs/images
mkdir -p "$out"
node "$scripts/page_screenshots.mjs" "$site" "$out"
