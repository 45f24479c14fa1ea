#!/usr/bin/env bash
# Runs orvademo-wwv in the directory of the screen images and checks the screens it writes.
set -u
demo_dir=$1
scratch_root=${3:?usage: bash orvademo_wwv_test.sh DEMO_DIR SOURCE_DIR SCRATCH_DIR}
mkdir -p "$scratch_root" || exit 1
work=$(mktemp -d "$(cd "$scratch_root" && pwd)/orvademo_wwv.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
cd "$demo_dir" || exit 1
status=0

# The table at the first key, the chart at ESC, the cluster screen again at the end.
if ! ./orvademo-wwv "$work/chart" "M,ESC"; then echo "FAILED: the chart run"; status=1; fi
for name in 0001.bsv 0002.bsv final.bsv; do
    [ "$(stat -c %s "$work/chart/$name" 2>/dev/null)" = 4007 ] || { echo "FAILED: $name"; status=1; }
done
cmp -s CLUSTER.BSV "$work/chart/final.bsv" || { echo "FAILED: the chart leaves page 2"; status=1; }

# Keys that run out while the window waits are reported, and the screens still written.
./orvademo-wwv "$work/short" "M" 2>"$work/err" || { echo "FAILED: the short run"; status=1; }
grep -q "keys ran out" "$work/err" || { echo "FAILED: no word of the keys running out"; status=1; }

if ./orvademo-wwv 2>/dev/null; then echo "FAILED: no arguments accepted"; status=1; fi
if ./orvademo-wwv "$work/x" "M,ESC" "yesterday" 2>/dev/null; then echo "FAILED: bad clock"; status=1; fi
exit $status
