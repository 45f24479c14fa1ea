#!/usr/bin/env bash
# orvademo --window on a virtual X display, as a desktop runs it: ESC at the title ends it with
# status 0 and nothing on stderr, with the desktop's session bus and without one. In a sanitizer
# build that holds the program to no leak (what libraries outside the project keep is suppressed
# by name in tests/lsan_suppressions.txt, which the test setup passes in LSAN_OPTIONS).
set -u
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "window_program_test: SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
        exit 77
    fi
done
make_scratch window-program

# A display of the test's own: Xvfb picks a free number and writes it on descriptor 3.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" 2>"$work/xvfb.err" &
xvfb=$!
at_exit "kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null"
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { fail "Xvfb did not start: $(cat "$work/xvfb.err")"; finish; }
export DISPLAY=:$(head -1 "$work/display")
# SDL draws with its software renderer, without OpenGL: the GL driver of a virtual display (Mesa's
# software one) is unloaded before the leak check, so that its leaks could be named by nothing.
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0

# Starts the window from the demo's folder, types ESC into it once it shows and sets status.
run_window() {  # run_window NAME [COMMAND PREFIX...]
    local name=$1 window=''
    shift
    (cd "$demo_dir" && exec "$@" ./orvademo --window) </dev/null >"$work/$name.out" \
        2>"$work/$name.err" &
    local pid=$!
    # A sanitizer build takes some seconds to show its window.
    for _ in $(seq 600); do
        window=$(xdotool search --pid "$pid" --class '^orvademo$' 2>/dev/null | head -1)
        [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$window" ]; then
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        fail "$name: no window showed ($(head -c 300 "$work/$name.err"))"
        status=none
        return
    fi
    # The title waits for its key once it has drawn; ESC then ends the program.
    for _ in $(seq 100); do
        xdotool key --window "$window" Escape 2>/dev/null
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.3
    done
    kill "$pid" 2>/dev/null
    wait "$pid"
    status=$?
}

unset DBUS_SESSION_BUS_ADDRESS
run_window "no session bus" env
check "without a session bus ESC ends the window with status 0 ($status)" [ "$status" = 0 ]
# Nothing on stderr but the word that a machine without sound has no sound device (and what the
# bus's own daemon may say of its limits).
said() { grep -v -e '^orvademo: no sound device' -e '^dbus-daemon' "$work/$1.err"; }
check "without a session bus nothing else on stderr: $(said "no session bus" | head -c 600)" \
    [ -z "$(said "no session bus")" ]
if command -v dbus-run-session >/dev/null; then
    run_window "session bus" dbus-run-session --
    check "with a session bus ESC ends the window with status 0 ($status)" [ "$status" = 0 ]
    check "with a session bus nothing else on stderr: $(said "session bus" | head -c 600)" \
        [ -z "$(said "session bus")" ]
fi

finish
