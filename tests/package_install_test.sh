#!/usr/bin/env bash
# Installs the build's Debian package on this machine with apt-get, runs the programs from an
# unrelated folder by their names as a user would, and purges it: the machine's files are then
# as before. Runs only as root (as in CI), and only when orvademo is not installed already.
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

# One run at a time on a machine: a second waits for the first to purge its package.
exec 9>/run/lock/orvademo-package-test.lock 2>/dev/null || exec 9>/tmp/orvademo-package-test.lock
flock -w 900 9 || { echo "FAILED: another package test held its lock for 15 minutes"; exit 1; }
dpkg-query -W -f='${Status}' orvademo 2>/dev/null | grep -q 'install ok installed' &&
    skip "orvademo is installed on this machine; the test would replace and purge it"
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -q -y -o DPkg::Lock::Timeout=300)
# The purge takes away only this package: anything else apt would install stays, so the test runs
# only where the dependencies are there already.
others=$("${apt[@]}" --simulate install "$deb" 2>&1 | sed -n 's/^Inst \([^ ]*\) .*/\1/p' | grep -vx orvademo)
[[ -z $others ]] && ! "${apt[@]}" --simulate install "$deb" 2>&1 | grep -q '^E:' ||
    skip "apt-get would install more than orvademo: ${others:-$("${apt[@]}" --simulate install "$deb" 2>&1 | grep '^E:')}"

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
    "${apt[@]}" purge orvademo >>"$work/apt.log" 2>&1 || fail "apt-get purge: $(tail -n 5 "$work/apt.log")"
else
    fail "apt-get install: $(tail -n 5 "$work/apt.log")"
fi
dpkg-query -W orvademo >/dev/null 2>&1 && fail "dpkg still knows orvademo after the purge"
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
