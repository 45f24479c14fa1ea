#!/usr/bin/env bash
# Fails, listing the files, when any C++ source of the tree is not as clang-format writes it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t sources < <(find src apps tests bench fuzz -name '*.cpp' -o -name '*.hpp' 2>/dev/null | sort)
[ ${#sources[@]} -eq 0 ] && exit 0
if ! clang-format --dry-run --Werror "${sources[@]}" 2>/dev/null; then
    clang-format --dry-run "${sources[@]}" 2>&1 | grep -o '^[^:]*:[0-9]*' | sort -u >&2
    echo "check-format: the files above differ from clang-format's layout (run clang-format -i)" >&2
    exit 1
fi
