#!/usr/bin/env bash
# Builds the programs and the screen images into build/demo and starts the demonstration.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" demo
build="$root/build"
log="$build/build.log"
mkdir -p "$build"
: >"$log"

# Keeps every line of the build's output in the log and shows its progress lines one over the
# other on a single line of the terminal.
show_progress() {
    local line width
    width=$(tput cols 2>/dev/null || echo 80)
    while IFS= read -r line; do
        printf '%s\n' "$line" >>"$log"
        if [[ -t 1 && ( $line =~ ^\[\ *[0-9]+%\] || $line == "-- "* ) ]]; then
            printf '\r\033[K%s' "${line:0:width-1}"
        fi
    done
    if [[ -t 1 ]]; then printf '\r\033[K'; fi
}

echo "Building the demonstration (log: $log) ..."
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVA_TESTS=OFF -DORVA_BENCH=OFF &&
       cmake --build "$build" --parallel "$(nproc)"; } 2>&1 | show_progress; then
    tail -n 30 "$log" >&2
    echo "run-demo: the build failed; see $log" >&2
    exit 1
fi
exec "$build/demo/orvademo" "$@"
