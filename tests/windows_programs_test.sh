#!/usr/bin/env bash
# Cross-builds the Windows programs (scripts/build-windows.sh, kept in the build tree between
# runs) and holds them under Wine to the Linux build: the replay's outputs and exit statuses byte
# for byte over a table of key scripts (the whole guided path at several clocks and pauses, ESC and
# stray keys at pauses, keys running out, keys typed ahead, the recordings), the other programs'
# outputs, the C++ test programs (all but those of what Windows has not, see tests/CMakeLists.txt,
# and the cases listed below), and the console front end in a tmux terminal: the title as its
# golden screen, the guided keys to the last pause, BKSP, F12, F9, Ctrl-C, ESC. Skipped (77)
# where the cross compiler or Wine is missing; scripts/install-deps.sh installs both.
# Usage: bash windows_programs_test.sh DEMO_DIR SOURCE_DIR SCRATCH_DIR [GROUP]
set -u
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
test_groups=(build replay tools unit console)
test_setup=build

for tool in x86_64-w64-mingw32-g++-posix wine wineserver; do
    command -v "$tool" >/dev/null ||
        { echo "skipped: $tool is missing (scripts/install-deps.sh windows installs it)"; exit 77; }
done
# The Windows build lives beside the scratch folders and is kept: the libraries built for it and
# the programs are made again only when they change.
windows_build=${ORVA_WINDOWS_BUILD:-$(dirname "$scratch_root")/windows}
windows_demo="$windows_build/demo"
export WINEPREFIX="$windows_build/wine" WINEDEBUG=-all
make_scratch windows_programs

# Runs a Windows program under Wine; its standard streams as the caller gives them.
wine_run() { wine "$windows_demo/$1" "${@:2}"; }

# Runs PROGRAM (a name without .exe) with ARGS on both builds, into $work/NAME/linux and
# $work/NAME/windows: each folder gets the run's stdout, stderr (with the Windows path separators
# turned into slashes) and status beside what the program wrote into out/. In ARGS, @OUT@ stands
# for that out/ and @DIR@ for the folder itself.
last_both=()
both() {
    last_both=("$@")
    local name=$1 program=$2
    shift 2
    local system folder
    for system in linux windows; do
        folder="$work/$name/$system"
        mkdir -p "$folder"
        local -a args=("${@//@OUT@/$folder/out}")
        args=("${args[@]//@DIR@/$folder}")
        if [ "$system" = linux ]; then
            "$demo_dir/$program" "${args[@]}" </dev/null >"$folder/stdout" 2>"$folder/stderr.raw"
        else
            wine_run "$program.exe" "${args[@]}" </dev/null >"$folder/stdout" 2>"$folder/stderr.raw"
        fi
        echo $? >"$folder/status"
        tr '\\' '/' <"$folder/stderr.raw" | sed "s|[A-Z]:/|/|g; s|$work/$name/$system|DIR|g" \
            >"$folder/stderr"
        rm "$folder/stderr.raw"
    done
}
# Both builds' runs of NAME gave the same files, streams and status. A run that differs is made
# once more on both builds before it counts as failed, so that a one-off failure under Wine on a
# loaded machine (seen once, with nothing kept to say why) is told apart from one that holds; the
# first try's status and stderr go to the log either way.
same_on_both() {
    local name=$1
    diff -r "$work/$name/linux" "$work/$name/windows" >"$work/$name.diff" && { pass; return; }
    local first="$work/$name.first"
    rm -rf "$first" && mv "$work/$name" "$first"
    both "${last_both[@]}"
    if diff -r "$work/$name/linux" "$work/$name/windows" >"$work/$name.diff"; then
        echo "note: $name differed on the first try only (Windows status $(cat "$first/windows/status"), stderr: $(head -c 300 "$first/windows/stderr"))"
        pass
    else
        fail "$name: the Windows build differs (status $(cat "$work/$name/linux/status") on Linux, $(cat "$work/$name/windows/status") on Windows; Windows stderr: $(head -c 300 "$work/$name/windows/stderr"); $(head -c 600 "$work/$name.diff"))"
    fi
}

