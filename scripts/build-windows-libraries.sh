#!/usr/bin/env bash
# Builds the libraries the Windows programs link (zlib, libpng, SDL2), and GoogleTest for their
# tests, with MinGW-w64 from Debian's own source packages, into PREFIX; the sources are fetched into WORK. Nothing goes into the source
# tree. A prefix already built from the same source versions is kept as it is.
# usage: build-windows-libraries.sh PREFIX WORK
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 2 ] || { echo "usage: build-windows-libraries.sh PREFIX WORK" >&2; exit 2; }
mkdir -p "$1" "$2"
prefix=$(cd "$1" && pwd)
work=$(cd "$2" && pwd)
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
jobs=${ORVA_JOBS:-4}
sources=(zlib libpng1.6 libsdl2 googletest)

# apt's source lists for Debian's own archive, kept in WORK: the host's apt configuration is
# neither read for deb-src nor changed. The archive is the one the host's deb lines name.
apt_dir="$work/apt"
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial"
: >"$apt_dir/none.list"
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/none.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache::Archives=$apt_dir/archives"
             -o "APT::Sandbox::User=root")
write_source_lists() {
  local found=0
  : >"$apt_dir/parts/debian.sources"
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    # deb822 stanzas: each deb stanza once more as deb-src.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*(^| )deb( |\n|$)/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
      "$file" >>"$apt_dir/parts/debian.sources"
  done
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >>"$apt_dir/parts/debian.list"
  done
  grep -q . "$apt_dir/parts/debian.sources" "$apt_dir/parts/debian.list" 2>/dev/null && found=1
  [ "$found" = 1 ] || { echo "build-windows-libraries: no Debian archive in /etc/apt" >&2; exit 1; }
}

# The versions wanted are the ones the archive would give now (its .dsc files' names); a
# prefix built from them is reused.
versions_of() {
  apt-get "${apt_options[@]}" source --print-uris "${sources[@]}" 2>/dev/null |
    grep -o "[^/' ]*\.dsc'" | tr -d "'" | sort
}

log="$work/libraries.log"
stamp="$prefix/.built-from"
if [ -f "$stamp" ] && [ -z "${ORVA_REFRESH_SOURCES:-}" ]; then
  exit 0
fi
write_source_lists
echo "build-windows-libraries: fetching the source lists of Debian's archive"
if ! apt-get "${apt_options[@]}" update -q >"$log" 2>&1; then
  cat "$log" >&2
  echo "build-windows-libraries: apt-get update failed (its output above)" >&2
  exit 1
fi
wanted=$(versions_of)
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
  exit 0
fi

rm -rf "$work/sources" "$work/builds"
mkdir -p "$work/sources" "$work/builds"
cd "$work/sources"
echo "build-windows-libraries: fetching ${sources[*]}"
if ! apt-get "${apt_options[@]}" source --download-only "${sources[@]}" >>"$log" 2>&1; then
  cat "$log" >&2
  echo "build-windows-libraries: apt-get source failed (its output above)" >&2
  exit 1
fi
for dsc in *.dsc; do
  name=${dsc%%_*}
  dpkg-source --no-check -x "$dsc" "$name" >>"$log" 2>&1
done

failed() {
  tail -n 40 "$log" >&2
  echo "build-windows-libraries: building $1 failed (the end of $log above)" >&2
  exit 1
}
configure() {
  local name=$1
  shift
  cmake -S "$work/sources/$name" -B "$work/builds/$name" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DORVA_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >>"$log" 2>&1
}
# Each library: configured for MinGW with CMake, built and installed into the prefix.
build() {
  local name=$1
  echo "build-windows-libraries: building $name"
  { configure "$@" && cmake --build "$work/builds/$name" --parallel "$jobs" &&
    cmake --install "$work/builds/$name"; } >>"$log" 2>&1 || failed "$name"
}
# zlib's static library alone (Debian's source leaves out the DLL's resources), so that the
# programs need no DLL beside them.
echo "build-windows-libraries: building zlib"
{ configure zlib && cmake --build "$work/builds/zlib" --parallel "$jobs" --target zlibstatic; } \
  >>"$log" 2>&1 || failed zlib
mkdir -p "$prefix/lib" "$prefix/include"
cp "$work/builds/zlib/libzlibstatic.a" "$prefix/lib/libz.a"
cp "$work/sources/zlib/zlib.h" "$work/builds/zlib/zconf.h" "$prefix/include/"
build libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
build googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -DBUILD_SHARED_LIBS=OFF

# The programs have main() of their own (SDL_MAIN_HANDLED) and are console programs: SDL's
# pkg-config file would add the GUI subsystem and the start-up library MinGW's GUI programs use.
pc="$prefix/lib/pkgconfig/sdl2.pc"
sed -i -e '/^Libs:/s/-lmingw32//g; /^Libs:/s/-mwindows//g' \
  -e 's/^Cflags:.*/& -DSDL_MAIN_HANDLED/' "$pc"

# CLI11 is headers only: the host's copy serves, reached through the prefix so that no host
# include folder comes into the cross build.
mkdir -p "$prefix/include" "$prefix/lib/cmake/CLI11"
ln -sfn /usr/include/CLI "$prefix/include/CLI"
cat >"$prefix/lib/cmake/CLI11/CLI11Config.cmake" <<EOF
if(NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "$prefix/include")
endif()
set(CLI11_FOUND TRUE)
EOF
echo "$wanted" >"$stamp"
