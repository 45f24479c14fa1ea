# Checks that every #include of src/ and apps/ points down the layers, printing each one that does
# not: apps -> viewer -> tour -> windows, alerts, propagation -> console; apps -> platform ->
# console, and the viewer may use the headless platform to fast-forward the tour. The programs'
# shared parts sit between apps and those: front_ends (the viewer on each platform), recording
# (on the headless platform, the sound and the renderer), render, command_line, data_folders.
# Inside platform each front end and each service is a layer of its own folder: web -> headless,
# terminal -> sound and printing, host_device (what the window and Windows' console share) ->
# sound and printing, windows_console -> host_device and sound, window -> host_device and sound
# (never a text console), and the files
# beside those folders are shared by all of them. Tests, bench and fuzz may include anything. A made-up tree first shows that the check finds what it must.
# Usage: bash layering_test.sh DEMO_DIR SOURCE_DIR SCRATCH_DIR
set -u
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
source_root=$source_dir
make_scratch layering
scratch=$work

# What a layer may include: itself and the layers below it.
declare -A may_include=(
    [console]="console"
    [windows]="windows console"
    [alerts]="alerts console"
    [propagation]="propagation console"
    [tour]="tour windows alerts propagation console"
    [platform]="platform console"
    [platform/headless]="platform/headless platform console"
    [platform/sound]="platform/sound platform console"
    [platform/printing]="platform/printing platform console"
    [platform/terminal]="platform/terminal platform/sound platform/printing platform console"
    [platform/host_device]="platform/host_device platform/sound platform/printing platform console"
    [platform/windows_console]="platform/windows_console platform/host_device platform/sound
        platform/printing platform console"
    [platform/window]="platform/window platform/host_device platform/sound platform/printing
        platform console"
    [platform/web]="platform/web platform/headless platform console"
    [viewer]="viewer tour windows alerts propagation platform/headless platform console"
    [render]="render platform/terminal platform console"
    [command_line]="command_line console"
    [data_folders]="data_folders tour windows alerts propagation console"
    [recording]="recording render command_line tour windows alerts propagation platform/headless
        platform/sound platform/terminal platform console"
    [front_ends]="front_ends viewer tour windows alerts propagation platform/headless platform/sound
        platform/printing platform/terminal platform/window platform/web platform console"
    [apps]="apps front_ends recording render command_line data_folders viewer tour windows alerts
        propagation platform platform/headless platform/sound platform/printing platform/terminal
        platform/host_device platform/windows_console platform/window platform/web console"
)
project_folders=" console windows alerts propagation tour platform viewer render command_line"
project_folders+=" data_folders recording front_ends apps tests bench fuzz "

