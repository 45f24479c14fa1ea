#!/usr/bin/env bash
# Runs the real orvademo in xterm under Xvfb, opened at 80 x 24 as xterm opens, and types its keys
# through the X server (xdotool): with xterm's window operations refused (its default) the tour
# runs in 24 lines, the rows read back cell by cell against the golden screens; with them allowed
# the program asks for 80 x 26 and gives the old size back at exit and on SIGTERM. xterm prints
# its screen with the attributes of every cell (printAttributes) to read it back.
# Skipped (status 77) when xterm, Xvfb or xdotool is missing.
# Usage: bash xterm_test.sh DEMO_DIR SOURCE_DIR SCRATCH_DIR
set -u
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
for tool in xterm Xvfb xdotool python3; do
    command -v "$tool" >/dev/null || { echo "xterm_test: $tool is missing, skipped"; exit 77; }
done
program="$demo_dir/orvademo"
golden="$source_dir/tests/golden"
make_scratch xterm
cp "$demo_dir"/*.[Bb][Ss][Vv] "$work"/

# A display of its own: Xvfb names the first free one.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
at_exit "kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null"
wait_for "Xvfb to start" test -s "$work/display" || finish
export DISPLAY=":$(head -1 "$work/display")"

# Starts orvademo in a new 80 x 24 xterm in run folder $1 with TERM $2, the xterm resources $3
# (one "name: value" a line) and the program's options $4; the shell around it notes the
# terminal's name, modes and size before and after, the program's id and its exit status.
start_xterm() {
    local run=$1 type=$2 resources=$3 options=${4:-}
    mkdir -p "$run"
    rm -f "$run"/{tty,pid,status,modes_before,modes_after,size_before,size_after,printed}
    local -a xrm=(-xrm "XTerm*printerCommand: cat >'$run/printed'" -xrm "XTerm*printAttributes: 2"
        -xrm "XTerm*VT100.translations: #override Ctrl<Key>F5: print()")
    while IFS= read -r line; do [ -n "$line" ] && xrm+=(-xrm "XTerm*$line"); done <<<"$resources"
    # The program needs no display (and its sound library looks for one on the bus otherwise).
    LC_ALL=C.UTF-8 xterm -geometry 80x24 "${xrm[@]}" -e sh -c "cd '$work'; tty >'$run/tty';
        stty -g >'$run/modes_before'; stty size >'$run/size_before';
        env -u DISPLAY TERM=$type LANG=C.UTF-8 SDL_AUDIODRIVER=dummy \
            sh -c 'echo \$\$ >\"$run/pid\"; exec \"$program\" $options' 2>'$run/stderr';
        echo \$? >'$run/status'; stty -g >'$run/modes_after';
        sleep 0.3; stty size >'$run/size_after';
        sleep 0.5" &
    xterm_pid=$!
    wait_for "xterm and the program to start" test -s "$run/pid" || return 1
    window=$(xdotool search --sync --pid "$xterm_pid" | head -1)
    xdotool windowfocus --sync "$window"
}

# Types keys (xdotool's names) into the xterm, one at a time.
type_keys() {
    for key in "$@"; do
        xdotool windowfocus --sync "$window" key "$key"
        sleep 0.3
    done
}

# The xterm's screen, printed with its attributes into run folder $1's "printed".
print_screen() {
    local run=$1
    rm -f "$run/printed"
    xdotool windowfocus --sync "$window" key ctrl+F5
    wait_for "the printed screen" test -s "$run/printed" || return 1
    sleep 0.2
}
printed_has() { grep -qF -- "$2" <(sed 's/\x1b\[[0-9;:]*m//g' "$1/printed"); }
size_of_terminal() { stty -F "$(cat "$1/tty")" size; }

# Checks how the program of run folder $1 ended: status $2, the modes and the size it found.
check_ending() {
    local run=$1 expected=$2 what=$3
    wait_for "the program to end after $what" test -s "$run/size_after" || return 0
    [ "$(cat "$run/status")" = "$expected" ] ||
        fail "$what: exit status $(cat "$run/status"), expected $expected"
    cmp -s "$run/modes_before" "$run/modes_after" || fail "$what: terminal modes not restored"
    [ "$(cat "$run/size_after")" = "$(cat "$run/size_before")" ] ||
        fail "$what: the terminal is $(cat "$run/size_after") after, $(cat "$run/size_before") before"
    wait "$xterm_pid" 2>/dev/null
}

# 1. TERM=xterm as Debian's xterm sets it, which refuses to resize itself: the tour in 24 lines.
run="$work/refused"
start_xterm "$run" xterm "" || finish
sleep 1
[ "$(size_of_terminal "$run")" = "24 80" ] || fail "refused: the size became $(size_of_terminal "$run")"
print_screen "$run"
printed_has "$run" "Row 25 is out of sight below" || fail "24 lines: no note of the row out of sight"
# The title's rows 2..24 under the note, cell by cell: glyphs (║ as itself), the PC's colours from
# the 256 xterm answered for, no bold.
check "24 lines: the title as the golden screen" \
    python3 "$source_dir/tests/printed_screen.py" "$run/printed" "$golden/title.txt" 1 1
type_keys space
print_screen "$run"
printed_has "$run" "THIS IS A DEMO PROGRAM" || fail "24 lines: SPACE did not reach the notice"
printed_has "$run" "out of sight" && fail "24 lines: the note stays after a key"
# Back to the title: all 24 of its rows now, the note gone.
type_keys BackSpace
print_screen "$run"
check "24 lines: BKSP back to the title" \
    python3 "$source_dir/tests/printed_screen.py" "$run/printed" "$golden/title.txt" 1
# The chapter list: F12, the arrows to chapter 2, ENTER; F9 on the way.
mapfile -t path < <("$demo_dir/orvademo-replay" --guided-path)
chapter_two=""
for line in "${path[@]}"; do
    IFS=$'\t' read -r _ label chapter _ <<<"$line"
    [ "$chapter" = 2 ] && { chapter_two=$label; break; }
done
type_keys F9 F12
print_screen "$run"
printed_has "$run" "Alerts and their sounds" || fail "24 lines: F12 did not open the chapter list"
type_keys Down Down Up Return
sleep 1
print_screen "$run"
# Its first pause, in whichever 24 rows are in sight.
if ! python3 "$source_dir/tests/printed_screen.py" "$run/printed" "$golden/$chapter_two.txt" 1 \
    >/dev/null && ! python3 "$source_dir/tests/printed_screen.py" "$run/printed" \
    "$golden/$chapter_two.txt" 2 >/dev/null; then
    fail "24 lines: the arrows and ENTER did not reach chapter 2 ($chapter_two)"
fi
type_keys Escape
check_ending "$run" 0 "ESC at 80 x 24"

# 2. Window operations allowed: the terminal grows to 80 x 26 while the program runs, the status
# line in its last line, and is 80 x 24 again after ESC.
run="$work/granted"
start_xterm "$run" xterm-256color "allowWindowOps: true" || finish
wait_for "the terminal to grow to 80 x 26" bash -c "[ \"\$(stty -F $(cat "$run/tty") size)\" = '26 80' ]"
print_screen "$run"
check "26 lines: the title as the golden screen" \
    python3 "$source_dir/tests/printed_screen.py" "$run/printed" "$golden/title.txt" 1 26
printed_has "$run" "pause 1 of" || fail "26 lines: no status line"
type_keys Escape
check_ending "$run" 0 "ESC after growing"

# 3. Ctrl-Z while grown gives the size back while the program is stopped; fg asks for it again.
run="$work/stopped"
mkdir -p "$run"
LC_ALL=C.UTF-8 xterm -geometry 80x24 -xrm "XTerm*allowWindowOps: true" \
    -e env -u DISPLAY TERM=xterm LANG=C.UTF-8 SDL_AUDIODRIVER=dummy PS1='$ ' \
    bash --norc --noprofile -i &
xterm_pid=$!
window=$(xdotool search --sync --pid "$xterm_pid" | head -1)
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool type --delay 20 "cd '$work'; tty >'$run/tty'; '$program'"
type_keys Return
wait_for "the shell's terminal" test -s "$run/tty"
grown() { [ "$(size_of_terminal "$run")" = "26 80" ]; }
at_old_size() { [ "$(size_of_terminal "$run")" = "24 80" ]; }
wait_for "the terminal to grow" grown
type_keys ctrl+z
wait_for "the old size while stopped" at_old_size
xdotool type --delay 20 "fg"
type_keys Return
wait_for "the terminal to grow again after fg" grown
type_keys Escape
wait_for "the old size after ESC" at_old_size
xdotool type --delay 20 "exit"
type_keys Return
wait "$xterm_pid" 2>/dev/null

# 4. SIGTERM while grown gives the size back too.
run="$work/terminated"
start_xterm "$run" xterm "allowWindowOps: true" || finish
wait_for "the terminal to grow" bash -c "[ \"\$(stty -F $(cat "$run/tty") size)\" = '26 80' ]"
kill -TERM "$(cat "$run/pid")"
check_ending "$run" 143 "SIGTERM after growing"

finish
