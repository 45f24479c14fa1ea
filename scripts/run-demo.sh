#!/usr/bin/env bash
# Builds the demonstration and starts it in the directory that holds its screen images.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
log="$root/build/build.log"
mkdir -p "$root/build"
echo "Building the demonstration (log: $log) ..."
if ! { cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release &&
       cmake --build "$root/build" --parallel "$(nproc)" --target orvademo images; } >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "run-demo: the build failed; see $log" >&2
    exit 1
fi
cd "$root/build/demo"
exec ./orvademo "$@"
