#!/usr/bin/env bash
# Signals reaching the real orvademo in a tmux terminal at a key wait, during a tone and while a
# slow print spooler runs (a stand-in lp on PATH that ignores every signal): INT, TERM, HUP and
# QUIT end it with 128 + the signal, TSTP then CONT lets it go on (ESC, or TERM while lp runs,
# ends it then). Each time the terminal modes after equal those before, the alternate screen is
# left, the cursor is visible, the stand-in lp is gone and nothing outside the run folder changed.
# The terminal program also meets hostile run folders at its log book (a FIFO, a dangling link, a
# link to a regular file, a directory, a device node, a 10 GiB sparse file; the unreadable file and
# the read-only folder, which need another user, are the replay's cases in hostile_paths_test.sh). The cases run side by side, each in a
# tmux server of its own.
# Usage: bash terminal_signals_test.sh DEMO_DIR SOURCE_DIR SCRATCH_DIR
set -u
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
program="$demo_dir/orvademo"
tmux_server_prefix=orva-sig
needs_tmux
make_scratch signals
servers=()
at_exit 'for server in "${servers[@]}"; do tmux -L "$server" kill-server 2>/dev/null; done'

# The guided path: each pause's key, label and chapter, in order.
mapfile -t guided < <("$demo_dir/orvademo-replay" --guided-path | cut -f1,2,3 --output-delimiter=' ')
pause_of() {  # the pause (from 1) labelled $1
    local i
    for i in "${!guided[@]}"; do
        read -r _ label _ <<<"${guided[$i]}"
        [ "$label" = "$1" ] && { echo $((i + 1)); return; }
    done
    echo 0
}
first_of_chapter() {  # the first pause of chapter $1
    local i
    for i in "${!guided[@]}"; do
        read -r _ _ chapter <<<"${guided[$i]}"
        [ "$chapter" = "$1" ] && { echo $((i + 1)); return; }
    done
}
[ "$(pause_of spot_alert)" -gt 0 ] && [ "$(pause_of printer_prompt)" -gt 0 ] ||
    { echo "FAIL: no guided path"; exit 1; }

# The stand-in spooler: ignores every signal it can and sleeps, noting its process id first.
mkdir -p "$work/bin" "$work/outside"
cat >"$work/bin/lp" <<'EOF'
#!/bin/sh
trap '' INT TERM HUP QUIT TSTP
echo $$ >lp.pid
exec sleep 600
EOF
chmod 755 "$work/bin/lp"
echo "keep" >"$work/outside/target"
outside_state() { find "$work/outside" -printf '%p %y %s %T@\n' | sort; }
outside_before=$(outside_state)

