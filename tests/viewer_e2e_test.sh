#!/usr/bin/env bash
# Runs the real orvademo in tmux with the viewer's controls: back, the chapter menu, auto mode and
# its loop, the sound switched off, a terminal outside UTF-8, Ctrl-Z and fg (also while a
# description is spoken), a terminal without an alternate screen, keys at the "enlarge" notice,
# no sound device and nothing to print with, keys that leave the guided path and keys typed while
# a sound plays, and a stand's status. Each numbered case is a group of its own (one ctest entry
# each).
# With --captions the status line names the sounds as they sound; with --describe it shows and
# speaks what each pause means.
# Usage: bash viewer_e2e_test.sh DEMO_DIR SOURCE_DIR SCRATCH_DIR [GROUP]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
test_groups=(back chapters auto auto_defaults loop sound c_locale suspend suspend_speaking no_alternate_screen enlarge leave_notice small_terminal colours cursor no_sound_device no_printer printer bursts captions describe off_path type_ahead kiosk)

program="$demo_dir/orvademo"
tmux_server_prefix=orva-viewer
needs_tmux
compgen -G "$demo_dir/*.[Bb][Ss][Vv]" >/dev/null || { echo "FAIL: no screen images in $demo_dir"; exit 1; }
make_scratch viewer_e2e

