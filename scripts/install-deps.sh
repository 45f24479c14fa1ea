#!/usr/bin/env bash
# Installs the Debian packages the build, the demo and the tests need, when any is missing.
set -euo pipefail

# usage: install-deps.sh [demo|windows|all]: "demo" is what building and running the programs
# needs, "windows" what cross-building the Windows programs and running them under Wine needs
# (scripts/build-windows.sh), "all" (the default) both with the tests', the benchmarks' and the
# web page's tools.
group=${1:-all}
case "$group" in
  demo|windows|all) ;;
  *) echo "install-deps: unknown group \"$group\" (demo, windows or all)" >&2; exit 2 ;;
esac

# The cross compiler, Wine to run what it builds, dpkg-source to unpack Debian's sources of the
# libraries built for it, the font shipped with them, the command line's headers.
windows_packages=(
  cmake ninja-build pkg-config g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev unifont
  libcli11-dev
  gettext  # msgfmt compiles the viewer's languages into the programs
)
packages=()
[ "$group" = demo ] || packages+=("${windows_packages[@]}")
[ "$group" = windows ] || packages+=(
  build-essential cmake pkg-config
  gettext  # msgfmt compiles the viewer's languages into the programs (po/)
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
    # the same in the terminals a new user meets, set to the pictures' font (Unifont's X font too)
    gnome-terminal konsole rxvt-unicode kitty xfonts-unifont
  )
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
# The browser tests' JavaScript comes with npm; a node installed from elsewhere brings its own.
[ "$group" != all ] || command -v npm >/dev/null 2>&1 || missing+=(npm)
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
