#!/usr/bin/env bash
# Runs the real orvademo in terminal emulators under Xvfb as a new user meets them, each opened at
# its default 80 x 24, and reads their screens back from screenshots: each cell's glyph against
# the image tool's picture of the golden screen (the terminals are set to that picture's font,
# Unifont, 8 x 16 pixels a cell) and its colours against the golden screen's. Keys are typed
# through the X server (xdotool). Each group is one ctest entry, skipped (77) where its emulator
# is not installed or cannot run here.
#   reader: the screenshot reader shown the faults it must see, on pictures made wrong a cell.
#   gnome_terminal (at 80 x 24, it grows to 80 x 26 for the status line), konsole (at its own
#     default size, 110 x 28 here): the title cell by cell, F2 and F12 open the chapter list, ESC
#     closes it, the whole tour by single keys along the guided path (each pause read off the
#     status line), later screens cell by cell, ESC ends it with status 0 and the terminal's size,
#     modes and screen are as before.
#   konsole_24_lines: konsole at 80 x 24 is not asked to grow (it would hide rows): the title's
#     24 rows, SPACE and BKSP, ESC, the size as before.
#   urxvt: the title cell by cell, the blinking cells seen in both phases, the cursor an underline.
#   kitty: (software GL) the blinking cells seen in both phases, the cursor an underline.
#   terminal_types: TERM=xterm, screen and linux in xterm and in tmux inside xterm: the title in
#     the palette's 16 colours, each of the PC's colours a colour of its own, no bold, ║ as two
#     lines.
# Usage: bash terminal_emulators_test.sh DEMO_DIR SOURCE_DIR SCRATCH_DIR [GROUP]
set -u
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
test_groups=(reader gnome_terminal konsole konsole_24_lines urxvt kitty terminal_types)

program="$demo_dir/orvademo"
reader="$source_dir/tests/screenshot_screen.py"
[ -x "$program" ] || { echo "FAIL: $program not built"; exit 1; }
for tool in Xvfb xdotool ffmpeg python3; do
    command -v "$tool" >/dev/null ||
        { echo "terminal_emulators_test: $tool is missing, skipped"; exit 77; }
