#!/usr/bin/env bash
# A replay recording under hidden temporary names (as on a file system without unnamed files),
# ended by SIGTERM, SIGHUP or SIGINT: it ends by that signal and leaves neither a recording nor a
# temporary file behind.
set -u
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
make_scratch replay-signals
# A long script: eight keys of its own, then the guided path's first nineteen (to the MUF chart).
keys=q,w,e,r,t,y,F1,ESC,$("$demo_dir/orvademo-replay" --guided-path | head -19 | cut -f1 | paste -sd,)

for signal in TERM HUP INT; do
    out="$work/$signal"
    mkdir -p "$out"
    # A background job of a script ignores SIGINT unless it asks for it back.
    (trap - INT; exec env ORVADEMO_NO_UNNAMED_FILES=1 "$demo_dir/orvademo-replay" --keys "$keys" \
        --out "$out/screens" --dir "$demo_dir" --pause 30 --wav "$out/run.wav" \
        --cast "$out/run.cast" --video "$out/run.webm") </dev/null >/dev/null 2>"$out/stderr" &
    pid=$!
    parts=0
    for _ in $(seq 200); do
        parts=$(find "$out" -maxdepth 1 -name '.*.part' | wc -l)
        [[ $parts == 3 ]] && break
        sleep 0.05
    done
    [[ $parts == 3 ]] || fail "$signal: the three recordings were not under hidden names ($parts)"
    sleep 0.3
    kill -s "$signal" "$pid"
    wait "$pid" 2>/dev/null
    status=$?
    left=$(find "$out" -maxdepth 1 -name '*.part' -o -maxdepth 1 -name 'run.*' | tr '\n' ' ')
    [[ -z $left ]] || fail "$signal: left behind: $left"
    expected=$((128 + $(kill -l "$signal")))
    [[ $status == "$expected" ]] || fail "$signal: status $status, not $expected"
done

# An orderly end under hidden names leaves the recordings and nothing else.
out="$work/whole"
mkdir -p "$out"
ORVADEMO_NO_UNNAMED_FILES=1 "$demo_dir/orvademo-replay" --keys ESC --out "$out/screens" \
    --dir "$demo_dir" --wav "$out/run.wav" --cast "$out/run.cast" </dev/null >/dev/null 2>&1 ||
    fail "an orderly run: status $?"
[[ $(cd "$out" && ls -A | tr '\n' ' ') == "run.cast run.wav screens " ]] ||
    fail "an orderly run left: $(cd "$out" && ls -A | tr '\n' ' ')"

finish
