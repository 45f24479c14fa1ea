#!/usr/bin/env bash
# Builds the web page and serves it on http://127.0.0.1:8000/ with a plain static server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build-web.sh"
port=${PORT:-8000}
echo "Open http://127.0.0.1:$port/ in a browser (Ctrl-C stops the server)."
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/build/web"