done
make_scratch terminal_emulators
mkdir -p "$work/files" "$work/pictures"
cp "$demo_dir"/*.[Bb][Ss][Vv] "$work/files"/
cp "$demo_dir"/REGISTER.DOC "$demo_dir"/logbook.ex "$work/files"/ 2>/dev/null
# Nothing is printed: the order form's print command is a stand-in.
mkdir -p "$work/bin"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/lp"
chmod +x "$work/bin/lp"

skipped=0
# Skips the group: the test's status is 77 where that group alone was asked for.
skip_group() {
    echo "terminal_emulators_test: $*, skipped"
    skipped=$((skipped + 1))
    [ -z "$test_group" ] || { remove_scratch; trap - EXIT; exit 77; }
}

# A display of its own, at the DPI that makes 12 points 16 pixels.
start_display() {
    [ -n "${DISPLAY_STARTED:-}" ] && return 0
    Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    local xvfb=$!
    at_exit "kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null"
    wait_for "Xvfb to start" test -s "$work/display" || finish
    export DISPLAY=":$(head -1 "$work/display")"
    DISPLAY_STARTED=1
}

# The image tool's picture of a golden screen, as raw RGB.
picture() {
    local label=$1 out="$work/pictures/$1.rgb"
    if [ ! -s "$out" ]; then
        if [ "$label" = alphabet ]; then
            python3 "$reader" alphabet "$work/pictures/alphabet.txt"
            "$demo_dir/orvabsv" compile "$work/pictures/alphabet.txt" "$work/pictures/$label.bsv"
        else
            "$demo_dir/orvabsv" compile "$source_dir/tests/golden/$label.txt" \
                "$work/pictures/$label.bsv"
        fi
        "$demo_dir/orvabsv" png "$work/pictures/$label.bsv" "$work/pictures/$label.png" &&
            ffmpeg -loglevel error -y -i "$work/pictures/$label.png" -f rawvideo -pix_fmt rgb24 \
                "$out" || return 1
    fi
    echo "$out"
}

# Writes run folder $1's script, which the terminal runs: it notes the terminal's name, modes and
# size before and after, the program's id and status, waits for the size to come back after the
# program (a terminal resizes a moment after it is asked) and keeps the window open until the
# test is done with it. $2 is the TERM to set (empty: the terminal's own), the rest the
# program's options.
write_run_script() {
    local run=$1 type=$2
    shift 2
    mkdir -p "$run"
    cat >"$run/run.sh" <<SCRIPT
cd '$work/files'
tty >'$run/tty'; stty -g >'$run/modes_before'; stty size >'$run/size_before'
env -u DISPLAY ${type:+TERM=$type} LANG=C.UTF-8 SDL_AUDIODRIVER=dummy PATH='$work/bin':"\$PATH" \
    sh -c 'echo \$\$ >"$run/pid"; exec "$program" $*' 2>'$run/stderr'
echo \$? >'$run/exit'
stty -g >'$run/modes_after'
i=0
while [ "\$(stty size)" != "\$(cat '$run/size_before')" ] && [ \$i -lt 30 ]; do
    sleep 0.1; i=\$((i + 1))
done
stty size >'$run/size_after'
mv '$run/exit' '$run/status'
while [ ! -e '$run/close' ]; do sleep 0.1; done
SCRIPT
}

# Finds the terminal's window (of X class $2) once the program of run folder $1 runs in it; sets
# `window`.
find_window() {
    local run=$1 class=$2
    wait_for "the terminal and the program to start" test -s "$run/pid" || return 1
    text_at=""
    window=$(timeout 10 xdotool search --sync --onlyvisible --class "$class" | tail -1)
    [ -n "$window" ] || { fail "no window of class $class"; return 1; }
    xdotool windowfocus --sync "$window"
}

# The window's pixels into $1 (raw RGB); sets shot_width and shot_height.
take_shot() {
    local X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$window")"
    # A single frame at once: ffmpeg's probing of the stream would take most of a second.
    ffmpeg -loglevel error -y -probesize 32 -analyzeduration 0 -f x11grab -draw_mouse 0 \
        -framerate 100 -video_size "${WIDTH}x${HEIGHT}" -i "$DISPLAY+$X,$Y" \
        -frames:v 1 -f rawvideo -pix_fmt rgb24 "$1" || return 1
    shot_width=$WIDTH shot_height=$HEIGHT window_x=$X window_y=$Y
}

# What the reader is told of the terminal, for every screen, and where its first line is once a
# title has shown it (other screens have fewer edges to find it by).
reader_options=()
text_at=""
# Whether the terminal's screen is golden screen $2 cell by cell: $3 lines from the PC's row $4,
# more options of the reader after them. The reader's report stays in $1/compared; the text
# area's place in text_left and text_top.
screen_is() {
    local run=$1 label=$2 lines=$3 first=$4
    shift 4
    local golden
    golden=$(picture "$label") || return 1
    take_shot "$run/shot.rgb" || return 1
    python3 "$reader" compare "$run/shot.rgb" "$shot_width" "$shot_height" "$golden" \
        "$source_dir/tests/golden/$label.txt" "$lines" "$first" "$@" "${reader_options[@]}" \
        ${text_at:+--at "$text_at"} >"$run/compared"
    local status=$?
    read -r text_left text_top < <(sed -n 's/^text area at \([0-9]*\),\([0-9]*\);.*/\1 \2/p' \
        "$run/compared")
    return $status
}
# As screen_is, retried until the screen stands as it should (a terminal draws a moment later);
# a screen that never does is a failure naming its first differences.
expect_screen() {
    local run=$1 what=$2
    shift 2
    if ! timeout=${timeout:-5} wait_for "$what" screen_is "$run" "$@" 2>/dev/null; then
        sed "s/^/    /" "$run/compared" | head -12
        return 1
    fi
}

underline_seen() {
    screen_is "$@"
    grep -q "cursor: an underline" "$1/compared"
}

