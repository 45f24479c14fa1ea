#!/usr/bin/env bash
# Installs the build under a scratch prefix and builds its Debian packages as Debian would, and
# runs the programs from both, started in an unrelated folder: they find their files beside their
# bin/ and leave nothing behind. The packages pass lintian (pedantic and informational tags too,
# but for their overrides), the desktop entries desktop-file-validate and the metainfo
# appstreamcli; only orvademo-video brings the video's libraries, and makes the video.
set -u
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
for tool in tmux lintian desktop-file-validate appstreamcli dpkg-buildflags flock; do
    if ! command -v "$tool" >/dev/null; then
        echo "install_test: SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
        exit 77
    fi
done
build=$(cd "$demo_dir/.." && pwd)
make_scratch install
# shellcheck source=tests/installed_programs.bash
source "$source_dir/tests/installed_programs.bash"
page=$(ensure_web_page "$build")

# Checks the tree installed under PREFIX and runs its programs; they must not change it.
check_tree() {
    local prefix=$1 name=$2
    check_installed_files "$prefix" "$name" "$page"
    local before
    before=$(find "$prefix" -printf '%p %s %T@\n' | sort)
    check_programs "$prefix/bin/" "$prefix/share/orvademo" "$name"
    [[ $(find "$prefix" -printf '%p %s %T@\n' | sort) == "$before" ]] ||
        fail "$name: running the programs changed the installed tree"

    # The screens come from the installed images: a changed title image shows in the replay.
    local title="$prefix/share/orvademo/intro.BSV"
    cp "$title" "$work/title.saved"
    cp "$prefix/share/orvademo/MAIN.BSV" "$title"
    (cd "$work/$name-elsewhere" && "$prefix/bin/orvademo-replay" --keys x --out changed >/dev/null 2>&1)
    cmp -s "$work/$name-elsewhere/changed/0001.bsv" "$work/title.saved" &&
        fail "$name: the replay did not show the installed title image"
    cp "$work/title.saved" "$title"
}

# cmake --install under a scratch prefix.
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install: $(tail -n 5 "$work/install.log")"
check_tree "$work/prefix" installed

# The Debian packages as Debian builds them, their dependencies read from the libraries the
# programs link: FFmpeg's only for orvademo-video, which holds the video helper.
if deb=$(make_package "$build" "$work/package"); then
    video_deb=$(find "$work/package" -maxdepth 1 -name 'orvademo-video_*.deb' | head -n 1)
    depends=$(dpkg-deb -f "$deb" Depends 2>/dev/null)
    for library in libc6 libtinfo6 libsdl2 libpng16; do
        [[ $depends == *"$library"* ]] || fail "the package does not depend on $library ($depends)"
    done
    [[ $depends == *libav* || $depends == *libsw* ]] &&
        fail "orvademo depends on the video's libraries: $depends"
    [[ $(dpkg-deb -f "$deb" Suggests) == *orvademo-video* ]] || fail "orvademo does not suggest orvademo-video"
    video_depends=$(dpkg-deb -f "$video_deb" Depends 2>/dev/null)
    version=$(dpkg-deb -f "$deb" Version)
    [[ $video_depends == *"orvademo (= $version)"* && $video_depends == *libavcodec* ]] ||
        fail "orvademo-video does not depend on orvademo $version and libavcodec: $video_depends"
    dpkg-deb -c "$deb" | grep 'orvademo-replay-video' >/dev/null && fail "orvademo holds the video helper"
    dpkg-deb -c "$video_deb" | grep 'libexec/orvademo/orvademo-replay-video$' >/dev/null ||
        fail "orvademo-video does not hold the video helper"
    # Debian's own checks, pedantic and informational tags too: nothing but what the packages
    # override, each with its reason; the hardening (bind-now, fortify) among them.
    lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$deb" "$video_deb" \
        >"$work/lintian.log" 2>/dev/null || fail "lintian: $(cat "$work/lintian.log")"
    lintian --pedantic --display-info --show-overrides "$deb" "$video_deb" 2>/dev/null |
        grep -E '^O: .*hardening-no-(bindnow|relro|pie)' && fail "lintian: a hardening tag is overridden"
    dpkg-deb -x "$deb" "$work/unpacked" || fail "dpkg-deb -x"
    for entry in "$work"/unpacked/usr/share/applications/*.desktop; do
        report=$(desktop-file-validate "$entry" 2>&1)
        [[ -z $report ]] || fail "desktop-file-validate: $report"
    done
    # The metainfo together with the desktop entries and icons it names.
    appstreamcli validate-tree --no-net --pedantic "$work/unpacked" >"$work/appstream.log" 2>&1 ||
        fail "appstreamcli validate-tree: $(cat "$work/appstream.log")"
    check_tree "$work/unpacked/usr" package
    # Without orvademo-video a video names the package to install; with it, it is made.
    mkdir -p "$work/video"
    said=$(record_opening "$work/unpacked/usr/bin/" "$work/video")
    [[ $said == *"the package orvademo-video has it"* ]] ||
        fail "a video without orvademo-video: \"$said\""
    dpkg-deb -x "$video_deb" "$work/unpacked" || fail "dpkg-deb -x orvademo-video"
    said=$(record_opening "$work/unpacked/usr/bin/" "$work/video") || fail "the video example: $said"
    [[ -s $work/video/opening.mp4 ]] || fail "the video example made no video"
fi

# The checks run in a subshell wrote their failures to the file.
[[ -s $work/failures ]] && failed=$((failed + $(wc -l <"$work/failures")))
finish
