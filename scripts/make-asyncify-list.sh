#!/usr/bin/env bash
# Makes src/platform/web/page/asyncify_functions.txt, the only functions the page program's
# Asyncify pass rewrites: those that can be on the stack while a wait suspends the program. It
# joins what three sources name:
# - the wait routes that scripts/asyncify-wait-routes.py finds in the program;
# - the functions on the stack at the waits of a page of the probe's own, built with function
#   names and with Asyncify's own analysis (so that every wait works whatever the list says), as
#   it replays key scripts that reach every pause of the tour (the whole tour at two clocks, ESC,
#   three stray keys and a key typed ahead at each pause) and as the guided player is driven
#   through every way it waits (tests/web/player_walk.mjs);
# - the names kept by hand in src/platform/web/page/asyncify_kept.txt.
# A list that would lose a function of the one checked in is refused unless --allow-removals is
# given (for a function renamed, or one that can no longer wait). Run it again after changing what
# can wait; tests/asyncify_list_test.sh fails while the list lacks a function on a wait route.
# usage: make-asyncify-list.sh [--allow-removals]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
allow_removals=0
case "${1:-}" in
    "") ;;
    --allow-removals) allow_removals=1 ;;
    *) echo "usage: make-asyncify-list.sh [--allow-removals]" >&2; exit 2 ;;
esac
say() { echo "make-asyncify-list: $*" >&2; }
lines() { sed 's/^/  /' <<<"$1" >&2; }  # lines TEXT: the text's lines, indented
export NODE_PATH=/usr/share/nodejs LC_ALL=C
page="$root/src/platform/web/page"
list="$page/asyncify_functions.txt"
probe="$root/build/web-probe"
tools="$root/build/web-tools"

say "building the probe's page (log: $probe/web-build.log) ..."
ORVA_WEB_FUNCTION_NAMES=1 ORVA_WEB_ASYNCIFY_LIST='' ORVA_WEB_OUT="$probe/site" \
    ORVA_WEB_WASM_BUILD="$probe/wasm" "$root/scripts/build-web.sh" >/dev/null
program="$probe/wasm/page/orvademo"
"$root/scripts/install-web-test-deps.sh" "$probe/web-test"

# The guided path's keys, one for each pause, as the replay of the native tools lists them.
mapfile -t keys < <("$tools/demo/orvademo-replay" --guided-path | cut -f1)
[ ${#keys[@]} -gt 0 ] || { say "the replay listed no guided path; the list is unchanged"; exit 1; }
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

say "replaying ${#keys[@]} pauses' key scripts and walking the player in the probe's page ..."
seen="$probe/seen-at-waits.txt"
if ! node "$probe/web-test/collect_wait_stacks.mjs" "$probe/site" "$scripts" >"$seen"; then
    say "the probe failed (see above); the list is unchanged"
    exit 1
fi
# Both ways the page runs the program must have been seen waiting, by name.
for entry in orva_run_tour orva_player_session; do
    grep -qx "$entry" "$seen" || {
        say "the probe saw no $entry at a wait (are the names in its program?); the list is unchanged"
        exit 1
    }
done

routes="$probe/wait-routes.txt"
if ! python3 "$root/scripts/asyncify-wait-routes.py" "$program.wasm" "$program.js" >"$routes"; then
    say "the analysis of the wait routes failed (see above); the list is unchanged"
    exit 1
fi
kept="$probe/kept.txt"
sed -e '/^#/d' -e '/^$/d' "$page/asyncify_kept.txt" >"$kept"

new="$probe/asyncify_functions.txt"
sort -u "$routes" "$seen" "$kept" >"$new"
# Seen on the stack where the page notes a wait, yet on no route: a function that notes a wait
# and does not wait (the replay's sleep on its own clock), or a route the analysis misses.
unrouted=$(comm -23 <(sort -u "$seen") <(sort -u "$routes"))
if [ -n "$unrouted" ]; then
    say "seen at a wait by the probe but on no wait route (kept):"
    lines "$unrouted"
fi

old=$(sort -u "$list")
lost=$(comm -23 <(echo "$old") "$new")
if [ -n "$lost" ] && [ "$allow_removals" = 0 ]; then
    say "the new list would lose these functions of $list:"
    lines "$lost"
    say "if they were renamed or can no longer wait, run it again with --allow-removals; the list is unchanged"
    exit 1
fi
added=$(comm -13 <(echo "$old") "$new")
if [ -n "$added" ]; then say "added:"; lines "$added"; fi
if [ -n "$lost" ]; then say "removed:"; lines "$lost"; fi
cp "$new" "$list"
say "$(wc -l <"$list") functions in $list ($(wc -l <"$routes") on wait routes, $(wc -l <"$seen") seen at waits, $(wc -l <"$kept") kept by hand)"