# The status line (the terminal's line 26), read glyph by glyph.
status_text() {
    local alphabet
    alphabet=$(picture alphabet) || return 1
    ffmpeg -loglevel error -y -probesize 32 -analyzeduration 0 -f x11grab -draw_mouse 0 \
        -framerate 100 -video_size 644x20 \
        -i "$DISPLAY+$((window_x + text_left < 2 ? 0 : window_x + text_left - 2)),$((
            window_y + text_top + 25 * 16 - 2))" \
        -frames:v 1 -f rawvideo -pix_fmt rgb24 "$work/strip.rgb" &&
        python3 "$reader" line "$work/strip.rgb" "$alphabet"
}
status_says() { status_text | grep -qF -- "$1"; }
# Waits for the status line to say $2; a line that never does is named in the failure.
wait_status() {
    local what=$1 text=$2
    wait_for "$what" status_says "$text" && return 0
    echo "    the status line: $(status_text)"
    return 1
}

type_key() { xdotool windowfocus --sync "$window" key "$1"; }

# The guided path's keys, as xdotool names them.
mapfile -t path_keys < <("$demo_dir/orvademo-replay" --guided-path | cut -f1)
mapfile -t path_labels < <("$demo_dir/orvademo-replay" --guided-path | cut -f2)
[ ${#path_keys[@]} -eq 72 ] || { echo "FAIL: no guided path from orvademo-replay"; exit 1; }
xdotool_key() {
    case $1 in
        ESC) echo Escape ;;
        ENTER) echo Return ;;
        UP) echo Up ;;
        INS) echo Insert ;;
        ALT-?) echo "alt+$(tr '[:upper:]' '[:lower:]' <<<"${1#ALT-}")" ;;
        /) echo slash ;;
        *) echo "$1" ;;
    esac
}

# Checks how the program of run folder $1 ended: status 0, the modes and the size it found, and
# none of its screen left in the terminal (the title's blue background is gone).
check_ending() {
    local run=$1 what=$2
    wait_for "the program to end after $what" test -s "$run/status" || return 0
    [ "$(cat "$run/status")" = 0 ] || fail "$what: exit status $(cat "$run/status")"
    cmp -s "$run/modes_before" "$run/modes_after" || fail "$what: terminal modes not restored"
    [ "$(cat "$run/size_after")" = "$(cat "$run/size_before")" ] ||
        fail "$what: the terminal is $(cat "$run/size_after") after," \
            "$(cat "$run/size_before") before"
    take_shot "$run/after.rgb" &&
        python3 -c 'import sys; sys.exit(bytes((0, 0, 175)) in open(sys.argv[1], "rb").read())' \
            "$run/after.rgb" || fail "$what: the program's screen is left in the terminal"
    touch "$run/close"
}

lines_at_least() {
    local size
    size=$(stty -F "$(cat "$1/tty")" size) && [ "${size% *}" -ge "$2" ]
}

# The whole tour in a terminal of 26 lines or more (one that grew to them): the title, the
# chapter list by F2 and F12, every pause along the guided path by its key, read off the status
# line, and later screens cell by cell; ESC at the last pause ends it.
walk_tour() {
    local run=$1 name=$2
    # A terminal asked to grow does so a moment later.
    if ! timeout=5 wait_for "$name: the terminal to have 26 lines or more" \
        lines_at_least "$run" 26; then
        echo "    the terminal is $(stty -F "$(cat "$run/tty")" size)"
        return
    fi
    expect_screen "$run" "$name: the title as the golden screen" title 25 1 ||
        fail "$name: the title is not the golden screen"
    text_at="$text_left,$text_top"
    # The cursor blinks: a few looks see it on.
    [[ " ${reader_options[*]} " == *" --no-shapes "* ]] ||
        timeout=3 wait_for "$name: the underline cursor at the title" underline_seen "$run" title 25 1
    wait_status "$name: the title's status line" "pause 1 of 72" || return
    local opener
    for opener in F2 F12; do
        type_key "$opener"
        wait_status "$name: $opener opening the chapter list" "closes" || return
        type_key Escape
        wait_status "$name: ESC closing the chapter list" "pause 1 of 72" || return
    done
    local n
    for ((n = 1; n < 72; n++)); do
        type_key "$(xdotool_key "${path_keys[n - 1]}")"
        # Sounds and the CW sentence take their time before the next pause.
        timeout=20 wait_status "$name: pause $((n + 1)) after ${path_keys[n - 1]}" \
            "pause $((n + 1)) of 72" || return
        case ${path_labels[n]} in
            welcome | port_walk_11 | printer_prompt)
                expect_screen "$run" "$name: ${path_labels[n]}" "${path_labels[n]}" 25 1 ||
                    fail "$name: ${path_labels[n]} is not the golden screen" ;;
        esac
    done
    type_key Escape
    check_ending "$run" "$name: ESC at the last pause"
}

