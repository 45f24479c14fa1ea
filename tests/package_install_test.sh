#!/usr/bin/env bash
# Installs the build's Debian packages on this machine with apt-get, runs the programs from an
# unrelated folder by their names as a user would, and purges them: the machine's files are then
# as before. orvademo alone pulls in none of the video's libraries, and a video then names the
# package that makes it; with orvademo-video the README's video example works. Runs only as root
# (as in CI), and only when neither package is installed already.
set -u
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
skip() { echo "package_install_test: SKIPPED: $*"; exit 77; }
[[ $(id -u) == 0 ]] || skip "it installs a package on this machine, which needs root (as in CI)"
for tool in apt-get dpkg-query flock tmux man; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
build=$(cd "$demo_dir/.." && pwd)
make_scratch package
# shellcheck source=tests/installed_programs.bash
source "$source_dir/tests/installed_programs.bash"
page=$(ensure_web_page "$build")
deb=$(make_package "$build" "$work/package") || { cat "$work/failures"; exit 1; }
video_deb=$(find "$work/package" -maxdepth 1 -name 'orvademo-video_*.deb' | head -n 1)

# One run at a time on a machine: a second waits for the first to purge its package.
exec 9>/run/lock/orvademo-package-test.lock 2>/dev/null || exec 9>/tmp/orvademo-package-test.lock
flock -w 900 9 || { echo "FAILED: another package test held its lock for 15 minutes"; exit 1; }
for package in orvademo orvademo-video; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' &&
        skip "$package is installed on this machine; the test would replace and purge it"
done
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -q -y -o DPkg::Lock::Timeout=300)
# The purge takes away only this package: anything else apt would install stays, so the test runs
# only where the dependencies are there already.
# orvademo alone brings none of the video's libraries, on any machine: apt would install none,
# and the package names none.
would_install() { "${apt[@]}" --simulate install "$@" 2>&1 | sed -n 's/^Inst \([^ ]*\) .*/\1/p'; }
would_install "$deb" | grep -E '^lib(av|sw)' && fail "apt-get install orvademo would bring the video's libraries"
dpkg-deb -f "$deb" Depends | grep -E 'lib(av|sw)' && fail "orvademo depends on the video's libraries"
others=$(would_install "$deb" "$video_deb" | grep -vx -e orvademo -e orvademo-video)
[[ -z $others ]] && ! "${apt[@]}" --simulate install "$deb" "$video_deb" 2>&1 | grep -q '^E:' ||
    skip "apt-get would install more than orvademo and orvademo-video: ${others:-$("${apt[@]}" --simulate install "$deb" "$video_deb" 2>&1 | grep '^E:')}"

# The machine's files where packages put theirs, outside what changes on its own (logs, caches,
# apt's and dpkg's own records).
machine_files() {
    find /etc /opt /srv /usr /var -xdev \( -path /var/tmp -o -path /var/log -o -path /var/cache \
        -o -path /var/lib/apt -o -path /var/lib/dpkg -o -path "$build" -o -path "$source_dir" \
        -o -path "$scratch_root" \) -prune -o -print 2>/dev/null | sort
}
machine_files >"$work/before"
if "${apt[@]}" install "$deb" >"$work/apt.log" 2>&1; then
    check_installed_files /usr system "$page"
    # Run by name from PATH, with the files found in /usr/share/orvademo.
    check_programs "" /usr/share/orvademo system
    MANWIDTH=80 man orvademo 2>/dev/null | grep -q "share/orvademo/web" ||
        fail "man orvademo does not show the installed page's place"
    mkdir -p "$work/video"
    said=$(record_opening "" "$work/video")
    [[ $said == *"the package orvademo-video has it"* ]] ||
        fail "a video without orvademo-video: \"$said\""
    if "${apt[@]}" install "$video_deb" >>"$work/apt.log" 2>&1; then
        said=$(record_opening "" "$work/video") || fail "the video example: $said"
        [[ -s $work/video/opening.mp4 ]] || fail "the video example made no video"
    else
        fail "apt-get install orvademo-video: $(tail -n 5 "$work/apt.log")"
    fi
    "${apt[@]}" purge orvademo orvademo-video >>"$work/apt.log" 2>&1 ||
        fail "apt-get purge: $(tail -n 5 "$work/apt.log")"
else
    fail "apt-get install: $(tail -n 5 "$work/apt.log")"
fi
for package in orvademo orvademo-video; do
    dpkg-query -W "$package" >/dev/null 2>&1 && fail "dpkg still knows $package after the purge"
done
machine_files >"$work/after"
# A file another package brought meanwhile is not this package's leftover.
while read -r path; do
    dpkg-query -S "$path" >/dev/null 2>&1 || fail "left behind: $path"
done < <(comm -13 "$work/before" "$work/after")
while read -r path; do
    fail "removed by the install and purge: $path"
done < <(comm -23 "$work/before" "$work/after")

[[ -s $work/failures ]] && failed=$((failed + $(wc -l <"$work/failures")))
finish
