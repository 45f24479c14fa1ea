#!/usr/bin/env bash
# orvademo --window on a real X server (Xvfb) without a window manager, as a kiosk runs it: the
# window shows the image tool's picture of the screen, Alt+Enter takes the display's size itself
# and shows the picture at the largest whole scale centred in it, and a second Alt+Enter gives the
# old place and size back. A display that is not there is named with SDL's reason.
set -u
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
make_scratch window-display

# A display number with no server behind it. (SDL's X11 driver that failed leaves libdbus's
# memory behind, which is not this program's leak: the leak checker's suppressions, which the
# test setup passes, name it.)
absent=99
while [[ -e /tmp/.X11-unix/X$absent ]]; do absent=$((absent + 1)); done
message=$(cd "$demo_dir" && DISPLAY=:$absent WAYLAND_DISPLAY= \
    ./orvademo --window --mute </dev/null 2>&1 >/dev/null)
status=$?
[[ $status == 1 ]] || fail "DISPLAY=:$absent: status $status, not 1"
[[ $message == "orvademo: no display for a window (DISPLAY=:$absent cannot be opened: "*")" ]] ||
    fail "DISPLAY=:$absent: \"$message\""
[[ $(wc -l <<<"$message") == 1 ]] || fail "DISPLAY=:$absent: more than one line: $message"
pass

for tool in Xvfb xdotool ffmpeg; do
    if ! command -v "$tool" >/dev/null; then
        echo "window_display_test: SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
        exit 77
    fi
done

# A display of 2560 x 1440: the window opens at twice the picture, full screen shows it three times.
Xvfb -displayfd 3 -screen 0 2560x1440x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
at_exit "kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null"
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { fail "Xvfb did not start: $(cat "$work/xvfb.log")"; finish; }
export DISPLAY=:$(cat "$work/display")

# The title as the image tool draws it, at each scale, as raw RGB.
(cd "$demo_dir" && ./orvademo-replay --keys "" --out "$work/replay" >/dev/null 2>&1)
for scale in 2 3; do
    "$demo_dir/orvabsv" png "$work/replay/final.bsv" "$work/title-$scale.png" --scale $scale ||
        fail "orvabsv png --scale $scale"
    ffmpeg -loglevel error -i "$work/title-$scale.png" -f rawvideo -pix_fmt rgb24 \
        "$work/title-$scale.rgb" || fail "ffmpeg: the title's picture"
done
# The screen's part of the display at LEFT,TOP, WIDTH x HEIGHT, as raw RGB.
grab() {  # grab NAME LEFT TOP WIDTH HEIGHT
    ffmpeg -loglevel error -y -f x11grab -draw_mouse 0 -video_size 2560x1440 -i "$DISPLAY" -frames:v 1 \
        -vf "crop=$4:$5:$2:$3" -f rawvideo -pix_fmt rgb24 "$work/$1.rgb"
}
geometry() { xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' '; }
# Waits until the window's geometry is WANTED (the X server answers asynchronously).
geometry_becomes() {
    local wanted=$1
    for _ in $(seq 50); do
        [[ $(geometry) == "$wanted" ]] && return 0
        sleep 0.1
    done
    fail "the window is at $(geometry), not $wanted"
    return 1
}

(cd "$demo_dir" && exec ./orvademo --window --mute --no-blink </dev/null >"$work/orvademo.log" 2>&1) &
demo=$!
at_exit "kill $demo 2>/dev/null; wait $demo 2>/dev/null"
window=$(xdotool search --sync --pid "$demo" 2>/dev/null | tail -n 1)
[[ -n $window ]] || { fail "no window: $(cat "$work/orvademo.log")"; finish; }
# The window at twice the picture, centred by SDL on the display.
windowed="X=640 Y=304 WIDTH=1280 HEIGHT=832 "
geometry_becomes "$windowed" && pass
sleep 1
grab windowed 640 304 1280 800
cmp -s "$work/windowed.rgb" "$work/title-2.rgb" && pass ||
    fail "the window does not show the image tool's picture of the title at twice its size"

# No window manager to ask: the window takes the display's size itself.
xdotool mousemove 1280 720 key alt+Return
geometry_becomes "X=0 Y=0 WIDTH=2560 HEIGHT=1440 " && pass
sleep 1
# Three times 640 x 416 centred in 2560 x 1440.
grab full 320 96 1920 1200
cmp -s "$work/full.rgb" "$work/title-3.rgb" && pass ||
    fail "full screen does not show the title three times its size, centred"

xdotool key alt+Return
geometry_becomes "$windowed" && pass
sleep 1
grab again 640 304 1280 800
cmp -s "$work/again.rgb" "$work/title-2.rgb" && pass ||
    fail "back from full screen, the window does not show the title at twice its size"

xdotool key Escape
for _ in $(seq 50); do kill -0 "$demo" 2>/dev/null || break; sleep 0.1; done
kill -0 "$demo" 2>/dev/null && fail "ESC did not end the window's tour"
finish
