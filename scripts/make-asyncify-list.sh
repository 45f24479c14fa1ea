#!/usr/bin/env bash
# Makes src/platform/web/page/asyncify_functions.txt, the only functions the page program's
# Asyncify pass rewrites: every function found on the stack at a wait while a page built with
# function names replays key scripts that reach every pause of the tour (the whole tour at two
# clocks, ESC, three stray keys and a key typed ahead at each pause) and drives the guided player
# through every way it waits (tests/web/player_walk.mjs), and the live page's own waiting calls
# and the viewer's calls that wait only when input comes at an unusual moment, which neither
# reaches. Run it again after changing what can wait.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export NODE_PATH=/usr/share/nodejs
"$root/scripts/build-web.sh" >/dev/null
probe="$root/build/web-probe"
emcmake cmake -S "$root" -B "$probe" -DCMAKE_BUILD_TYPE=MinSizeRel -DORVA_WEB_FUNCTION_NAMES=ON \
    -DORVA_ASYNCIFY_LIST= >/dev/null
cmake --build "$probe" --parallel "$(nproc)" --target orvademo-web >/dev/null
rm -rf "$probe/site"
mkdir -p "$probe/site"
cp "$root"/build/web/* "$probe/site/"
cp "$probe"/page/orvademo.* "$probe/site/"
"$root/scripts/install-web-test-deps.sh"

# The guided path's keys, one for each pause, as the replay of the native tools build lists them.
tools="$root/build/web-tools"
cmake --build "$tools" --parallel "$(nproc)" --target orvademo-replay >/dev/null
mapfile -t keys < <("$tools/demo/orvademo-replay" --guided-path | cut -f1)
scripts="$probe/key-scripts.txt"
whole=$(IFS=,; echo "${keys[*]}")
{
    echo "1991-10-01T14:30:00 $whole"
    echo "1991-10-01T23:59:50 $whole"
    for ((i = 0; i < ${#keys[@]}; i++)); do
        before=$(IFS=,; echo "${keys[*]:0:i}")
        echo "1991-10-01T14:30:00 ${before:+$before,}ESC"
        echo "1991-10-01T14:30:00 ${before:+$before,}x,x,x"
        echo "1991-10-01T14:30:00 ${before:+$before,}ahead:${keys[i]},${keys[i + 1]:-ESC}"
    done
} >"$scripts"
list="$root/src/platform/web/page/asyncify_functions.txt"
{
    node "$root/build/web-test/collect_wait_stacks.mjs" "$probe/site" "$scripts"
    printf '%s\n' 'orva::WebLivePlatform::wait_for_key()' \
        'orva::WebLivePlatform::sleep_until(long long)' \
        'orva::web_page::wait(double, bool)' 'orva::web_page::wait_for_more_keys()' \
        'orva::Viewer::Session::read_key()' 'orva::Console::poll_key()' \
        'orva::Viewer::Session::run_command(std::__2::basic_string<char, std::__2::char_traits<char>, std::__2::allocator<char> > const&)'
} | sort -u >"$list"
echo "make-asyncify-list: $(wc -l <"$list") functions in $list"