# The layer of a path below src/ or of an include: its first folder, or its first two inside
# platform ("platform/terminal/x.hpp" is of platform/terminal, "platform/x.hpp" of platform).
layer_of_path() {
    local first=${1%%/*} rest=${1#*/}
    if [[ $first == platform && $rest == */* ]]; then echo "platform/${rest%%/*}"; else
        echo "$first"
    fi
}

# The layer of a file of the tree ("" for files the rules leave free).
layer_of_file() {
    case $1 in
        src/*/*) layer_of_path "${1#src/}" ;;
        apps/*) echo apps ;;
        *) echo "" ;;
    esac
}

# Prints each include of ROOT's src/ and apps/ that points up or sideways; fails if there is one.
check_tree() {
    local root=$1 found=0 file line number text target layer target_layer allowed
    while IFS= read -r file; do
        layer=$(layer_of_file "$file")
        [[ -n $layer ]] || continue
        while IFS= read -r line; do
            number=${line%%:*}
            text=${line#*:}
            target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]+)[">].*/\1/' \
                <<<"$text")
            if [[ $target == */* ]]; then
                [[ $project_folders == *" ${target%%/*} "* ]] || continue  # a library's header
                target_layer=$(layer_of_path "$target")
            elif [[ $text =~ include[[:space:]]*\" && -e $root/$(dirname "$file")/$target ]]; then
                target_layer=$layer  # a header beside the file
            else
                continue
            fi
            allowed=$(echo ${may_include[$layer]:-})  # on one line
            if [[ " $allowed " != *" $target_layer "* ]]; then
                echo "$file:$number: $layer includes \"$target\" ($layer may include only:" \
                    "${allowed:-nothing})"
                found=1
            fi
        done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+[">]' \
            "$root/$file")
    done < <(cd "$root" && find src apps -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \
        2>/dev/null | sort)
    return $found
}

# A made-up tree: each file with "bad" in its name holds one include the check must report, on
# line 2; the others must pass.
fixture="$scratch/tree"
write() { mkdir -p "$fixture/$(dirname "$1")" && printf '// fixture\n%s\n' "$2" >"$fixture/$1"; }
write src/console/bad_up.hpp '#include "platform/headless/headless_platform.hpp"'
write src/windows/bad_tour.cpp '#include "tour/framed_window.hpp"'
write src/alerts/bad_sideways.cpp '#include "windows/notepad.hpp"'
write src/propagation/bad_spaced.cpp '  #  include   "alerts/morse.hpp"'
write src/platform/bad_tour.cpp '#include "tour/tour.hpp"'
write src/tour/bad_platform.cpp '#include "platform/headless/headless_platform.hpp"'
write src/tour/bad_tests.cpp '#include "tests/tour_fixture.hpp"'
write src/tour/bad_angle.cpp '#include <render/image_source.hpp>'
write src/render/bad_recording.cpp '#include "recording/recordings.hpp"'
write src/recording/bad_front_end.cpp '#include "front_ends/device_front_end.hpp"'
write src/recording/bad_viewer.cpp '#include "viewer/viewer.hpp"'
write src/front_ends/bad_recording.cpp '#include "recording/recordings.hpp"'
write src/command_line/bad_tour.cpp '#include "tour/tour.hpp"'
write src/data_folders/bad_viewer.cpp '#include "viewer/viewer.hpp"'
write src/viewer/bad_front_end.cpp '#include "front_ends/web_front_end.hpp"'
write src/console/bad_render.cpp '#include "render/png_render.hpp"'
write apps/bad_tests.cpp '#include "tests/whole_tour.hpp"'
write src/tour/bad_viewer.cpp '#include "viewer/viewer.hpp"'
write src/platform/bad_viewer.cpp '#include "viewer/front_end.hpp"'
write src/viewer/good_down.cpp '#include "tour/tour.hpp"'
write src/tour/good_down.cpp '#include "windows/notepad.hpp"'
write src/tour/good_beside.cpp '#include "good_beside.hpp"'
write src/tour/good_beside.hpp '#include <vector>'
write src/platform/good_library.cpp '#include <SDL2/SDL.h>'
write src/console/good_commented.cpp '// #include "tour/tour.hpp"'
write apps/good_everything.cpp '#include "tour/tour.hpp"'
write apps/tool/good_local.cpp '#include "good_local.hpp"'
write apps/tool/good_local.hpp '#include "platform/terminal/terminal_platform.hpp"'
write src/platform/bad_shared_up.hpp '#include "platform/terminal/terminal_keys.hpp"'
write src/platform/terminal/bad_tour.cpp '#include "tour/tour.hpp"'
write src/platform/terminal/bad_headless.cpp '#include "platform/headless/headless_platform.hpp"'
write src/platform/terminal/bad_web.cpp '#include "platform/web/web_page_bridge.hpp"'
write src/platform/sound/bad_terminal.cpp '#include "platform/terminal/terminal_platform.hpp"'
write src/platform/sound/bad_web.cpp '#include "platform/web/web_page_bridge.hpp"'
write src/platform/sound/bad_headless.cpp '#include "platform/headless/headless_platform.hpp"'
write src/platform/headless/bad_web.cpp '#include "platform/web/web_replay_platform.hpp"'
write src/platform/headless/bad_terminal.cpp '#include "platform/terminal/terminal_type.hpp"'
write src/platform/headless/bad_sound.cpp '#include "platform/sound/tone_synth.hpp"'
write src/platform/web/bad_terminal.cpp '#include "platform/terminal/terminal_keys.hpp"'
write src/platform/web/bad_sound.cpp '#include "platform/sound/sdl_audio.hpp"'
write src/platform/terminal/bad_window.cpp '#include "platform/window/window_platform.hpp"'
write src/platform/terminal/bad_windows_console.cpp '#include "platform/windows_console/windows_console_keys.hpp"'
write src/platform/windows_console/bad_terminal.cpp '#include "platform/terminal/terminal_keys.hpp"'
write src/platform/windows_console/bad_window.cpp '#include "platform/window/full_screen.hpp"'
write src/platform/windows_console/bad_headless.cpp '#include "platform/headless/headless_platform.hpp"'
write src/platform/windows_console/good_sound.cpp '#include "platform/sound/sdl_audio.hpp"'
write src/platform/windows_console/good_printing.cpp '#include "platform/printing/print_spooler.hpp"'
write src/platform/window/bad_windows_console.cpp '#include "platform/windows_console/windows_console_platform.hpp"'
write apps/good_windows_console.cpp '#include "platform/windows_console/windows_console_platform.hpp"'
write src/viewer/bad_terminal.cpp '#include "platform/terminal/terminal_platform.hpp"'
write src/platform/new_front/bad_undeclared.cpp '#include "console/platform.hpp"'
write src/platform/good_shared.hpp '#include "console/platform.hpp"'
write src/platform/terminal/good_sound.cpp '#include "platform/sound/sdl_audio.hpp"'
write src/platform/terminal/good_shared.cpp '#include "platform/host_clock.hpp"'
write src/platform/sound/good_shared.cpp '#include "platform/host_clock.hpp"'
write src/platform/headless/good_console.cpp '#include "console/keys.hpp"'
write src/platform/web/good_headless.cpp '#include "platform/headless/headless_platform.hpp"'
write src/platform/window/bad_terminal.cpp '#include "platform/terminal/signal_channel.hpp"'
write src/platform/window/good_printing.cpp '#include "platform/printing/print_spooler.hpp"'
write src/platform/window/good_host_device.hpp '#include "platform/host_device/host_device_platform.hpp"'
write src/platform/windows_console/good_host_device.hpp '#include "platform/host_device/host_device_platform.hpp"'
write src/platform/host_device/good_sound.cpp '#include "platform/sound/sdl_audio.hpp"'
write src/platform/host_device/good_printing.cpp '#include "platform/printing/print_spooler.hpp"'
write src/platform/host_device/good_shared.hpp '#include "platform/device_platform.hpp"'
write src/platform/host_device/bad_window.cpp '#include "platform/window/window_platform.hpp"'
write src/platform/host_device/bad_windows_console.cpp '#include "platform/windows_console/windows_console_platform.hpp"'
write src/platform/host_device/bad_terminal.cpp '#include "platform/terminal/terminal_keys.hpp"'
write src/platform/host_device/bad_headless.cpp '#include "platform/headless/headless_platform.hpp"'
write src/platform/terminal/bad_host_device.cpp '#include "platform/host_device/host_device_platform.hpp"'
write src/platform/sound/bad_host_device.cpp '#include "platform/host_device/host_device_platform.hpp"'
write src/platform/web/bad_host_device.cpp '#include "platform/host_device/host_device_platform.hpp"'
write src/viewer/bad_host_device.cpp '#include "platform/host_device/host_device_platform.hpp"'
write src/platform/window/good_device.hpp '#include "platform/device_platform.hpp"'
write src/platform/terminal/good_printing.cpp '#include "platform/printing/print_spooler.hpp"'
write src/platform/printing/bad_terminal.cpp '#include "platform/terminal/signal_channel.hpp"'
write src/platform/printing/bad_window.cpp '#include "platform/window/window_platform.hpp"'
write src/platform/printing/good_shared.cpp '#include "platform/host_clock.hpp"'
write src/platform/headless/bad_printing.cpp '#include "platform/printing/print_spooler.hpp"'
write src/front_ends/good_device.hpp '#include "platform/device_platform.hpp"'
write src/viewer/good_headless.cpp '#include "platform/headless/headless_platform.hpp"'
write src/platform/web/good_beside.cpp '#include "good_beside.hpp"'
write src/platform/web/good_beside.hpp '#include "console/platform.hpp"'
write apps/good_front_end.cpp '#include "platform/web/web_live_platform.hpp"'
write apps/good_recording.cpp '#include "recording/recordings.hpp"'
write src/front_ends/good_viewer.cpp '#include "viewer/front_end.hpp"'
write src/front_ends/good_window.cpp '#include "platform/window/window_platform.hpp"'
write src/recording/good_render.cpp '#include "render/png_render.hpp"'
write src/recording/good_tour.cpp '#include "tour/key_wait.hpp"'
write src/render/good_console.cpp '#include "console/cp437.hpp"'
write tests/good_test.cpp '#include "tour/tour.hpp"'
write bench/good_bench.cpp '#include "apps/tool/good_local.hpp"'

report=$(check_tree "$fixture")
status=$?
if [[ $status -ne 0 ]]; then pass; else fail "a tree with upward includes passed"; fi
while IFS= read -r file; do
    if [[ $file == *bad* ]]; then
        if grep -q "^$file:2: " <<<"$report"; then pass; else fail "not reported: $file"; fi
    elif grep -q "^$file:" <<<"$report"; then
        fail "reported though allowed: $(grep "^$file:" <<<"$report")"
    else
        pass
    fi
done < <(cd "$fixture" && find . -type f | sed 's|^\./||' | sort)

# The project's own tree.
if report=$(check_tree "$source_root"); then pass; else
    fail "includes that point up a layer:"
    echo "$report"
fi

finish