group_reader() {
# The reader itself, on the image tool's picture of the title (in the PC's own colours, so read
# as a 16-colour palette) and on pictures made wrong from it, a fault a cell.
    local title alphabet fixtures="$work/fixtures"
    title=$(picture title) && alphabet=$(picture alphabet) || { fail "no pictures"; return; }
    mkdir -p "$fixtures"
    python3 - "$title" "$fixtures" <<'FIXTURES'
import sys
title, out = sys.argv[1], sys.argv[2]
picture = bytearray(open(title, "rb").read())

def cell(data, row, column, paint):
    """paint(x, y, rgb) -> rgb for each pixel of a cell."""
    for y in range(16):
        for x in range(8):
            at = (((row - 1) * 16 + y) * 640 + (column - 1) * 8 + x) * 3
            data[at:at + 3] = bytes(paint(x, y, tuple(data[at:at + 3])))

def variant(name, change):
    data = bytearray(picture)
    change(data)
    open(f"{out}/{name}.rgb", "wb").write(data)

blue, cyan, grey, white = (0, 0, 170), (0, 170, 170), (170, 170, 170), (255, 255, 255)
variant("exact", lambda d: None)
# The PC's blue as the 256-colour cube's darker blue next to the one sent for it.
variant("cube_off", lambda d: d.__setitem__(slice(None), bytes(d).replace(bytes(blue),
                                                                        bytes((0, 0, 135)))))
# The double line fused into one bar, as a bold font draws it.
variant("fused", lambda d: cell(d, 2, 1, lambda x, y, c: cyan if 2 <= x <= 5 else c))
# A letter drawn bold: each stroke a pixel wider.
def bold(d):
    row, column = 14, 13  # the X of "DX Database ..."
    pixels = [[tuple(d[(((row - 1) * 16 + y) * 640 + (column - 1) * 8 + x) * 3:][:3])
               for x in range(8)] for y in range(16)]
    cell(d, row, column, lambda x, y, c: pixels[y][x - 1] if x and pixels[y][x - 1] != blue else c)
variant("bold", bold)
variant("underline", lambda d: cell(d, 3, 5, lambda x, y, c: grey if y >= 14 else c))
variant("block", lambda d: cell(d, 3, 5, lambda x, y, c: grey))
# Bright white shown as the grey it is the bright form of.
variant("dim", lambda d: d.__setitem__(slice(None), bytes(d).replace(bytes(white), bytes(grey))))
FIXTURES
    compare() {
        python3 "$reader" compare "$fixtures/$1.rgb" 640 400 "$title" \
            "$source_dir/tests/golden/title.txt" 25 1 "${@:2}" >"$fixtures/$1.out"
    }
    check "reader: the picture itself is read as the title" compare exact --palette 16
    grep -q "text area at 0,0; cursor: none seen" "$fixtures/exact.out" ||
        fail "reader: the picture's text area: $(head -1 "$fixtures/exact.out")"
    compare cube_off --palette 256 && fail "reader: blue as another entry of the cube not seen"
    compare fused --palette 16 && fail "reader: ║ fused into one bar not seen"
    compare bold --palette 16 && fail "reader: a bold letter not seen"
    compare block --palette 16 && fail "reader: a block cursor not seen"
    compare dim --palette 16 && fail "reader: bright white shown as grey not seen"
    check "reader: an underline cursor is no fault" compare underline --palette 16
    grep -q "cursor: an underline at row 3 column 5" "$fixtures/underline.out" ||
        fail "reader: the underline cursor: $(head -1 "$fixtures/underline.out")"
    # The status line's reading: the alphabet's first row, with its two pixels on each side.
    ffmpeg -loglevel error -y -f rawvideo -pix_fmt rgb24 -video_size 640x400 -i "$alphabet" \
        -vf "pad=644:404:2:2,crop=644:20:0:0" -f rawvideo -pix_fmt rgb24 "$fixtures/strip.rgb"
    local expected
    expected=$(python3 -c 'print("".join(map(chr, range(32, 112))).rstrip())')
    [ "$(python3 "$reader" line "$fixtures/strip.rgb" "$alphabet")" = "$expected" ] ||
        fail "reader: the alphabet's first row read as \"$(python3 "$reader" line \
            "$fixtures/strip.rgb" "$alphabet")\""
}

