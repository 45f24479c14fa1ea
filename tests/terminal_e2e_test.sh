#!/usr/bin/env bash
# Runs the real orvademo in a tmux terminal: glyphs and colours on screen, ESC, Ctrl-C and
# signals ending it with the terminal given back as it was, and a missing screen image.
# Usage: bash terminal_e2e_test.sh DEMO_DIR SOURCE_DIR SCRATCH_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
program="$demo_dir/orvademo"
tmux_server_prefix=orva-e2e
needs_tmux
make_scratch terminal_e2e

# A screen image of all 256 codes, row by row, in white on blue, with the cells of row 25
# blinking light red on brown: codes 0..31 and 127 must show as glyphs, never as controls.
write_code_chart() {
    local file=$1 cell code attribute
    {
        printf '\375\000\270\000\000\240\017'
        for ((cell = 0; cell < 2000; cell++)); do
            code=$((cell % 256))
            attribute=$((cell >= 1920 ? 0xEC : 0x1F))
            printf "\\$(printf %03o "$code")\\$(printf %03o "$attribute")"
        done
    } >"$file"
}

# Starts orvademo in a fresh 100 x 30 terminal on the files of directory $1 (with the options
# $2), in a shell that notes the terminal modes before and after, the program's process id and its
# exit status.
start_demo() {
    local run=$1 extra=${2:-}
    rm -f "$run"/{pid,status,modes_before,modes_after}
    tmux_ kill-server 2>/dev/null || true
    runs=$((runs + 1))
    tmux_ new-session -d -x 100 -y 30 -e LANG=C.UTF-8 -e SDL_AUDIODRIVER=dummy \
        "cd '$run'; export TERM=xterm-256color; stty -g >modes_before; bash -c 'echo \$\$ >pid; exec \"$program\" --dir . $extra' 2>stderr;
         echo \$? >status; stty -g >modes_after; exec sleep 600"
    wait_for "the program to start" test -s "$run/pid"
}

coloured_screen() { screen; }
# Whether the screen line holding text $1 (as escape sequences) contains every further argument.
line_has_colours() {
    local line
    line=$(coloured_screen | grep -F -- "$1" | head -1) || return 1
    shift
    for sequence in "$@"; do
        grep -qF -- "$sequence" <<<"$line" || return 1
    done
}