# A fresh directory with the demonstration's files and a stand-in `lp` that notes each call.
new_run() {
    local run="$work/run$((runs + 1))"
    mkdir -p "$run/bin"
    cp "$demo_dir"/*.[Bb][Ss][Vv] "$run"/
    cp "$demo_dir"/REGISTER.DOC "$demo_dir"/logbook.ex "$demo_dir"/descriptions.tsv "$run"/ 2>/dev/null || true
    printf '#!/bin/sh\necho "$@" >>"%s/printed"\n' "$run" >"$run/bin/lp"
    chmod +x "$run/bin/lp"
    echo "$run"
}

# Starts orvademo with ARGS in a fresh 100 x 30 terminal (columns x lines when set) in directory
# RUN; ENV holds extra variables (NAME=VALUE ...). Notes the terminal modes before and after and the exit status.
start_demo() {
    local run=$1 env=$2
    shift 2
    local -a env_args=(-e LANG=C.UTF-8 -e SDL_AUDIODRIVER=dummy)
    for assignment in $env; do env_args+=(-e "$assignment"); done
    # tmux gives its panes a TERM of its own: the one asked for is set in the pane's shell.
    local term=xterm-256color
    for assignment in $env; do [[ $assignment == TERM=* ]] && term=${assignment#TERM=}; done
    tmux_ kill-server 2>/dev/null || true
    runs=$((runs + 1))
    tmux_ new-session -d -x "${columns:-100}" -y "${lines:-30}" "${env_args[@]}" \
        "cd '$run'; export TERM='$term' PATH='$run/bin':\"\$PATH\"; stty -g >modes_before; sleep 0.3;
         '$program' $* 2>stderr;
         echo \$? >status; stty -g >modes_after; exec sleep 600"
}

at_pause() { screen_has "pause $1 of 72"; }
status_line() { tmux_ capture-pane -p | grep -E "pause [0-9]+ of 72|off the path" | tail -1; }
# The status line holds every text given (what the wait's keys do).
status_says() {
    local line text
    line=$(status_line)
    for text in "$@"; do grep -qF -- "$text" <<<"$line" || return 1; done
}
pause_shown() { tmux_ capture-pane -p | sed -n 's/.*pause \([0-9]*\) of 72.*/\1/p' | head -1; }

# The guided path from the program itself: the key that goes on from each pause, and its chapter.
mapfile -t path_keys < <("$demo_dir/orvademo-replay" --guided-path | cut -f1)
mapfile -t path_chapters < <("$demo_dir/orvademo-replay" --guided-path | cut -f3)
[ ${#path_keys[@]} -gt 0 ] || { echo "FAIL: no guided path from orvademo-replay"; exit 1; }
# The tmux name of the key that goes on from pause N along the path.
path_key() {
    case ${path_keys[$1 - 1]} in
        ESC) echo Escape ;;
        ENTER) echo Enter ;;
        *) echo "${path_keys[$1 - 1]}" ;;
    esac
}
# The first pause of chapter C.
first_pause() {
    local n
    for ((n = 1; n <= ${#path_chapters[@]}; n++)); do
        [ "${path_chapters[n - 1]}" = "$1" ] && { echo "$n"; return; }
    done
}
# Goes on along the path from pause N to the next.
step_on() { step "$(path_key "$1")" $(($1 + 1)); }

# Types KEY and waits for the status line to reach pause N.
step() {
    tmux_ send-keys -t 0 "$1"
    wait_for "pause $2 after key $1" at_pause "$2"
}

group_back() {
# 1. Back after five pauses gives the fifth pause's screen again, cell for cell and colour for
# colour; back again gives the fourth. Pause 2's status says that any key goes on there.
run=$(new_run)
start_demo "$run" ""
wait_for "the title" at_pause 1
status_says "any key goes on" "ESC ends" || fail "the title's status: $(status_line)"
step_on 1
status_says "any key goes on" || fail "pause 2's status does not say that any key goes on: $(status_line)"
status_says "ESC" && fail "pause 2's status names ESC, which goes on there: $(status_line)"
for n in 2 3 4; do step_on "$n"; done
fifth=$(screen)
step_on 5
tmux_ send-keys -t 0 BSpace
wait_for "pause 5 after BKSP" at_pause 5
sleep 0.3
[ "$(screen)" = "$fifth" ] || fail "back to pause 5 does not show pause 5's screen as it was"
step BSpace 4
tmux_ send-keys -t 0 Escape
check_ending "$run" 0 "ESC after stepping back"
}

group_chapters() {
# 2. F12 and each chapter number reach the chapter's first pause, with the menu gone.
run=$(new_run)
start_demo "$run" ""
wait_for "the title" at_pause 1
# F2 and F12 both open the list (as in the window and the page).
opener=F12
for chapter in 9 4 1 2 8 3 5 7 6; do
    opener=$([ "$opener" = F12 ] && echo F2 || echo F12)
    tmux_ send-keys -t 0 "$opener"
    wait_for "the chapter menu" screen_has "1..9 choose"
    screen_has "Alerts and their sounds" || fail "the menu does not list chapter 5"
    tmux_ send-keys -t 0 "$chapter"
    wait_for "chapter $chapter" at_pause "$(first_pause "$chapter")"
    screen_has "1..9 choose" && fail "the menu stays up after choosing chapter $chapter"
done
for closer in Escape F2 F12; do
    tmux_ send-keys -t 0 F2
    wait_for "the chapter menu" screen_has "1..9 choose"
    tmux_ send-keys -t 0 "$closer"
    wait_for "the menu to close with $closer" bash -c "! tmux -L orva-viewer-$$-$runs capture-pane -p | grep -qF '1..9 choose'"
    at_pause "$(first_pause 6)" || fail "$closer in the menu moved the tour"
done
tmux_ send-keys -t 0 Escape
check_ending "$run" 0 "ESC after the chapters"
}

group_auto() {
# 3. --auto 0.2 walks the whole tour unattended and ends with status 0 without printing.
run=$(new_run)
start_demo "$run" "" --auto 0.2
timeout=150 wait_for "the unattended tour to end" test -s "$run/status"
[ "$(cat "$run/status")" = 0 ] || fail "--auto 0.2: exit status $(cat "$run/status")"
[ -e "$run/printed" ] && fail "--auto 0.2 printed the order form"
}

group_auto_defaults() {
# 3b. --auto and --kiosk given alone take their default delays: the title stands about 6 s.
run=$(new_run)
start_demo "$run" "" --auto
wait_for "the title with --auto" at_pause 1
sleep 4
at_pause 1 || fail "--auto alone moved on within 4 s"
timeout=6 wait_for "--auto alone to move on by itself" at_pause 2
step_on 2
tmux_ send-keys -t 0 Escape
check_ending "$run" 0 "ESC with --auto alone"
run=$(new_run)
start_demo "$run" "" --kiosk
wait_for "the title with --kiosk" at_pause 1
tmux_ send-keys -t 0 Escape
sleep 0.5
[ -s "$run/status" ] && fail "ESC ended --kiosk"
tmux_ send-keys -t 0 C-c
check_ending "$run" 130 "Ctrl-C with --kiosk alone"
}

group_loop() {
# 4. --auto 0.2 --loop comes back to the title after the closing; ESC still ends it.
run=$(new_run)
start_demo "$run" "" --auto 0.2 --loop
late() { [ "$(pause_shown)" -ge 60 ] 2>/dev/null; }
early() { [ "$(pause_shown)" -le 3 ] 2>/dev/null; }
timeout=150 wait_for "the looping tour near its end" late &&
    timeout=60 wait_for "the title a second time" early
tmux_ send-keys -t 0 Escape
check_ending "$run" 0 "ESC in the loop"
[ -e "$run/printed" ] && fail "--auto --loop printed the order form"
}

group_sound() {
# 5. Tones reach the sound device (disk driver), but not with --mute or after F9.
sound_of_alert() {  # RUN ARGS...: the spot alert's Morse and alert tones, then ESC
    local run=$1
    shift
    start_demo "$run" "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$run/audio.raw" "$@"
    wait_for "the title" at_pause 1
    if [ "${F9:-}" ]; then tmux_ send-keys -t 0 F9; wait_for "F9" screen_has "F9 sound (off)"; fi
    tmux_ send-keys -t 0 F12
    wait_for "the chapter menu" screen_has "1..9 choose"
    tmux_ send-keys -t 0 5
    wait_for "chapter 5" at_pause "$(first_pause 5)"
    step_on "$(first_pause 5)"
    step_on $(($(first_pause 5) + 1))
    sleep 1
    tmux_ send-keys -t 0 Escape
    check_ending "$run" 0 "ESC after the alerts"
}
audible() { [ -s "$1" ] && [ "$(tr -d '\000' <"$1" | head -c 1 | wc -c)" -gt 0 ]; }
run=$(new_run)
sound_of_alert "$run"
audible "$run/audio.raw" || fail "the alerts made no sound on the disk driver"
run=$(new_run)
sound_of_alert "$run" --mute
audible "$run/audio.raw" && fail "--mute: the alerts still sounded"
run=$(new_run)
F9=1 sound_of_alert "$run"
audible "$run/audio.raw" && fail "F9: the alerts still sounded"
}

group_c_locale() {
# 6. LANG=C: line drawing through the alternate character set, and no byte above 127 sent.
run=$(new_run)
start_demo "$run" "LANG=C LC_ALL=C"
tmux_ pipe-pane -o -t 0 "cat >>'$run/raw'"
wait_for "the title" screen_has "pause 1 of 72"
step_on 1
step_on 2
step_on 3
tmux_ send-keys -t 0 Escape
check_ending "$run" 0 "ESC in the C locale"
LC_ALL=C grep -q $'[\x80-\xff]' "$run/raw" && fail "LANG=C: bytes above 127 reached the terminal"
# The alternate set comes in as G0 (ESC ( 0) or as G1 (ESC ) 0) shifted in with SO.
LC_ALL=C grep -q $'\e(0\|\x0e' "$run/raw" ||
    fail "LANG=C: no line drawing through the alternate character set"
}

group_suspend() {
# 7. Ctrl-Z gives the terminal back, fg brings the screen back in full.
run=$(new_run)
tmux_ kill-server 2>/dev/null || true
runs=$((runs + 1))
tmux_ new-session -d -x 100 -y 30 -e TERM=xterm-256color -e LANG=C.UTF-8 -e SDL_AUDIODRIVER=dummy \
    "cd '$run'; exec bash --norc --noprofile -i"
sleep 0.5
tmux_ send-keys -t 0 "stty -g >modes_before; '$program'" Enter
wait_for "the title" at_pause 1
step_on 1
step_on 2
before=$(screen)
tmux_ send-keys -t 0 C-z
wait_for "the shell to report the stop" screen_has "Stopped"
tmux_ send-keys -t 0 "stty -g >modes_stopped" Enter
wait_for "the modes while stopped" test -s "$run/modes_stopped"
cmp -s "$run/modes_before" "$run/modes_stopped" || fail "Ctrl-Z: terminal modes not given back"
tmux_ send-keys -t 0 "clear; fg" Enter
wait_for "the screen after fg" at_pause 3
sleep 0.3
[ "$(screen)" = "$before" ] || fail "fg: the screen is not drawn again as it was"
step_on 3
tmux_ send-keys -t 0 Escape
sleep 0.5
tmux_ send-keys -t 0 "echo \$? >status" Enter
wait_for "the program to end after fg" test -s "$run/status"
[ "$(cat "$run/status")" = 0 ] || fail "after fg: exit status $(cat "$run/status")"
}

group_suspend_speaking() {
# 7b. Ctrl-Z while a description is being spoken silences it: the synthesiser is gone while the
# shell has the terminal, nothing is said over it, and fg says the description again from its
# start.
run=$(new_run)
cat >"$run/bin/espeak-ng" <<SPEAKER
#!/bin/sh
echo \$\$ >>"$run/speakers"
cat >>"$run/spoken"
exec sleep 60
SPEAKER
chmod +x "$run/bin/espeak-ng"
tmux_ kill-server 2>/dev/null || true
runs=$((runs + 1))
tmux_ new-session -d -x 100 -y 30 -e TERM=xterm-256color -e LANG=C.UTF-8 -e SDL_AUDIODRIVER=dummy \
    "cd '$run'; export PATH='$run/bin':\"\$PATH\"; exec bash --norc --noprofile -i"
# What is typed before the shell is ready waits in the terminal for it.
tmux_ send-keys -t 0 "'$program' --describe" Enter
local title
title=$(grep -P '^title\t' "$demo_dir/descriptions.tsv" | cut -f2)
wait_for "the title spoken" grep -qF -- "${title:0:40}" "$run/spoken"
local speaker
speaker=$(tail -1 "$run/speakers")
tmux_ send-keys -t 0 C-z
wait_for "the shell to report the stop" screen_has "Stopped"
wait_for "the speech silenced while stopped" bash -c "! kill -0 $speaker 2>/dev/null"
[ "$(wc -l <"$run/speakers")" = 1 ] || fail "Ctrl-Z: the description was said again while stopped"
tmux_ send-keys -t 0 "clear; fg" Enter
wait_for "the description said again after fg" bash -c "[ \$(wc -l <'$run/speakers') = 2 ]"
[ "$(grep -cF -- "${title:0:40}" "$run/spoken")" = 2 ] ||
    fail "fg: the title's description was not said again from its start"
wait_for "the description's row after fg" screen_has "${title:0:40}"
speaker=$(tail -1 "$run/speakers")
tmux_ send-keys -t 0 Escape
wait_for "the speech gone after ESC" bash -c "! kill -0 $speaker 2>/dev/null"
tmux_ send-keys -t 0 "echo \$? >status" Enter
wait_for "the program to end after fg" test -s "$run/status"
[ "$(cat "$run/status")" = 0 ] || fail "after fg: exit status $(cat "$run/status")"
}

group_no_alternate_screen() {
# 8. vt100 and vt220 have no alternate screen: nothing of the demonstration stays after exit.
for type in vt100 vt220; do
    run=$(new_run)
    start_demo "$run" "TERM=$type"
    wait_for "the title on a $type" at_pause 1
    step_on 1
    step_on 2
    tmux_ send-keys -t 0 Escape
    check_ending "$run" 0 "ESC on a $type"
    tmux_ capture-pane -p | grep -q "[^[:space:]]" && fail "$type: the last screen was left behind"
done
}

group_enlarge() {
# 9. Keys typed while the "enlarge" notice shows are dropped.
run=$(new_run)
start_demo "$run" ""
wait_for "the title" at_pause 1
step_on 1
tmux_ resize-window -x 70 -y 20
wait_for "the enlarge notice" screen_has "Please enlarge the terminal"
tmux_ send-keys -t 0 x y z Space
sleep 0.3
tmux_ resize-window -x 100 -y 30
# tmux shows its own copy of the screen at once and tells the program a little later.
wait_for "the terminal to be 100 x 30" pane_size_is "30 100"
wait_for "the screen after enlarging" screen_has "pause"
sleep 0.3
at_pause 2 || fail "keys typed at the enlarge notice reached the tour (now at pause $(pause_shown))"
step_on 2
tmux_ send-keys -t 0 Escape
check_ending "$run" 0 "ESC after the notice"
}

group_leave_notice() {
# 9b. ESC and q leave the "enlarge" notice, which says so; on a stand they do not.
for key in Escape q; do
    run=$(new_run)
    columns=70 lines=20 start_demo "$run" ""
    wait_for "the enlarge notice" screen_has "Please enlarge the terminal"
    screen_has "ESC or q ends the demonstration" || fail "the notice does not say how to leave it"
    tmux_ send-keys -t 0 "$key"
    check_ending "$run" 0 "$key at the enlarge notice"
done
run=$(new_run)
columns=70 lines=20 start_demo "$run" "" --kiosk
wait_for "the enlarge notice on a stand" screen_has "Please enlarge the terminal"
screen_has "ESC or q" && fail "a stand's notice offers to end it"
tmux_ send-keys -t 0 Escape q
sleep 0.5
[ -s "$run/status" ] && fail "ESC or q ended a stand at the notice"
tmux_ send-keys -t 0 C-c
check_ending "$run" 130 "Ctrl-C at a stand's notice"
}

group_small_terminal() {
# 9c. 80 x 24, where the terminal (tmux) does not take the request to grow: the tour runs in 24
# lines, the rows it draws on in sight, a note saying which row is out of sight until a key; the
# size is asked for and the terminal left at its size.
run=$(new_run)
columns=80 lines=24 start_demo "$run" ""
tmux_ pipe-pane -o -t 0 "cat >>'$run/raw'"
wait_for "the title at 80 x 24" screen_has "Press any key to begin"
screen_has "Row 25 is out of sight below" || fail "80 x 24: no note of the row out of sight"
[ "$(tmux_ capture-pane -p | sed -n 1p)" = "$(tmux_ capture-pane -p | sed -n 1p | grep 'Row 25')" ] ||
    fail "80 x 24: the note is not on the top line"
screen_has "Please enlarge" && fail "80 x 24: the enlarge notice instead of the tour"
tmux_ send-keys -t 0 "$(path_key 1)"
wait_for "the notice after the title" screen_has "THIS IS A DEMO PROGRAM"
screen_has "out of sight" && fail "80 x 24: the note stays after a key"
# On the database screen the tour writes its command bar's row 25: the rows 2..25 are in sight.
for n in 2 3; do tmux_ send-keys -t 0 "$(path_key $n)"; sleep 0.4; done
wait_for "the command bar on the last line" bash -c \
    "tmux -L orva-viewer-$$-$runs capture-pane -p | sed -n 24p | grep -qF 'Find->'"
tmux_ send-keys -t 0 Escape
check_ending "$run" 0 "ESC at 80 x 24"
pane_size_is "24 80" || fail "80 x 24: the terminal's size changed"
LC_ALL=C grep -qF $'\e[8;26;80t' "$run/raw" || fail "80 x 24: the larger size was not asked for"
}

group_colours() {
# 9d. Where terminfo says 8 colours but the terminal (tmux) answers as one that has 16, bright
# colours are sent as SGR 90..97, never as bold; --colours 8 takes bold; the status line's grey.
for type in xterm screen linux; do
    run=$(new_run)
    start_demo "$run" "TERM=$type"
    wait_for "the title with TERM=$type" at_pause 1
    # The title's logo is yellow (CGA 14) on blue, its frame light cyan (11).
    line=$(screen | grep -F "██████" | head -1)
    grep -qF $'\e[93m' <<<"$line" || fail "TERM=$type: yellow not sent as bright yellow (93)"
    grep -qF $'\e[96m' <<<"$line" || fail "TERM=$type: light cyan not sent as 96"
    screen | grep -qF $'\e[1m' && fail "TERM=$type: bold used for a bright colour"
    status=$(screen | grep -F "pause 1 of" | head -1)
    grep -qF $'\e[37m' <<<"$status" || fail "TERM=$type: the status line is not in the palette's grey"
    tmux_ send-keys -t 0 Escape
    check_ending "$run" 0 "ESC with TERM=$type"
done
run=$(new_run)
start_demo "$run" "TERM=xterm" --colours 8
wait_for "the title with --colours 8" at_pause 1
screen | grep -F "██████" | head -1 | grep -qF $'\e[1m' || fail "--colours 8: no bold for bright"
tmux_ send-keys -t 0 Escape
check_ending "$run" 0 "ESC with --colours 8"
run=$(new_run)
start_demo "$run" ""
wait_for "the title with 256 colours" at_pause 1
screen | grep -F "pause 1 of" | head -1 | grep -qF $'\e[38;5;244m' ||
    fail "256 colours: the status line is not grey 244"
tmux_ send-keys -t 0 Escape
check_ending "$run" 0 "ESC with 256 colours"
}

group_cursor() {
# 9e. The cursor as the PC's: at the title a blinking underline (DECSCUSR 3) where the PC's
# cursor stands, and the terminal's own shape (0, the one it was set up with) again at exit.
run=$(new_run)
start_demo "$run" ""
tmux_ pipe-pane -o -t 0 "cat >>'$run/raw'"
wait_for "the title" at_pause 1
sleep 0.3
[ "$(tmux_ display -p '#{cursor_flag}')" = 1 ] || fail "the cursor is hidden at the title"
LC_ALL=C grep -qF $'\e[3 q' "$run/raw" || fail "the cursor is not made an underline"
tmux_ send-keys -t 0 Escape
check_ending "$run" 0 "ESC after the cursor"
shapes=$(LC_ALL=C grep -ao $'\e\[[0-9] q' "$run/raw" | tail -1)
[ "$shapes" = $'\e[0 q' ] || fail "the terminal's own cursor shape is not given back"
}

group_no_sound_device() {
# 10. No sound device: the status line says so, names each sound as it would sound (captions on
# without --captions), and stderr names SDL's reason after exit.
run=$(new_run)
start_demo "$run" "SDL_AUDIODRIVER=no-such-driver"
# The title's line keeps the chapter list's key before the notice; the notice's has room for both.
wait_for "the title" at_pause 1
status_says "F2 chapters" || fail "no chapter list's key without sound: $(status_line)"
tmux_ send-keys -t 0 "$(path_key 1)"
wait_for "the status without sound" status_says "pause 2 of 72" "no sound device" "F2 chapters"
tmux_ send-keys -t 0 F12
wait_for "the chapter menu" screen_has "1..9 choose"
tmux_ send-keys -t 0 5
wait_for "chapter 5" at_pause "$(first_pause 5)"
tmux_ send-keys -t 0 "$(path_key "$(first_pause 5)")"
wait_for "the spot alert's Morse named on the status line" screen_has "[Morse] D"
wait_for "the status after the Morse" at_pause $(($(first_pause 5) + 1))
tmux_ send-keys -t 0 Escape
check_ending "$run" 0 "ESC without a sound device"
grep -q "^orvademo: no sound device (.\+)$" "$run/stderr" ||
    fail "no line on stderr about the missing sound device: $(cat "$run/stderr")"
# With --mute no sound was asked for, so its absence is not reported after exit.
run=$(new_run)
start_demo "$run" "SDL_AUDIODRIVER=no-such-driver" --mute
wait_for "the title, muted" at_pause 1
tmux_ send-keys -t 0 Escape
check_ending "$run" 0 "ESC muted without a sound device"
! grep -q "no sound device" "$run/stderr" ||
    fail "--mute still reported the missing sound device: $(cat "$run/stderr")"
}

group_no_printer() {
# 11. Nothing printed (the spooler fails): the notice is also on stderr after exit.
run=$(new_run)
printf '#!/bin/sh\nexit 1\n' >"$run/bin/lp"
start_demo "$run" ""
wait_for "the title" at_pause 1
tmux_ send-keys -t 0 F12
wait_for "the chapter menu" screen_has "1..9 choose"
tmux_ send-keys -t 0 9
wait_for "chapter 9" at_pause "$(first_pause 9)"
step_on "$(first_pause 9)"
tmux_ send-keys -t 0 Space
check_ending "$run" 0 "the order form without lp"
grep -q "^orvademo: Nothing printed: the print spooler (lp) ended with status 1" "$run/stderr" ||
    fail "the print notice is not on stderr: $(cat "$run/stderr")"
}

group_printer() {
# 12. Without --auto the order form is printed (through the stand-in lp), so the runs above that
# printed nothing had a spooler to print with.
run=$(new_run)
start_demo "$run" ""
wait_for "the title" at_pause 1
tmux_ send-keys -t 0 F12
wait_for "the chapter menu" screen_has "1..9 choose"
tmux_ send-keys -t 0 9
wait_for "chapter 9" at_pause "$(first_pause 9)"
step_on "$(first_pause 9)"
tmux_ send-keys -t 0 Space
check_ending "$run" 0 "the printed order form"
grep -q "REGISTER.DOC" "$run/printed" 2>/dev/null || fail "the order form was not handed to lp"
}

group_bursts() {
# 13. Keys that come together act together: three F12 at once open, close and open the chapter
# list, and keys typed while it is open never reach the tour; five BKSP at once step back five.
run=$(new_run)
start_demo "$run" ""
wait_for "the title" at_pause 1
tmux_ send-keys -t 0 F12 F12 F12
wait_for "the chapter menu" screen_has "1..9 choose"
sleep 0.5
screen_has "1..9 choose" || fail "three F12 at once left the chapter list closed"
at_pause 1 || fail "three F12 at once moved the tour to pause $(pause_shown)"
tmux_ send-keys -t 0 x y Escape
wait_for "the menu to close" bash -c "! tmux -L orva-viewer-$$-$runs capture-pane -p | grep -qF '1..9 choose'"
sleep 0.5
at_pause 1 || fail "keys typed in the chapter list reached the tour (now at pause $(pause_shown))"
for n in 1 2 3 4 5 6 7 8 9; do step_on "$n"; done
tmux_ send-keys -t 0 BSpace BSpace BSpace BSpace BSpace
wait_for "pause 5 after five BKSP at once" at_pause 5
tmux_ send-keys -t 0 Escape
check_ending "$run" 0 "ESC after the bursts"
}

group_captions() {
# 14. --captions: through the alerts the status line names each sound as it sounds, spells the
# Morse as it is sent, and shows the status again once the sound is over.
run=$(new_run)
start_demo "$run" "" --captions
wait_for "the title" at_pause 1
tmux_ send-keys -t 0 F12
wait_for "the chapter menu" screen_has "1..9 choose"
tmux_ send-keys -t 0 5
local first
first=$(first_pause 5)
wait_for "chapter 5" at_pause "$first"
: >"$run/lines"
for n in $(seq "$first" $((first + 4))); do
    tmux_ send-keys -t 0 "$(path_key "$n")"
    # Every status line shown while the alert sounds.
    for _ in $(seq 120); do
        tmux_ capture-pane -p | grep -o '\[[A-Z][^]]*\]\( [A-Z ]*\)\?' >>"$run/lines" || true
        at_pause $((n + 1)) && ! tmux_ capture-pane -p | grep -q '\[[A-Z]' && break
        sleep 0.05
    done
done
for caption in "[Morse] D" "[Morse] DX" "[Klaxon: new country alert]" "[Morse] BAND" \
    "[Siren: DX alert, a call or prefix spotted]" "[Morse] SSB"; do
    grep -qxF -- "$caption" "$run/lines" || fail "--captions: the status line never showed \"$caption\""
done
timeout=20 wait_for "the status after the sounds" at_pause $((first + 5))
tmux_ send-keys -t 0 Escape
check_ending "$run" 0 "ESC with captions"
}

group_describe() {
# 15. --describe: at each pause the status line's row shows its description, cut between words,
# TAB pages on and at the end shows the status again without reaching the tour; the description
# is spoken (by a stand-in espeak-ng that notes what it is given) and the speech is ended, and
# collected, when the wait ends and when the program ends.
run=$(new_run)
cat >"$run/bin/espeak-ng" <<SPEAKER
#!/bin/sh
echo \$\$ >>"$run/speakers"
cat >>"$run/spoken"
exec sleep 60
SPEAKER
chmod +x "$run/bin/espeak-ng"
start_demo "$run" "" --describe
local title notice
title=$(grep -P '^title\t' "$demo_dir/descriptions.tsv" | cut -f2)
notice=$(grep -P '^notice\t' "$demo_dir/descriptions.tsv" | cut -f2)
wait_for "the title's description" screen_has "${title:0:40}"
at_pause 1 && fail "--describe: the status shows over the description at the title"
local row
row=$(tmux_ capture-pane -p | grep -F -- "${title:0:40}")
[ "${#row}" -le 100 ] || fail "--describe: the description's row is wider than the terminal"
grep -qF -- "→ TAB" <<<"$row" || fail "--describe: the row does not say that TAB shows more: $row"
# The row's words are whole words of the description.
local shown=${row%% → TAB*}
shown=$(sed 's/^ *//' <<<"$shown")
[[ "$title" == "$shown "* ]] || fail "--describe: the first page is not cut between words: \"$shown\""
# TAB pages through the description to the status, and the tour stays at the title.
local pages=0
while ! at_pause 1 && [ $pages -lt 8 ]; do
    tmux_ send-keys -t 0 Tab
    pages=$((pages + 1))
    sleep 0.3
done
at_pause 1 || fail "--describe: TAB never showed the status at the title"
[ $pages -ge 2 ] || fail "--describe: the title's description was shown on one page only"
wait_for "the title spoken" grep -qF -- "${title:0:40}" "$run/spoken"
local first_speaker
first_speaker=$(head -1 "$run/speakers")
tmux_ send-keys -t 0 "$(path_key 1)"
wait_for "the notice's description" screen_has "${notice:0:40}"
wait_for "the notice spoken" grep -qF -- "${notice:0:40}" "$run/spoken"
# The title's speech was stopped and collected: no process, not even a zombie, is left of it.
wait_for "the title's speech gone" bash -c "! kill -0 $first_speaker 2>/dev/null"
# On to the welcome, where ESC ends the tour.
local welcome last_speaker
welcome=$(grep -P '^welcome\t' "$demo_dir/descriptions.tsv" | cut -f2)
tmux_ send-keys -t 0 "$(path_key 2)"
wait_for "the welcome spoken" grep -qF -- "${welcome:0:40}" "$run/spoken"
last_speaker=$(tail -1 "$run/speakers")
tmux_ send-keys -t 0 Escape
wait_for "the program to end" test -s "$run/status"
wait_for "the last speech gone" bash -c "! kill -0 $last_speaker 2>/dev/null"
check_ending "$run" 0 "ESC with descriptions"
}

group_off_path() {
# 16. Keys that leave the guided path: at every wait reached the status line is that wait's
# (its pause, or "off the path", its chapter and what its keys do), and BKSP shows the screen of
# the wait seen before.
run=$(new_run)
start_demo "$run" ""
wait_for "the title" at_pause 1
local table prompt chart
table=$(first_pause 4)
table=$((table + 1))
prompt=$((table + 2))
chart=$((prompt + 1))
tmux_ send-keys -t 0 F2
wait_for "the chapter menu" screen_has "1..9 choose"
tmux_ send-keys -t 0 4
wait_for "chapter 4" at_pause "$(first_pause 4)"
step_on "$(first_pause 4)"
status_says "Chapter 4" "M shows the chart" "any key goes on" || fail "the W table's status: $(status_line)"
local at_table
sleep 0.3
at_table=$(screen)
# M at the W command's table: the chart, a wait the path does not visit.
tmux_ send-keys -t 0 M
wait_for "the chart from the table" status_says "off the path" "ESC goes on"
status_says "Chapter 4" || status_says "4 WWV report" || fail "the chart's chapter: $(status_line)"
tmux_ send-keys -t 0 x
sleep 0.5
status_says "off the path" "ESC goes on" || fail "x at the chart moved the status: $(status_line)"
tmux_ send-keys -t 0 BSpace
wait_for "back to the table" at_pause "$table"
sleep 0.3
[ "$(screen)" = "$at_table" ] || fail "BKSP from the chart off the path does not show the W table"
# A key but M at the MUF prompt skips the chart: the next command's pause, and back to the prompt.
step_on "$table"
step_on $((table + 1))
status_says "M shows the chart" "any key goes on" || fail "the MUF prompt's status: $(status_line)"
local at_prompt
sleep 0.3
at_prompt=$(screen)
tmux_ send-keys -t 0 x
wait_for "the command after the chart" at_pause $((chart + 1))
status_says "any key goes on" "ESC ends" || fail "the status after the prompt: $(status_line)"
tmux_ send-keys -t 0 BSpace
wait_for "back to the MUF prompt" at_pause "$prompt"
sleep 0.3
[ "$(screen)" = "$at_prompt" ] || fail "BKSP after skipping the chart does not show the MUF prompt"
# Another key than ESC at the chart is swallowed: the chart and its status stay.
step_on "$prompt"
status_says "ESC goes on" || fail "the chart's status: $(status_line)"
tmux_ send-keys -t 0 x y
sleep 0.5
at_pause "$chart" && status_says "ESC goes on" || fail "x and y at the chart moved it on: $(status_line)"
# Another key than their own at the port selection's prompts and at the closing: swallowed, the
# status stays, and BKSP goes to the wait before.
local six closing n before
six=$(first_pause 7)
while [ "${path_keys[six - 1]}" != 6 ]; do six=$((six + 1)); done
tmux_ send-keys -t 0 F12
wait_for "the chapter menu" screen_has "1..9 choose"
tmux_ send-keys -t 0 7
wait_for "chapter 7" at_pause "$(first_pause 7)"
for ((n = $(first_pause 7); n < six - 1; n++)); do step_on "$n"; done
sleep 0.3
before=$(screen)
step_on $((six - 1))
for n in "$six" $((six + 1)); do
    tmux_ send-keys -t 0 x
    sleep 0.5
    at_pause "$n" && status_says "${path_keys[n - 1]} goes on" ||
        fail "x at the port prompt of pause $n: $(status_line)"
    status_says "any key" && fail "the port prompt of pause $n takes any key: $(status_line)"
    [ "$n" = "$six" ] && step_on "$n"
done
tmux_ send-keys -t 0 BSpace
wait_for "back to the six prompt" at_pause "$six"
tmux_ send-keys -t 0 BSpace
wait_for "back before the six prompt" at_pause $((six - 1))
sleep 0.3
[ "$(screen)" = "$before" ] || fail "BKSP from the port prompt does not show the screen before it"
closing=$(first_pause 9)
tmux_ send-keys -t 0 F12
wait_for "the chapter menu" screen_has "1..9 choose"
tmux_ send-keys -t 0 9
wait_for "chapter 9" at_pause "$closing"
tmux_ send-keys -t 0 x q
sleep 0.5
at_pause "$closing" && status_says "ENTER goes on" "ESC ends" ||
    fail "x and q at the closing: $(status_line)"
tmux_ send-keys -t 0 Escape
check_ending "$run" 0 "ESC after leaving the path"
}

group_type_ahead() {
# 17. Keys typed together, or while a sound plays: one goes to the wait the tour is at or comes
# to next, one more is kept for the wait after it, the rest are dropped, so that no pause passes
# unseen and the status stays that of the screen.
run=$(new_run)
start_demo "$run" ""
wait_for "the title" at_pause 1
local count keys n
for count in 5 14 20; do
    step_on 1
    keys=()
    for ((n = 2; n < 2 + count; n++)); do keys+=("$(path_key "$n")"); done
    tmux_ send-keys -t 0 "${keys[@]}"
    wait_for "pause 4 after $count keys at once" at_pause 4
    sleep 0.5
    at_pause 4 || fail "$count keys at once from pause 2 went on to pause $(pause_shown)"
    status_says "any key goes on" "ESC ends" || fail "the status after $count keys: $(status_line)"
    # The welcome was passed at once: BKSP shows it.
    tmux_ send-keys -t 0 BSpace
    wait_for "back to pause 3" at_pause 3
    screen_has "This is ORVANE a complete DX database" || fail "BKSP after $count keys: not the welcome"
    tmux_ send-keys -t 0 BSpace BSpace
    wait_for "back to the title" at_pause 1
done
# Keys during the siren: the call alert's pause takes one and the mode alert's stands.
local call
call=$(first_pause 5)
call=$((call + 4))
tmux_ send-keys -t 0 F12
wait_for "the chapter menu" screen_has "1..9 choose"
tmux_ send-keys -t 0 5
wait_for "chapter 5" at_pause "$(first_pause 5)"
for ((n = $(first_pause 5); n < call - 1; n++)); do step_on "$n"; done
tmux_ send-keys -t 0 "$(path_key $((call - 1)))"
wait_for "the siren's text" screen_has "it sounds like a siren"
tmux_ send-keys -t 0 x y z w v
wait_for "the mode alert" at_pause $((call + 1))
sleep 2
at_pause $((call + 1)) || fail "keys during the siren went on past the mode alert to pause $(pause_shown)"
screen_has "The MODE alert sends" || fail "the mode alert's text is not on the screen"
tmux_ send-keys -t 0 BSpace
wait_for "back to the call alert" at_pause "$call"
screen_has "it sounds like a siren" || fail "BKSP from the mode alert: not the call alert's screen"
tmux_ send-keys -t 0 Escape
check_ending "$run" 0 "ESC after the keys typed ahead"
}

group_kiosk() {
# 18. At a stand the status names what ESC does: it pauses, it never ends the tour.
run=$(new_run)
start_demo "$run" "" --kiosk 30 --auto 30
wait_for "the title" at_pause 1
wait_for "the stand's status" status_says "ESC pauses"
status_says "ESC ends" && fail "the stand's status says ESC ends: $(status_line)"
tmux_ send-keys -t 0 Escape
wait_for "auto mode paused" status_says "auto"
sleep 0.5
test -s "$run/status" && fail "ESC ended the tour at a stand"
at_pause 1 || fail "ESC at a stand moved the tour to pause $(pause_shown)"
tmux_ send-keys -t 0 C-c
check_ending "$run" 130 "Ctrl-C at a stand"
}

run_groups
finish
