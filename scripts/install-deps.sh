#!/usr/bin/env bash
# Installs the Debian packages the build, the demo and the tests need, when any is missing.
set -euo pipefail

# usage: install-deps.sh [demo|all]: "demo" is what building and running the programs needs,
# "all" (the default) adds the tests', the benchmarks' and the web page's tools.
group=${1:-all}
case "$group" in
  demo|all) ;;
  *) echo "install-deps: unknown group \"$group\" (demo or all)" >&2; exit 2 ;;
esac

packages=(
  build-essential cmake pkg-config
  libncurses-dev libsdl2-dev libpng-dev libcli11-dev
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev
  espeak-ng  # speaks the pauses' descriptions, live and in the recordings' described track
)
if [ "$group" = all ]; then
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev
    unifont tmux sox clang-format clang man-db
    dpkg-dev file  # cpack -G DEB reads the dependencies of the programs with these
    lintian desktop-file-utils appstream  # the package held to Debian's checks
    emscripten chromium python3  # the web page, its tests in a real browser and its server
    binaryen  # the Asyncify list's check reads the page's program with its tools
    esbuild  # the one-file page bundles the page's modules
    python3-pyte ffmpeg
    xvfb xdotool dbus-daemon  # the desktop window on an X server of its own, with and without its bus
    xterm  # the terminal test in a real terminal emulator (on that X server)
  )
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
# The browser tests' JavaScript comes with npm; a node installed from elsewhere brings its own.
[ "$group" = demo ] || command -v npm >/dev/null 2>&1 || missing+=(npm)
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: missing packages (${missing[*]}) and no way to become root" >&2
  exit 1
fi
echo "install-deps: installing ${missing[*]}"
# apt's own output is kept and shown only when something fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q &&
       "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"; } \
       </dev/null >"$log" 2>&1; then
    cat "$log" >&2
    echo "install-deps: installing the packages failed (apt's output above)" >&2
    exit 1
fi