# 1. The demonstration with its own images: the first framed window, its glyphs and colours.
if compgen -G "$demo_dir/*.[Bb][Ss][Vv]" >/dev/null; then
    tour="$work/tour"
    mkdir "$tour"
    cp "$demo_dir"/*.[Bb][Ss][Vv] "$tour"/
    start_demo "$tour"
    sleep 1
    tmux_ send-keys -t 0 Space
    wait_for "THIS IS A DEMO PROGRAM" screen_has "THIS IS A DEMO PROGRAM"
    # Bright white on green (CGA 15 on 2).
    line_has_colours "THIS IS A DEMO" $'\e[38;5;231m' $'\e[48;5;34m' ||
        fail "demo notice not bright white on green"
    tmux_ send-keys -t 0 Space
    wait_for "the first framed window" screen_has "This is ORVANE a complete DX database"
    screen_has "╒════════════════════════════════════════╕" || fail "frame top ╒═╕ not drawn"
    screen_has "╘════════════════════════════════════════╛" || fail "frame bottom ╘═╛ not drawn"
    screen_has "│This is ORVANE a complete DX database   │" || fail "frame sides │ not drawn"
    # The window is bright white on cyan, its first line yellow on cyan (CGA 14 on 11 = 3).
    line_has_colours "╒═" $'\e[38;5;231m' $'\e[48;5;37m' || fail "frame not bright white on cyan"
    line_has_colours "This is ORVANE" $'\e[38;5;227mThis is ORVANE' || fail "window text not yellow"
    # The command letters of the bottom bar: light red on white (CGA 12 on 7).
    line_has_colours "croll ]" $'\e[48;5;248m' $'\e[38;5;203mP' ||
        fail "bar letters not light red on white"
    tmux_ send-keys -t 0 Escape
    check_ending "$tour" 0 "ESC at a key wait"
else
    fail "no screen images in $demo_dir"
fi

# 2. Every code as its glyph, and Ctrl-C.
chart="$work/chart"
mkdir "$chart"
write_code_chart "$chart/intro.BSV"
start_demo "$chart"
wait_for "the code chart" screen_has "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼ !\"#"
screen_has "{|}~⌂Çü" || fail "code 127 not shown as ⌂"
screen_has "√ⁿ²■" || fail "codes 251..254 not shown"
if tmux_ capture-pane -p | LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]'; then
    fail "a control character reached the terminal"
fi
line_has_colours "☺☻♥♦" $'\e[38;5;231m' $'\e[48;5;19m' || fail "code chart not bright white on blue"
# Row 25 (line 27 of the 30-line terminal): light red on brown, blinking at the PC's 1.875 Hz
# as the program draws it (the terminal's own blink, where it has one, keeps a rate of its own):
# in one phase the glyphs light red, in the other brown on brown. Sampled every 50 ms for 2 s.
phases=""
for _ in $(seq 40); do
    row25=$(coloured_screen | sed -n 27p)
    if grep -qF -- $'\e[38;5;203m' <<<"$row25"; then
        phases+=v
    elif grep -qF -- $'\e[38;5;130m' <<<"$row25"; then
        phases+=h
    else
        phases+=?
    fi
    sleep 0.05
done
[[ $phases == *v* && $phases == *h* && $phases != *"?"* ]] ||
    fail "row 25 does not blink light red on brown: $phases"
# About 3.75 phase changes a second: neither steady nor flickering.
blink_runs=$(fold -w1 <<<"$phases" | uniq | wc -l)
((blink_runs >= 5 && blink_runs <= 16)) || fail "row 25 blinks at the wrong rate: $phases"
grep -qF -- $'\e[5m' <<<"$(coloured_screen)" && fail "the terminal's own blink is used"
tmux_ send-keys -t 0 C-c
check_ending "$chart" 130 "Ctrl-C"

# --no-blink: the same row in the same colours, steady.
start_demo "$chart" --no-blink
wait_for "the code chart" screen_has "☺☻♥♦"
row25=$(coloured_screen | sed -n 27p)
for sequence in $'\e[38;5;203m' $'\e[48;5;130m'; do
    grep -qF -- "$sequence" <<<"$row25" || fail "--no-blink: row 25 not light red on brown"
done
grep -qF -- $'\e[5m' <<<"$(coloured_screen)" && fail "--no-blink: a cell still blinks"
tmux_ send-keys -t 0 C-c
check_ending "$chart" 130 "Ctrl-C with --no-blink"

# 3. SIGTERM and SIGHUP end it cleanly too.
for signal in TERM:143 HUP:129; do
    start_demo "$chart"
    wait_for "the code chart" screen_has "☺☻♥♦"
    kill -"${signal%%:*}" "$(cat "$chart/pid")"
    check_ending "$chart" "${signal##*:}" "SIG${signal%%:*}"
done

# 4. A missing screen image: "File not found" after the terminal is back, non-zero status.
start_demo "$chart"
wait_for "the code chart" screen_has "☺☻♥♦"
tmux_ send-keys -t 0 Space
wait_for "the program to end" test -s "$chart/status"
[ "$(cat "$chart/status")" != 0 ] || fail "missing FILE.BSV: exit status 0"
grep -qx "orvademo: File not found: FILE.BSV (looked in .*)" "$chart/stderr" || fail "missing FILE.BSV: no \"File not found\" message"
check_ending "$chart" 1 "a missing screen image"

# 5. Too small a terminal says so, and the screen comes back once it is large enough.
start_demo "$chart"
wait_for "the code chart" screen_has "☺☻♥♦"
tmux_ resize-window -x 70 -y 20
wait_for "the enlarge message" screen_has "Please enlarge the terminal"
tmux_ resize-window -x 90 -y 28
# tmux shows its own copy of the screen at once and tells the program a little later; keys typed
# before then are typed at the notice.
wait_for "the terminal to be 90 x 28" pane_size_is "28 90"
wait_for "the screen after enlarging" screen_has "☺☻♥♦"
tmux_ send-keys -t 0 Escape
check_ending "$chart" 0 "ESC after a resize"

finish
