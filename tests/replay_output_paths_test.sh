#!/usr/bin/env bash
# The replay's outputs as the system will find them, checked before anything is made: two that
# would land on one file, or one inside another, are a bad command line (status 2, one line
# naming both) that leaves nothing behind; outputs that only look alike still run; and every
# output that cannot be made says why.
# Usage: bash replay_output_paths_test.sh DEMO_DIR SOURCE_DIR SCRATCH_DIR
set -u
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
replay="$demo_dir/orvademo-replay"
make_scratch output-paths
keys=a,b,ESC  # three key screens: 0001.bsv to 0003.bsv

# A fresh folder for a case, as `here`; run_case runs the replay there with the case's options
# (words separated by blanks, the paths relative to the folder) and sets status.
new_case() { here=$(mktemp -d "$work/case.XXXXXX"); }
run_case() {  # run_case WORDS
    read -ra words <<<"$1"
    (cd "$here" && exec "$replay" --keys "$keys" --dir "$demo_dir" "${words[@]}") \
        </dev/null >"$work/stdout" 2>"$work/err"
    status=$?
}
# Whether all of a condition of several tests holds, for check.
holds() { eval "$1"; }

# Each case: the options, the two options the refusal names, and what is in the folder before
# (a made folder or a linked one). --video wants a name ending in .mp4 or .webm.
collisions=(
    # Two recordings on one file, however the path is spelt.
    "--out o --wav x.mp4 --video x.mp4|--wav|--video|"
    "--out o --wav x --cast x|--wav|--cast|"
    "--out o --wav x --captions x|--wav|--captions|"
    "--out o --video x.mp4 --cast ./x.mp4|--video|--cast|"
    "--out o --video x.webm --captions d/../x.webm|--video|--captions|d"
    "--out o --cast o/x --captions l/x|--cast|--captions|l"
    "--out o --captions x --wav HERE/d/../x|--captions|--wav|d"
    # A recording on the run folder itself, which does not exist yet or does.
    "--out o --wav o|--wav|--out|"
    "--out ./o.mp4/ --video o.mp4|--video|--out|"
    "--out o --cast ./o|--cast|--out|o"
    "--out o/ --captions o|--captions|--out|"
    # A recording on a file the run writes into its folder.
    "--out o --wav o/tones.tsv|--wav|--out|o"
    "--out o --cast o/final.bsv|--cast|--out|"
    "--out o --captions o/commands.txt|--captions|--out|o"
    "--out o --wav o/0001.bsv|--wav|--out|o"
    "--out o --cast o/0003.bsv|--cast|--out|o"
    "--out l --captions o/tones.tsv|--captions|--out|l"
    # One output inside another: the run folder in a recording, a recording in a recording or
    # in a file of the run folder.
    "--out x/o --wav x|--wav|--out|"
    "--out o --wav x --cast x/y|--wav|--cast|"
    "--out o --captions o/final.bsv/x|--captions|--out|o"
)
for case in "${collisions[@]}"; do
    IFS='|' read -r options first second before <<<"$case"
    new_case
    options=${options//HERE/$here}
    case $before in
        d | o) mkdir "$here/$before" ;;
        l) mkdir "$here/o" && ln -s o "$here/l" ;;
    esac
    ls_before=$(cd "$here" && find . | sort)
    run_case "$options"
    err=$(cat "$work/err")
    check "$options: status 2 ($status)" [ "$status" = 2 ]
    check "$options: one line naming $first and $second ($err)" \
        holds '[ "$(wc -l <"$work/err")" = 1 ] && [[ $err == *"$first "* && $err == *"$second "* ]]'
    check "$options: nothing made" [ "$(cd "$here" && find . | sort)" = "$ls_before" ]
done
# The same path spelt through "..", from a folder of the case: the refusal holds from anywhere.
new_case
mkdir "$here/sub"
(cd "$here/sub" && exec "$replay" --keys "$keys" --dir "$demo_dir" --out ../o \
    --wav "$here/o/tones.tsv") </dev/null >/dev/null 2>"$work/err"
status=$?
check "an absolute path on a relative run folder's file is refused" \
    holds '[ "$status" = 2 ] && [ ! -e "$here/o" ]'

# Outputs that only look alike run as asked: a recording in the run folder under a name of its
# own, or named as a key screen the run does not reach; the same name in two folders.
new_case
mkdir "$here/o"
run_case "--out o --wav o/run.wav --cast o/0004.bsv --captions o/tones.vtt"
check "recordings in the run folder, apart from its files: status 0 ($status)" [ "$status" = 0 ]
check "the run folder holds its files and the recordings" \
    [ "$(cd "$here/o" && ls | tr '\n' ' ')" = "0001.bsv 0002.bsv 0003.bsv 0004.bsv commands.txt final.bsv run.wav tones.tsv tones.vtt " ]
check "the recording named as a key screen is the cast" \
    [ "$(head -c 12 "$here/o/0004.bsv")" = '{"version": ' ]
new_case
mkdir "$here/a" "$here/b"
run_case "--out o --wav tones.tsv --cast a/x --captions b/x"
check "the same names in other folders run" holds '[ "$status" = 0 ] && [ -s "$here/tones.tsv" ] &&
    [ -s "$here/a/x" ] && [ -s "$here/b/x" ] && [ -e "$here/o/tones.tsv" ]'

# Every output that cannot be made says why, on one line, and nothing is left.
echo text >"$work/file"
for case in "--out $work/file/o|2|: Not a directory" "--out /proc/orva-test|2|: No such file or directory" \
    "--out $work/o --wav $work/missing/x.wav|1|: No such file or directory" \
    "--out $work/o --cast $work/file/x|1|: Not a directory" \
    "--out $work/o --wav /proc/x.wav|1|: "; do
    IFS='|' read -r options expected reason <<<"$case"
    read -ra words <<<"$options"
    "$replay" --keys "$keys" --dir "$demo_dir" "${words[@]}" </dev/null >/dev/null 2>"$work/err"
    status=$?
    err=$(cat "$work/err")
    check "$options: status $expected ($status)" [ "$status" = "$expected" ]
    check "$options says why: $err" \
        holds '[ "$(wc -l <"$work/err")" = 1 ] && [[ $err == *"$reason"* && $err != *": " ]]'
    check "$options leaves nothing" [ ! -e "$work/o" ]
done
"$demo_dir/orvademo-wwv" --dir "$demo_dir" "$work/file/o" "M,ESC" </dev/null >/dev/null 2>"$work/err"
check "orvademo-wwv says why its folder cannot be made ($(cat "$work/err"))" \
    grep -qx "orvademo-wwv: cannot create $work/file/o: Not a directory" "$work/err"

finish