group_gnome_terminal() {
    command -v gnome-terminal >/dev/null || { skip_group "gnome-terminal is missing"; return; }
    command -v dbus-run-session >/dev/null || { skip_group "dbus-run-session is missing"; return; }
    start_display
    local run="$work/gnome_terminal"
    write_run_script "$run" ""
    # Its settings live in the session's dconf, under a home of the test's own: the default
    # profile with the picture's font.
    local home="$work/gnome_home" profile
    profile="org.gnome.Terminal.Legacy.Profile:/org/gnome/terminal/legacy/profiles:/"
    profile+=":b1dcc9dd-5262-4d8d-a863-c897e6d979b9/"
    mkdir -p "$home/run" && chmod 700 "$home/run"
    HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run" \
        dbus-run-session -- sh -c "gsettings set $profile use-system-font false &&
            gsettings set $profile font 'Unifont 12' &&
            gnome-terminal --wait -- sh '$run/run.sh'" >"$work/gnome.log" 2>&1 &
    local terminal=$!
    at_exit "touch '$run/close'; kill $terminal 2>/dev/null"
    if ! timeout=20 wait_for "gnome-terminal to start" test -s "$run/pid"; then
        sed 's/^/    /' "$work/gnome.log" | tail -5
        return
    fi
    find_window "$run" gnome-terminal || return
    walk_tour "$run" gnome-terminal
}

# Starts konsole with a profile of the test's own in run folder $1: konsole's defaults but for the
# picture's font, and the size $2 (columns x lines) where one is given.
start_konsole() {
    local run=$1 size=${2:-}
    local home="$run/home"
    mkdir -p "$home/data/konsole" "$home/config" "$home/run" && chmod 700 "$home/run"
    {
        printf '%s\n' "[Appearance]" "Font=Unifont,12,-1,5,50,0,0,0,0,0" "" "[General]" "Name=Test" \
            "Parent=FALLBACK/"
        [ -z "$size" ] || printf '%s\n' "TerminalColumns=${size%x*}" "TerminalRows=${size#*x}"
    } >"$home/data/konsole/Test.profile"
    printf '[Desktop Entry]\nDefaultProfile=Test.profile\n' >"$home/config/konsolerc"
    HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
        XDG_RUNTIME_DIR="$home/run" konsole --nofork -e sh "$run/run.sh" >"$run/konsole.log" 2>&1 &
    local terminal=$!
    at_exit "touch '$run/close'; kill $terminal 2>/dev/null"
    if ! timeout=20 wait_for "konsole to start" test -s "$run/pid"; then
        sed 's/^/    /' "$run/konsole.log" | tail -5
        return 1
    fi
    find_window "$run" konsole
}

group_konsole() {
    command -v konsole >/dev/null || { skip_group "konsole is missing"; return; }
    start_display
    # Konsole smooths the font's pixels (and draws the lines itself): the colours alone are read.
    reader_options=(--no-shapes)
    # Its own default size (here 110 x 28): the whole tour.
    local run="$work/konsole"
    write_run_script "$run" ""
    start_konsole "$run" && walk_tour "$run" konsole
    reader_options=()
}

