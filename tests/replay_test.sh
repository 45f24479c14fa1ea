#!/usr/bin/env bash
# Runs orvademo-replay as a user would and checks its outputs, their documented formats and its
# exit statuses.
# Usage: bash replay_test.sh DEMO_DIR SOURCE_DIR SCRATCH_DIR
set -u
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
replay="$demo_dir/orvademo-replay"
make_scratch replay

header_ok() {  # a page 0 screen image: FDh, B800h, 0, 4000, then 4000 bytes
    [ "$(stat -c %s "$1")" = 4007 ] && [ "$(head -c 7 "$1" | od -An -tx1 | tr -d ' \n')" = fd00b80000a00f ]
}

# Keys running out while the program still waits.
run_replay "$work/a" "x,y,z"
check "keys ran out gives 3" [ "$status" = 3 ]
check "one snapshot per key taken" [ -f "$work/a/0003.bsv" ] && [ ! -e "$work/a/0004.bsv" ]
check "snapshots are screen images" header_ok "$work/a/0001.bsv"
check "the final screen is written" header_ok "$work/a/final.bsv"
check "tones and commands are written" [ -f "$work/a/tones.tsv" ] && [ -f "$work/a/commands.txt" ]
check "nothing on standard output" [ ! -s "$work/stdout" ]

# The same keys and clock give byte-identical output.
run_replay "$work/b" "x,y,z"
check "replays are deterministic" diff -r "$work/a" "$work/b"
run_replay "$work/c" "x,y,z" --clock "2001-02-03 04:05:06"
check "the clock is taken" [ "$status" = 3 ]

# ESC at a key wait ends the program by itself.
run_replay "$work/d" "ESC"
check "ESC ends with 0" [ "$status" = 0 ]
check "ESC clears the view" cmp -s <(tail -c +8 "$work/d/final.bsv" | head -c 3840 | od -v -An -tx1 | tr -s ' \n' ' ' | sed 's/ 20 07//g' | tr -d ' ') /dev/null

# The whole tour along its guided path (the program's own list of pauses and their keys).
# --guided-path: a pause a line, key, label, chapter and its title; the labels unique, the
# chapters in order from 1.
guided_path_ok() {
    "$replay" --guided-path | awk -F'\t' '
        NF != 4 || $1 == "" || $2 !~ /^[a-z][a-z0-9_]*$/ || $3 !~ /^[0-9]+$/ || $4 == "" { bad = 1 }
        seen[$2]++ { bad = 1 }
        NR == 1 && $3 != 1 { bad = 1 }
        NR > 1 && $3 != chapter && $3 != chapter + 1 { bad = 1 }
        $3 == chapter && $4 != title { bad = 1 }
        { chapter = $3; title = $4 }
        END { exit !(!bad && NR > 0) }'
}
check "--guided-path lists key, label, chapter and title a pause" guided_path_ok
guided_keys=$("$replay" --guided-path | cut -f1 | paste -sd,)
check "the guided path's keys are read" [ -n "$guided_keys" ]
run_replay "$work/tour" "$guided_keys"
check "the guided path ends by itself" [ "$status" = 0 ]

# tones.tsv: one tone a line, start in ms, frequency in Hz and length in ticks (18.2 a second),
# separated by tabs. Tones queue back to back, so none starts before the one before has ended.
tones_ok() {
    [ -s "$1" ] && awk -F'\t' '
        NF != 3 || $1 !~ /^[0-9]+(\.[0-9]+)?$/ || $2 !~ /^[0-9]+$/ || $3 !~ /^[0-9]+(\.[0-9]+)?$/ { bad = 1 }
        NR > 1 && $1 < end - 0.001 { bad = 1 }
        NR > 1 && $1 < end + 0.001 { joined++ }
        $2 == 800 { morse++ }
        { end = $1 + $3 * 1000 / 18.2 }
        END { exit !(!bad && joined > 0 && morse > 0) }' "$1"
}
check "tones.tsv holds start ms, Hz and ticks" tones_ok "$work/tour/tones.tsv"
check "a run that stops before the alerts sounds nothing" [ ! -s "$work/a/tones.tsv" ]

# commands.txt: each command the program ran, one a line; the tour prints its order form once.
check "commands.txt holds the print command" [ "$(cat "$work/tour/commands.txt")" = "PRINT REGISTER.DOC" ]
check "commands.txt ends its line" [ "$(tail -c 1 "$work/tour/commands.txt" | od -An -c | tr -d ' ')" = '\n' ]
check "no command when nothing ran" [ ! -s "$work/d/commands.txt" ]

# A missing image is a fatal error with a one-line message.
mkdir "$work/empty"
"$replay" --keys "x" --out "$work/e" --dir "$work/empty" </dev/null >/dev/null 2>"$work/err"
status=$?
check "missing image gives 1" [ "$status" = 1 ]
check "its message names the file and the folder" \
    [ "$(cat "$work/err")" = "orvademo-replay: File not found: intro.BSV (looked in $work/empty)" ]

# Bad command lines.
for bad in "--keys NOPE --out $work/f" "--out $work/f" "--keys x --out $work/f --clock 1991-02-30_00:00:00" \
           "--keys x --out $work/f --frobnicate" "--keys x --keys y --out $work/f"; do
    # shellcheck disable=SC2086
    "$replay" $bad </dev/null >/dev/null 2>"$work/err"
    status=$?
    check "bad arguments ($bad) give 2" [ "$status" = 2 ]
    check "bad arguments ($bad) say why" [ -s "$work/err" ]
done

finish
