#!/usr/bin/env bash
# Runs orvademo-wwv in the directory of the screen images and checks the screens it writes.
set -u
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
make_scratch orvademo_wwv
cd "$demo_dir" || exit 1

# The table at the first key, the chart at ESC, the cluster screen again at the end.
./orvademo-wwv "$work/chart" "M,ESC" || fail "the chart run"
for name in 0001.bsv 0002.bsv final.bsv; do
    [ "$(stat -c %s "$work/chart/$name" 2>/dev/null)" = 4007 ] || fail "$name"
done
cmp -s CLUSTER.BSV "$work/chart/final.bsv" || fail "the chart leaves page 2"

# Keys that run out while the window waits are reported, and the screens still written.
./orvademo-wwv "$work/short" "M" 2>"$work/err" || fail "the short run"
grep -q "keys ran out" "$work/err" || fail "no word of the keys running out"

./orvademo-wwv 2>/dev/null && fail "no arguments accepted"
./orvademo-wwv "$work/x" "M,ESC" "yesterday" 2>/dev/null && fail "bad clock"
finish