group_konsole_24_lines() {
    command -v konsole >/dev/null || { skip_group "konsole is missing"; return; }
    start_display
    reader_options=(--no-shapes)
    # Opened at 80 x 24, konsole would take the request to grow but keep its window's size, the top
    # rows out of sight: it is not asked, and shows the 24 rows the tour draws on.
    local run="$work/konsole_80x24"
    write_run_script "$run" ""
    start_konsole "$run" 80x24 || return
    # The note that row 25 is out of sight stands on the first line until a key.
    expect_screen "$run" "konsole at 80 x 24: the title under the note" title 24 1 --skip 1 ||
        fail "konsole at 80 x 24: the title's rows in sight are not the golden screen"
    text_at="$text_left,$text_top"
    # Drawn after the questions at start: the size is the one it will keep.
    local size
    size=$(stty -F "$(cat "$run/tty")" size)
    [ "$size" = "24 80" ] || fail "konsole at 80 x 24: the terminal became $size"
    type_key F9
    expect_screen "$run" "konsole at 80 x 24: the title" title 24 1 ||
        fail "konsole at 80 x 24: the title's 24 rows are not the golden screen"
    type_key space
    expect_screen "$run" "konsole at 80 x 24: SPACE to the notice" notice 24 1 ||
        expect_screen "$run" "konsole at 80 x 24: SPACE to the notice" notice 24 2 ||
        fail "konsole at 80 x 24: SPACE did not reach the notice"
    type_key BackSpace
    expect_screen "$run" "konsole at 80 x 24: BKSP back to the title" title 24 1 ||
        fail "konsole at 80 x 24: BKSP did not come back to the title"
    type_key Escape
    check_ending "$run" "konsole at 80 x 24: ESC"
    reader_options=()
}

# Whether the title's blinking cells are in phase $2 ("shown" or "hidden") in the next look.
blink_phase_seen() {
    local run=$1 phase=$2
    shift 2
    screen_is "$run" title "$@" >/dev/null
    grep -q "blinking cells:.*$phase" "$run/compared"
}
# The title's blinking cells in both phases within a few looks (the program blinks them at
# 1.875 Hz where the terminal's own blink is missing): $3 lines from the PC's row $4.
check_blink() {
    local run=$1 name=$2 phase
    shift 2
    for phase in shown hidden; do
        timeout=3 wait_for "$name: the blinking cells $phase" blink_phase_seen "$run" "$phase" "$@"
    done
}

group_urxvt() {
    command -v urxvt >/dev/null || { skip_group "urxvt is missing"; return; }
    start_display
    local run="$work/urxvt"
    write_run_script "$run" ""
    urxvt -fn "xft:Unifont:pixelsize=16" -geometry 80x24 -e sh "$run/run.sh" \
        >"$run.log" 2>&1 &
    at_exit "touch '$run/close'; kill $! 2>/dev/null"
    find_window "$run" URxvt || return
    # It grows when asked.
    wait_for "urxvt to grow to 80 x 26" lines_at_least "$run" 26
    expect_screen "$run" "urxvt: the title" title 25 1 ||
        fail "urxvt: the title is not the golden screen"
    text_at="$text_left,$text_top"
    check_blink "$run" urxvt 25 1
    timeout=3 wait_for "urxvt: the underline cursor at the title" underline_seen "$run" title 25 1
    type_key Escape
    check_ending "$run" "urxvt: ESC"
}

# The cell at terminal line $2, column $3 of a window of 80 x $1 cells, raw RGB into $4.
take_cell() {
    local lines=$1 line=$2 column=$3 out=$4 X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$window")"
    cell_width=$((WIDTH / 80)) cell_height=$((HEIGHT / lines))
    ffmpeg -loglevel error -y -probesize 32 -analyzeduration 0 -f x11grab -draw_mouse 0 \
        -framerate 100 -video_size "${cell_width}x${cell_height}" \
        -i "$DISPLAY+$((X + (column - 1) * cell_width)),$((Y + (line - 1) * cell_height))" \
        -frames:v 1 -f rawvideo -pix_fmt rgb24 "$out"
}
# Looks at a cell until two looks differ as $5 says ("underline", or "other" for a glyph that
# comes and goes).
cell_changes() {
    local lines=$1 line=$2 column=$3 run=$4 how=$5
    take_cell "$lines" "$line" "$column" "$run/cell_a.rgb" || return 1
    local _
    for _ in $(seq 30); do
        take_cell "$lines" "$line" "$column" "$run/cell_b.rgb" || return 1
        case $(python3 "$reader" phases "$run/cell_a.rgb" "$run/cell_b.rgb" "$cell_width" \
            "$cell_height") in
            "$how") return 0 ;;
            same) ;;
            *) return 1 ;;
        esac
        sleep 0.1
    done
    return 1
}

