#!/usr/bin/env bash
# Builds the Debian packages as Debian builds a package: a tree of its own with the build type
# "None" and the compiler and linker flags dpkg-buildflags gives (with every hardening feature,
# bind-now among them), the programs stripped by cpack. Writes orvademo_VERSION_ARCH.deb and
# orvademo-video_VERSION_ARCH.deb into OUT (default build/package) and prints their paths.
# usage: build-package.sh [OUT]   (ORVA_PACKAGE_BUILD: the build tree, default build/package-build;
# ORVA_WEB_PAGE_DIR: a page built by scripts/build-web.sh to put in the package)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/package}
tree=${ORVA_PACKAGE_BUILD:-$root/build/package-build}
for tool in dpkg-buildflags cmake cpack; do
    command -v "$tool" >/dev/null ||
        { echo "build-package: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
mkdir -p "$out" "$tree"
log="$tree/build.log"
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
# CMake takes no CPPFLAGS: as Debian's own CMake builds do, they go with the compiler's flags.
page=()
[ -n "${ORVA_WEB_PAGE_DIR:-}" ] && page=(-DORVA_WEB_PAGE_DIR="$ORVA_WEB_PAGE_DIR")
if ! { CXXFLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" LDFLAGS="$(flags LDFLAGS)" \
        cmake -S "$root" -B "$tree" -DCMAKE_BUILD_TYPE=None -DORVA_TESTS=OFF -DORVA_BENCH=OFF \
            -DCMAKE_INSTALL_PREFIX=/usr "${page[@]}" &&
       cmake --build "$tree" --parallel "$(( $(nproc) < 4 ? $(nproc) : 4 ))" &&
       cpack -G DEB -B "$out" --config "$tree/CPackConfig.cmake"; } >"$log" 2>&1; then
    tail -n 20 "$log" >&2
    echo "build-package: the packages were not built; see $log" >&2
    exit 1
fi
find "$out" -maxdepth 1 -name 'orvademo*.deb' -newer "$tree/CPackConfig.cmake" | sort
