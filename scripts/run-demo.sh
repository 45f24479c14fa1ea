#!/usr/bin/env bash
# Builds the programs and the screen images into build/demo and starts the demonstration.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" demo
build="$root/build"
log="$build/build.log"
mkdir -p "$build"
: >"$log"

# shellcheck source=scripts/progress-line.bash
source "$root/scripts/progress-line.bash"

echo "Building the demonstration (log: $log) ..."
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVA_TESTS=OFF -DORVA_BENCH=OFF &&
       cmake --build "$build" --parallel "$(nproc)"; } 2>&1 | show_progress "$log"; then
    tail -n 30 "$log" >&2
    echo "run-demo: the build failed; see $log" >&2
    exit 1
fi
exec "$build/demo/orvademo" "$@"