group_kitty() {
    command -v kitty >/dev/null || { skip_group "kitty is missing"; return; }
    start_display
    local run="$work/kitty"
    write_run_script "$run" ""
    # Its own font: kitty sets Unifont's wide cells. No OpenGL here but Mesa's software one.
    mkdir -p "$run/config"
    XDG_CONFIG_HOME="$run/config" LIBGL_ALWAYS_SOFTWARE=1 kitty -o remember_window_size=no \
        -o initial_window_width=80c -o initial_window_height=24c -o window_padding_width=0 \
        sh "$run/run.sh" >"$run.log" 2>&1 &
    at_exit "touch '$run/close'; kill $! 2>/dev/null"
    if ! timeout=20 find_window "$run" kitty; then
        grep -qi "opengl\|glx" "$run.log" &&
            { skip_group "kitty cannot draw here ($(tail -1 "$run.log"))"; return; }
        return
    fi
    local size
    wait_for "kitty's screen" test -s "$run/pid"
    size=$(stty -F "$(cat "$run/tty")" size)
    [ "$size" = "24 80" ] || { fail "kitty: the terminal is $size, not 24 80"; return; }
    # The title's rows 1..24: its blinking ► on line 24, the PC's cursor in the first cell.
    wait_for "kitty: the blinking ► comes and goes" cell_changes 24 24 12 "$run" other
    wait_for "kitty: the cursor an underline" cell_changes 24 1 1 "$run" underline
    type_key Escape
    check_ending "$run" "kitty: ESC"
}

# xterm with the picture's font, its TERM $2 and the program's TERM $3 (inside tmux when $4 is
# "tmux"); the title's rows in sight in the palette's 16 colours.
check_term_type() {
    local run=$1 outer=$2 type=$3 where=$4
    write_run_script "$run" "$type"
    if [ "$where" = tmux ]; then
        # The program in tmux, tmux in the xterm; tmux's own TERM inside is replaced by $type.
        mv "$run/run.sh" "$run/inner.sh"
        # No status line of tmux's own: the pane is the whole 80 x 24.
        printf '%s\n' "exec tmux -L '$(basename "$run")-$$' -f /dev/null start-server \\; \
            set-option -g status off \\; new-session sh '$run/inner.sh'" >"$run/run.sh"
    fi
    LC_ALL=C.UTF-8 xterm -tn "$outer" -fn "$unifont" -geometry 80x24 -e sh "$run/run.sh" \
        >"$run.log" 2>&1 &
    at_exit "touch '$run/close'; kill $! 2>/dev/null"
    find_window "$run" XTerm || return
    local name="TERM=$type in ${where}"
    expect_screen "$run" "$name: the title under the note" title 24 1 --palette 16 --skip 1 ||
        fail "$name: the title is not the golden screen in 16 colours"
    text_at="$text_left,$text_top"
    type_key Escape
    check_ending "$run" "$name: ESC"
}

group_terminal_types() {
    command -v xterm >/dev/null || { skip_group "xterm is missing"; return; }
    command -v tmux >/dev/null || { skip_group "tmux is missing"; return; }
    start_display
    unifont='-gnu-unifont-medium-r-normal-sans-16-160-75-75-c-80-iso10646-1'
    local type
    for type in xterm screen linux; do
        check_term_type "$work/xterm_$type" xterm "$type" xterm
        check_term_type "$work/tmux_$type" xterm-256color "$type" tmux
    done
}

run_groups
echo "terminal_emulators_test: $skipped group(s) skipped"
finish
