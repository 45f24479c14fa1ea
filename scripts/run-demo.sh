#!/usr/bin/env bash
# Builds the demonstration and starts it in the directory that holds its screen images.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --parallel "$(nproc)" --target orvademo images >/dev/null
cd "$root/build/demo"
exec ./orvademo "$@"