# One case: its folder, its tmux server, its result file. Prints nothing; writes FAIL lines.
run_case() {
    local name=$1 point=$2 signal=$3 expected=$4 make=$5
    local run="$work/$name/run" server="orva-sig-$$-$name" result="$work/$name/result"
    tmux_() { tmux -L "$server" -f /dev/null "$@"; }
    fail() { echo "FAIL: $name: $*" >>"$result"; }
    wait_for() {  # wait_for SECONDS WHAT COMMAND...
        local seconds=$1 what=$2
        shift 2
        for _ in $(seq $((seconds * 10))); do
            "$@" && return 0
            sleep 0.1
        done
        fail "timed out waiting for $what; the screen:"
        tmux_ capture-pane -p | grep -v "^ *$" >>"$result"; echo "status: $(cat "$run/status" 2>/dev/null) stderr: $(head -c 200 "$run/stderr" 2>/dev/null)" >>"$result"
        return 1
    }
    screen_has() { tmux_ capture-pane -p | grep -qF -- "$1"; }
    # The guided key of pause $1, as the bytes a terminal sends for it. ESC goes as ESC and a
    # stray UTF-8 continuation byte, which ends it at once and is no key.
    send_guided_key() {
        local key=${guided[$1 - 1]%% *} bytes=()
        case $key in
            ESC) bytes+=(1b 80) ;;
            ENTER) bytes+=(0d) ;;
            SPACE) bytes+=(20) ;;
            UP) bytes+=(1b 5b 41) ;;
            INS) bytes+=(1b 5b 32 7e) ;;
            F1) bytes+=(1b 4f 50) ;;
            ALT-?) bytes+=(1b "$(printf %02x "'${key#ALT-}")") ;;
            ?) bytes+=("$(printf %02x "'$key")") ;;
            *) fail "no bytes for key $key" ;;
        esac
        tmux_ send-keys -t 0 -H "${bytes[@]}"
    }
    # Through the pause labelled $1, pressing its key: F12 to the first pause of its chapter, then
    # the path's keys one pause at a time (the viewer keeps no more than one key for a wait).
    press_through() {
        local last first pause
        last=$(pause_of "$1")
        read -r _ _ chapter <<<"${guided[$last - 1]}"
        first=$(first_of_chapter "$chapter")
        tmux_ send-keys -t 0 F12
        wait_for 10 "the chapter list" screen_has "1..9 choose" || return 1
        tmux_ send-keys -t 0 "$chapter"
        for ((pause = first; pause <= last; pause++)); do
            wait_for 20 "pause $pause" screen_has "pause $pause of 72" || return 1
            send_guided_key "$pause"
        done
    }

    mkdir -p "$run"
    cp "$demo_dir"/*.[Bb][Ss][Vv] "$demo_dir"/REGISTER.DOC "$demo_dir"/logbook.ex "$run/"
    # A hostile run folder: what stands where the log book is looked for.
    if [ -n "$make" ]; then
        (cd "$run" && eval "$make") || { fail "could not set up the run folder"; return; }
    fi
    tmux_ new-session -d -x 100 -y 30 -e TERM=xterm-256color -e LANG=C.UTF-8 \
        -e SDL_AUDIODRIVER=dummy \
        "cd '$run'; export PATH='$work/bin':\$PATH; stty -g >modes_before; bash -c 'echo \$\$ >pid; exec \"$program\"' 2>stderr;
         echo \$? >status; stty -g >modes_after; exec sleep 600" || { fail "no tmux"; return; }
    wait_for 10 "the program to start" test -s "$run/pid" || return
    wait_for 10 "the title" screen_has "A M A T E U R" || return
    case $point in
        key) ;;
        tone)
            press_through spot_alert || return
            wait_for 60 "the klaxon" screen_has "The New COUNTRY alert sounds like this" || return ;;
        lp)
            press_through printer_prompt || return
            wait_for 60 "the stand-in lp" test -s "$run/lp.pid" || return ;;
        folder)
            # Up to the log book's listing: refused at once, or listed and then ended with ESC.
            press_through log_view || return
            if [ "$expected" = 0 ]; then
                wait_for 60 "the log book's listing" screen_has "E<d>it  L<a>st" || return
                tmux_ send-keys -t 0 Escape
            fi ;;
    esac
    local pid
    pid=$(cat "$run/pid")
    case $signal in
        TSTP)
            kill -TSTP "$pid"
            sleep 0.5
            kill -CONT "$pid"
            sleep 0.5
            if [ "$point" = lp ]; then kill -TERM "$pid"; else tmux_ send-keys -t 0 Escape; fi ;;
        -) ;;
        *) kill -"$signal" "$pid" ;;
    esac
    wait_for 20 "the program to end" test -s "$run/status" || return
    local status
    status=$(cat "$run/status")
    [ "$status" = "$expected" ] || fail "exit status $status, expected $expected ($(head -c 300 "$run/stderr"))"
    wait_for 10 "the terminal modes after" test -s "$run/modes_after" || return
    cmp -s "$run/modes_before" "$run/modes_after" || fail "terminal modes not restored"
    [ "$(tmux_ display -p '#{alternate_on}')" = 0 ] || fail "still on the alternate screen"
    [ "$(tmux_ display -p '#{cursor_flag}')" = 1 ] || fail "cursor left hidden"
    if [ -s "$run/lp.pid" ] && kill -0 "$(cat "$run/lp.pid")" 2>/dev/null &&
        ! grep -q '^State:.*Z' "/proc/$(cat "$run/lp.pid")/status" 2>/dev/null; then
        fail "the stand-in lp still runs"
        kill -KILL "$(cat "$run/lp.pid")"
    fi
    [ ! -e "$run/../planted" ] || fail "a log book was created through a link"
    if [ "$point" = folder ] && [ "$expected" = 1 ]; then
        grep -qx "orvademo: Path/File access error: logbook.ex" "$run/stderr" ||
            fail "no \"Path/File access error: logbook.ex\" but: $(cat "$run/stderr")"
    fi
    touch "$result"
}

# name | where | signal (- for none) | exit status | how the run folder is made hostile
cases=()
while IFS='|' read -r name point signal expected make; do
    cases+=("$name")
    servers+=("orva-sig-$$-$name")
    mkdir -p "$work/$name"
    run_case "$name" "$point" "$signal" "$expected" "$make" &
done <<CASES
key-INT|key|INT|130
key-TERM|key|TERM|143
key-HUP|key|HUP|129
key-QUIT|key|QUIT|131
key-TSTP|key|TSTP|0
tone-INT|tone|INT|130
tone-TERM|tone|TERM|143
tone-HUP|tone|HUP|129
tone-QUIT|tone|QUIT|131
tone-TSTP|tone|TSTP|0
lp-INT|lp|INT|130
lp-TERM|lp|TERM|143
lp-HUP|lp|HUP|129
lp-QUIT|lp|QUIT|131
lp-TSTP|lp|TSTP|143
fifo-log-book|folder|-|1|rm logbook.ex; mkfifo logbook.ex
dangling-link|folder|-|1|rm logbook.ex; ln -s ../planted logbook.ex
link-to-regular|folder|-|0|mv logbook.ex ../log; ln -s ../log LOGBOOK.EX
directory|folder|-|1|rm logbook.ex; mkdir logbook.ex
device-node|folder|-|1|rm logbook.ex; mknod logbook.ex c 1 5 2>/dev/null || ln -s /dev/zero logbook.ex
sparse-10-GiB|folder|-|0|truncate -s 10G logbook.ex
CASES
wait

for name in "${cases[@]}"; do
    if [ ! -e "$work/$name/result" ]; then
        fail "$name: no result"
    elif [ -s "$work/$name/result" ]; then
        cat "$work/$name/result"
        failed=$((failed + 1))
    fi
done
[ "$(outside_state)" = "$outside_before" ] || fail "a file outside the run folders changed"
[ "$(cat "$work/outside/target")" = keep ] || fail "the outside file was written"
finish
