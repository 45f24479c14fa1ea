#!/usr/bin/env bash
# Installs the browser tests' JavaScript (puppeteer-core, axe-core, asciinema-player, and ESLint
# and Prettier for the style check, from tests/web's lock file) into DIR (default build/web-test)
# with npm, and copies the tests' scripts beside it; and Lighthouse (tests/web/lighthouse's lock
# file) into DIR/lighthouse, where a failure only means that the page's audit is skipped. The
# browser is the system's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build/web-test}
mkdir -p "$dir"
cp "$root"/tests/web/*.mjs "$dir/"
if ! cmp -s "$root/tests/web/package-lock.json" "$dir/package-lock.json" ||
   [ ! -d "$dir/node_modules/puppeteer-core" ]; then
    cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$dir/"
    # No browser download: puppeteer-core drives /usr/bin/chromium.
    (cd "$dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
# Lighthouse (about 110 MB) is kept apart: the audit alone needs it.
audit="$dir/lighthouse"
mkdir -p "$audit"
if ! cmp -s "$root/tests/web/lighthouse/package-lock.json" "$audit/package-lock.json" ||
   [ ! -d "$audit/node_modules/lighthouse" ]; then
    cp "$root/tests/web/lighthouse/package.json" "$root/tests/web/lighthouse/package-lock.json" "$audit/"
    (cd "$audit" && npm ci --no-audit --no-fund --loglevel=error) ||
        { rm -rf "$audit/node_modules"; echo "install-web-test-deps: Lighthouse was not installed; the page's audit will be skipped" >&2; }
fi