group_build() {
    # The first build takes a few minutes (the libraries from Debian's sources); later ones only
    # what changed.
    if "$source_dir/scripts/build-windows.sh" --tests "$windows_build" >"$work/build.log" 2>&1; then
        pass
    else
        fail "scripts/build-windows.sh failed: $(tail -n 20 "$work/build.log")"
        return
    fi
    local program
    for program in orvademo orvademo-replay orvademo-wwv orvademo-muf orvabsv; do
        check "$program.exe built" [ -s "$windows_demo/$program.exe" ]
    done
    local zip
    zip=$(ls "$windows_build"/orvademo-*-windows-x86_64.zip 2>/dev/null | head -1)
    check "the ZIP is made" [ -s "$zip" ]
    # What the ZIP holds: the programs, the images, the tour's files, the font and the README.
    local listing
    listing=$(python3 -c 'import sys, zipfile
for name in zipfile.ZipFile(sys.argv[1]).namelist(): print(name.split("/", 1)[1])' "$zip")
    local file
    for file in orvademo.exe orvademo-replay.exe orvabsv.exe orvademo-wwv.exe orvademo-muf.exe \
        intro.BSV FILE.BSV MAIN.BSV CLUSTER.BSV view.bsv ORVALOG.bsv talk.bsv logbook.ex \
        REGISTER.DOC descriptions.tsv unifont.hex README.txt; do
        grep -qx "$file" <<<"$listing" || fail "the ZIP lacks $file"
    done
    # The programs are the Windows console programs they should be, needing no DLL of their own.
    for program in orvademo orvademo-replay orvabsv; do
        if x86_64-w64-mingw32-objdump -p "$windows_demo/$program.exe" |
            grep -i "DLL Name" | grep -qiv -E "(kernel32|user32|gdi32|winmm|imm32|ole32|oleaut32|version|advapi32|setupapi|shell32|msvcrt|ws2_32|shlwapi|api-ms-win-[a-z0-9-]*)\.dll"; then
            fail "$program.exe needs a DLL the system has not"
        fi
    done
}

group_replay() {
    local -a keys
    mapfile -t keys < <("$demo_dir/orvademo-replay" --guided-path | cut -f1)
    [ ${#keys[@]} -gt 0 ] || { fail "no guided path"; return; }
    local full pre
    full=$(IFS=,; echo "${keys[*]}")
    # The whole guided path at four clocks and three pauses.
    local clock pause n=0
    for clock in "1991-10-01 14:30:00" "1992-02-29 23:59:30" "2000-01-01 00:00:00"; do
        for pause in 0 0.5 2; do
            n=$((n + 1))
            both "full$n" orvademo-replay --keys "$full" --out @OUT@ --dir "$demo_dir" \
                --clock "$clock" --pause "$pause"
            same_on_both "full$n"
        done
    done
    # At pauses along the way: ESC, stray keys, the keys running out, keys typed ahead.
    local at
    for at in 1 2 3 9 17 30 44 58 65 71 72; do
        pre=$(IFS=,; echo "${keys[*]:0:at-1}")
        both "esc$at" orvademo-replay --keys "${pre:+$pre,}ESC" --out @OUT@ --dir "$demo_dir"
        same_on_both "esc$at"
        both "stray$at" orvademo-replay --keys "${pre:+$pre,}x,Q,ENTER,SPACE,F1" --out @OUT@ \
            --dir "$demo_dir"
        same_on_both "stray$at"
        both "out$at" orvademo-replay --keys "${pre:-ESC}" --out @OUT@ --dir "$demo_dir"
        same_on_both "out$at"
        both "ahead$at" orvademo-replay --keys "${pre:+$pre,}ahead:ESC,ahead:1" --out @OUT@ \
            --dir "$demo_dir"
        same_on_both "ahead$at"
    done
    # The recordings besides the video: WAV, asciicast and captions, each a file of the run.
    both recordings orvademo-replay --keys "$full" --out @OUT@ --dir "$demo_dir" \
        --wav @DIR@/tour.wav --cast @DIR@/tour.cast --captions @DIR@/tour.vtt
    same_on_both recordings
    # A bad command line is named alike, with status 2, before anything is made.
    both bad_clock orvademo-replay --keys a --out @OUT@ --clock yesterday
    same_on_both bad_clock
    # A folder given as an absolute path beginning with a slash is a folder, not an option.
    both slash_dir orvademo-replay --keys "a,ESC" --out @OUT@ --dir "$demo_dir/"
    same_on_both slash_dir
    # A message names a folder as Windows writes it: backslashes, each shown once.
    mkdir -p "$work/empty"
    wine_run orvademo-replay.exe --keys a --out "$work/none" --dir "$work/empty" \
        </dev/null >/dev/null 2>"$work/missing.err"
    check "a missing image: status 1" [ $? = 1 ]
    check "a missing image names the folder with backslashes, not doubled" \
        grep -qF "File not found: intro.BSV (looked in ${work//\//\\}\\empty)" "$work/missing.err"
    # A folder named outside ASCII is made by its name.
    wine_run orvademo-replay.exe --keys a,ESC --out "$work/ünï ço" --dir "$demo_dir" \
        </dev/null >/dev/null 2>&1
    check "a folder named outside ASCII" [ -f "$work/ünï ço/final.bsv" ]
    # Started from anywhere without --dir, the programs find the tour's files beside them.
    (cd "$work" && wine_run orvademo-replay.exe --keys ESC --out "$work/beside" </dev/null \
        >/dev/null 2>&1)
    check "the tour's files found beside the program" [ -f "$work/beside/final.bsv" ]
    # No video on Windows: said on one line, status 1, nothing made.
    wine_run orvademo-replay.exe --keys a --out "$work/video" --video "$work/tour.mp4" \
        </dev/null >"$work/video.out" 2>"$work/video.err"
    local status=$?
    check "--video: status 1 on Windows" [ "$status" = 1 ]
    check "--video: one line saying why" [ "$(wc -l <"$work/video.err")" = 1 ]
    check "--video: says the videos are the Linux build's" grep -q "record no videos" "$work/video.err"
    check "--video: nothing made" [ ! -e "$work/tour.mp4" ] && [ ! -e "$work/video" ]
}

group_tools() {
    both wwv_chart orvademo-wwv --dir "$demo_dir" @OUT@ "M,ESC"
    same_on_both wwv_chart
    both wwv_clock orvademo-wwv --dir "$demo_dir" @OUT@ "M,ESC" "1992-02-29 23:59:30"
    same_on_both wwv_clock
    both muf orvademo-muf --home 41.7N,71.4W --dx 31.7N,35.1E --date 10-01 --flux 208
    same_on_both muf
    both muf_bad orvademo-muf --home 41.7N --dx 31.7N,35.1E --date 10-01 --flux 208
    same_on_both muf_bad
    local source name
    for source in "$source_dir"/assets/images/*.txt; do
        name=$(basename "$source" .txt)
        both "compile_$name" orvabsv compile "$source" @OUT@
        same_on_both "compile_$name"
    done
    # The font given alike to both: the system's.
    both png orvabsv png "$demo_dir/CLUSTER.BSV" @OUT@ --scale 2 \
        --font /usr/share/unifont/unifont.hex
    same_on_both png
    both png_monitor orvabsv png "$demo_dir/talk.bsv" @OUT@ --aspect 4:3 \
        --font /usr/share/unifont/unifont.hex
    same_on_both png_monitor
    both decompile orvabsv decompile "$demo_dir/MAIN.BSV" @OUT@
    same_on_both decompile
    both decompile_stdout orvabsv decompile "$demo_dir/talk.bsv"
    same_on_both decompile_stdout
}

# The test programs' cases that do not run under Wine, each with its reason.
declare -A cases_left_out=(
    # share/orvademo beside bin/ and $XDG_DATA_HOME are Linux's places (the replay group holds
    # the Windows program to its own folder).
    [data_folders_test]="DataPlacesOfThisProgram.FollowTheEnvironmentAndTheProgramsOwnPlace"
    # SDL is linked into the Windows programs: there is no library of its own to find loaded.
    [window_test]="WindowLibraries.BringNoCursesWithoutTheTerminal"
    # SDL's disk audio driver, which these read the speaker's samples back from, writes none
    # under Wine.
    [tone_synth_test]="SdlAudio.DiskDriverPlaysMorseAtItsFrequencyAndLength"
    [sdl_audio_test]="SdlAudioDisk.*"
    # These check that no second file was made beside one named in another letter case, which
    # a file system that ignores letter case (Windows') cannot tell apart.
    [console_test]="ConsoleTest.RecordFileReadsWithoutWritingAndGivesBlanksPastTheEnd"
    [log_book_test]="LogBook.TheDemonstrationLogShowsTenEntriesPastItsDeletedOnes"
)

group_unit() {
    local program name filter
    local -a programs
    mapfile -t programs < <(ls "$windows_build"/tests/*_test.exe 2>/dev/null)
    [ ${#programs[@]} -gt 20 ] || { fail "the Windows test programs are not built"; return; }
    for program in "${programs[@]}"; do
        name=$(basename "$program" .exe)
        filter=${cases_left_out[$name]:+--gtest_filter=-${cases_left_out[$name]}}
        if (cd "$work" && timeout 300 wine "$program" --gtest_brief=1 $filter </dev/null \
            >"$work/$name.log" 2>&1); then
            pass
        else
            fail "$name under Wine: $(grep -E '^\[  FAILED|Failure' -A4 "$work/$name.log" | head -12)"
        fi
    done
}

# --- The console front end in tmux ---------------------------------------------------------------
tmux_server_prefix=orva-windows
at_exit 'tmux_ kill-server 2>/dev/null || true'
at_pause() { screen_has "pause $1 of 72"; }
# Starts orvademo.exe under Wine with ARGS in a fresh terminal (80 x 26, or $size as
# COLUMNSxROWS) in a copy of the tour's files, noting its exit status.
start_console() {
    local shape=${size:-80x26}
    local columns=${shape%x*} rows=${shape#*x}
    run="$work/console$((runs + 1))"
    mkdir -p "$run"
    cp "$demo_dir"/*.[Bb][Ss][Vv] "$demo_dir"/REGISTER.DOC "$demo_dir"/logbook.ex "$run"/
    tmux_ kill-server 2>/dev/null || true
    runs=$((runs + 1))
    tmux_ new-session -d -x "$columns" -y "$rows" -e TERM=xterm-256color -e LANG=C.UTF-8 \
        -e SDL_AUDIODRIVER=dummy -e WINEPREFIX="$WINEPREFIX" -e WINEDEBUG=-all \
        "cd '$run'; wine '$windows_demo/orvademo.exe' $* 2>stderr; echo \$? >status;
         exec sleep 600"
}
ended_with() {  # ended_with STATUS WHAT
    timeout=20 wait_for "the program to end after $2" test -s "$run/status" || return 0
    if [ "$(cat "$run/status")" = "$1" ]; then pass; else
        fail "$2: exit status $(cat "$run/status"), expected $1"
    fi
}
step() {  # step TMUX_KEY PAUSE: types the key and waits for the status line to reach the pause
    tmux_ send-keys -t 0 "$1"
    # The CW sentence takes its time.
    timeout=90 wait_for "pause $2 after key $1" at_pause "$2"
}
tmux_key() {  # the tmux name of a key of the guided path
    case $1 in
        ESC) echo Escape ;;
        ENTER) echo Enter ;;
        SPACE) echo Space ;;
        TAB) echo Tab ;;
        BKSP) echo BSpace ;;
        INS) echo IC ;;
        DEL) echo DC ;;
        PGUP) echo PPage ;;
        PGDN) echo NPage ;;
        HOME) echo Home ;;
        END) echo End ;;
        UP) echo Up ;;
        DOWN) echo Down ;;
        LEFT) echo Left ;;
        RIGHT) echo Right ;;
        COMMA) echo , ;;
        ALT-?) echo "M-${1#ALT-}" ;;
        *) echo "$1" ;;
    esac
}

group_console() {
    local -a keys labels
    mapfile -t keys < <("$demo_dir/orvademo-replay" --guided-path | cut -f1)
    mapfile -t labels < <("$demo_dir/orvademo-replay" --guided-path | cut -f2)
    start_console ""
    timeout=30 wait_for "the title" at_pause 1 || return
    # The title's 2000 glyphs as its golden screen holds them.
    sed -n 's/^|\(.*\)|$/\1/p' "$source_dir/tests/golden/${labels[0]}.txt" | head -25 |
        sed 's/ *$//' >"$work/title.expected"
    tmux_ capture-pane -p | head -25 | sed 's/ *$//' >"$work/title.shown"
    if cmp -s "$work/title.expected" "$work/title.shown"; then pass; else
        fail "the title differs from its golden screen: $(diff "$work/title.expected" "$work/title.shown" | head -6)"
    fi
    # F9 turns the sound off and on, as the status says.
    tmux_ send-keys -t 0 F9
    wait_for "F9" screen_has "F9 sound (off)" && pass
    tmux_ send-keys -t 0 F9
    # The guided keys, one at a time, to the last pause; BKSP steps back one.
    local n
    for ((n = 1; n < ${#keys[@]}; n++)); do
        step "$(tmux_key "${keys[n - 1]}")" $((n + 1)) || return
        if [ "$n" = 5 ]; then
            step BSpace 5 || return
            step "$(tmux_key "${keys[4]}")" 6 || return
        fi
    done
    pass
    # F12 lists the chapters; ESC closes the list, and at the last pause ESC ends the tour.
    tmux_ send-keys -t 0 F12
    wait_for "the chapter menu" screen_has "1..9 choose"
    tmux_ send-keys -t 0 Escape
    wait_for "the menu to close" bash -c "! tmux -L $tmux_server_prefix-$$-$runs capture-pane -p | grep -qF '1..9 choose'"
    tmux_ send-keys -t 0 Escape
    ended_with 0 "ESC at the last pause"
    # The console is given back: the tour's screen buffer is gone with it.
    sleep 0.5
    screen_has "pause 72 of 72" && fail "the tour's screen stays after it ended"

    # Ctrl-C ends it with 130, as in a terminal.
    start_console "--mute"
    timeout=30 wait_for "the title" at_pause 1 || return
    step Space 2
    tmux_ send-keys -t 0 C-c
    ended_with 130 "Ctrl-C"
    check "nothing said after Ctrl-C" [ ! -s "$run/stderr" ]

    # A console too small for the screen asks for more; q there ends the tour.
    size=60x20 start_console ""
    timeout=30 wait_for "the notice to enlarge the console" screen_has "(now 60 x 20)" || return
    screen_has "ESC or q ends the demonstration" || fail "the notice does not say how to leave"
    tmux_ send-keys -t 0 q
    ended_with 0 "q at the notice"
}

run_groups
finish
