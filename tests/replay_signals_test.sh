#!/usr/bin/env bash
# A replay recording under hidden temporary names (as on a file system without unnamed files),
# ended by each signal whose default is to end the program: it ends by that signal and leaves
# neither a recording nor a temporary file behind, in the recordings' folder or the run folder.
set -u
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
make_scratch replay-signals
replay="$demo_dir/orvademo-replay"
# A long script: eight keys of its own, then the guided path's first nineteen (to the MUF chart).
keys=q,w,e,r,t,y,F1,ESC,$("$replay" --guided-path | head -19 | cut -f1 | paste -sd,)

# Every signal that ends a program by default, those that dump a core among them. Under
# AddressSanitizer the faults' signals (SEGV, BUS, FPE) are the sanitizer's own, which reports
# them as crashes of its own: there they are left out.
signals=(HUP INT QUIT ILL TRAP ABRT USR1 USR2 PIPE ALRM TERM STKFLT XCPU XFSZ VTALRM PROF IO PWR SYS
    RTMIN RTMIN+5 RTMAX)
if ! ldd "$replay" 2>/dev/null | grep -q libasan; then signals+=(SEGV BUS FPE); fi

for signal in "${signals[@]}"; do
    out="$work/$signal"
    mkdir -p "$out"
    # A background job of a script ignores SIGINT unless it asks for it back; no core is dumped.
    (trap - INT; ulimit -c 0; exec env ORVADEMO_NO_UNNAMED_FILES=1 "$replay" --keys "$keys" \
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
    # Once the run has begun writing its screens, held still while the signal is sent, so that it
    # comes mid-recording however fast the machine.
    for _ in $(seq 200); do
        [[ -n $(find "$out/screens" -name '*.bsv' 2>/dev/null) ]] && break
        sleep 0.05
    done
    kill -s STOP "$pid"
    [[ -n $(find "$out/screens" -name '*.bsv' 2>/dev/null) ]] ||
        fail "$signal: the run had not begun its screens"
    kill -s "$signal" "$pid"
    kill -s CONT "$pid"
    wait "$pid" 2>/dev/null
    status=$?
    left=$({ find "$out" -name '*.part'; find "$out" -maxdepth 1 -name 'run.*'; } | tr '\n' ' ')
    [[ -z $left ]] || fail "$signal: left behind: $left"
    expected=$((128 + $(kill -l "$signal")))
    [[ $status == "$expected" ]] || fail "$signal: status $status, not $expected"
    pass
done

# An orderly end under hidden names leaves the recordings and nothing else.
out="$work/whole"
mkdir -p "$out"
ORVADEMO_NO_UNNAMED_FILES=1 "$replay" --keys ESC --out "$out/screens" \
    --dir "$demo_dir" --wav "$out/run.wav" --cast "$out/run.cast" </dev/null >/dev/null 2>&1 ||
    fail "an orderly run: status $?"
[[ $(cd "$out" && ls -A | tr '\n' ' ') == "run.cast run.wav screens " ]] ||
    fail "an orderly run left: $(cd "$out" && ls -A | tr '\n' ' ')"
[[ -z $(find "$out" -name '*.part') ]] || fail "an orderly run left a temporary file"

finish
