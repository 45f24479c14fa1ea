#!/usr/bin/env bash
# Cross-builds the Windows programs with MinGW-w64: orvademo.exe, orvademo-replay.exe,
# orvademo-wwv.exe, orvademo-muf.exe and orvabsv.exe with the screen images in BUILD/demo, and the
# ZIP of them (BUILD/orvademo-VERSION-windows-x86_64.zip). SDL2, libpng and zlib are built from
# Debian's sources into BUILD/prefix the first time and kept; Wine runs the build's own tools in
# a prefix of the build's (BUILD/wine). With --tests the C++ test programs are built too, into
# BUILD/tests, for tests/windows_programs_test.sh to run under Wine.
# usage: build-windows.sh [--tests] [BUILD]   (default: build-windows in the source tree)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tests=OFF
if [ "${1:-}" = --tests ]; then
  tests=ON
  shift
fi
[ $# -le 1 ] || { echo "usage: build-windows.sh [--tests] [BUILD]" >&2; exit 2; }
build=${1:-$root/build-windows}
jobs=${ORVA_JOBS:-4}
"$root/scripts/install-deps.sh" windows
mkdir -p "$build"
build=$(cd "$build" && pwd)

"$root/scripts/build-windows-libraries.sh" "$build/prefix" "$build/libraries"

# A Wine prefix made once, before any tool runs: Wine programs started side by side while the
# prefix is still being made fail.
export WINEPREFIX="$build/wine" WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "build-windows: making the Wine prefix"
  wineboot --init >/dev/null 2>&1 || true
  wineserver --wait || true
fi

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DORVA_WINDOWS_PREFIX="$build/prefix" -DORVA_WINE_PREFIX="$WINEPREFIX" \
  -DCMAKE_BUILD_TYPE=Release -DORVA_TESTS="$tests" -DORVA_BENCH=OFF -DORVA_WERROR=ON >/dev/null
cmake --build "$build" --parallel "$jobs"
(cd "$build" && cpack -G ZIP >/dev/null)
echo "build-windows: $(ls "$build"/orvademo-*-windows-x86_64.zip)"
