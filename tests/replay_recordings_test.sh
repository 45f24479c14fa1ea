#!/usr/bin/env bash
# Runs orvademo-replay with its recordings as a user would: the files it writes, the outputs it
# leaves as they were, the pause it takes, and bad paths refused without a trace.
# Usage: bash replay_recordings_test.sh DEMO_DIR SOURCE_DIR SCRATCH_DIR
set -u
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
replay="$demo_dir/orvademo-replay"
make_scratch recordings

starts_with() {  # starts_with FILE OFFSET HEX
    [ "$(od -An -tx1 -j "$2" -N $((${#3} / 2)) "$1" | tr -d ' \n')" = "$3" ]
}

guided_keys=$("$replay" --guided-path | cut -f1 | paste -sd,)
opening=$(echo "$guided_keys" | cut -d, -f1-7)
check "the guided path's keys are read" [ -n "$opening" ]

# Every recording at once, beside the usual outputs, which stay as they are without them.
run_replay "$work/plain" "$guided_keys"
run_replay "$work/recorded" "$guided_keys" --wav "$work/tour.wav" --video "$work/tour.mp4" \
    --cast "$work/tour.cast"
check "a recorded run ends as the plain one" [ "$status" = 0 ]
check "nothing on stderr or stdout" [ ! -s "$work/err" ] && [ ! -s "$work/stdout" ]
check "recordings leave the outputs as they were" diff -r "$work/plain" "$work/recorded"
check "the WAV is a RIFF WAVE file" starts_with "$work/tour.wav" 8 57415645
check "the .mp4 is an MPEG-4 file" starts_with "$work/tour.mp4" 4 66747970
check "the cast opens with its header" [ "$(head -c 41 "$work/tour.cast")" = '{"version": 2, "width": 80, "height": 25,' ]
run_replay "$work/webm" "$opening" --video "$work/opening.WebM" --scale 2
check "a .webm in any letter case is a Matroska file" starts_with "$work/opening.WebM" 0 1a45dfa3
check "no temporary file is left beside the recordings" [ -z "$(find "$work" -maxdepth 1 -name '.*part')" ]

# An existing regular file is replaced.
echo old >"$work/again.wav"
run_replay "$work/again" "$opening" --wav "$work/again.wav"
check "an old file is replaced" starts_with "$work/again.wav" 0 52494646

# The pause before each key: the default is 0.5 s; a longer one moves every tone by whole pauses.
run_replay "$work/half" "$guided_keys" --pause 0.5
check "--pause 0.5 is the default" diff -r "$work/plain" "$work/half"
run_replay "$work/slow" "$guided_keys" --pause 1.5
check "the slower run ends by itself" [ "$status" = 0 ]
check "the first screen is the same" cmp -s "$work/plain/0001.bsv" "$work/slow/0001.bsv"
first_tone() { head -1 "$1/tones.tsv" | cut -f1; }
moved=$(awk -v a="$(first_tone "$work/plain")" -v b="$(first_tone "$work/slow")" 'BEGIN { print (b - a) / 1000 }')
check "the first tone comes a whole number of seconds later ($moved)" \
    awk -v m="$moved" 'BEGIN { exit !(m >= 1 && m == int(m)) }'

# Bad paths: one line on stderr, status 1, nothing made, neither the file nor the outputs.
mkdir "$work/folder" "$work/bad"
echo text >"$work/file"
ln -s "$work/elsewhere.wav" "$work/bad/link.wav"
for option in --wav --video --cast; do
    extension=wav
    [ "$option" = --video ] && extension=mp4
    [ "$option" = --cast ] && extension=cast
    for target in "$work/missing/x.$extension" "$work/file/x.$extension" "$work/folder" \
                  "$work/bad/link.wav" "/proc/orva-test.$extension"; do
        [ "$option" != --wav ] && [ "$target" = "$work/bad/link.wav" ] && continue
        [ "$option" = --video ] && [ "$target" = "$work/folder" ] && target="$work/folder.mp4" && mkdir -p "$target"
        before=$(ls -A "$work/bad" "$work/folder")
        run_replay "$work/out-bad" "$opening" "$option" "$target"
        check "$option $target gives 1" [ "$status" = 1 ]
        check "$option $target says why on one line" [ "$(wc -l <"$work/err")" = 1 ]
        check "$option $target leaves nothing" [ "$before" = "$(ls -A "$work/bad" "$work/folder")" ] &&
            [ ! -e "$work/out-bad" ] && [ ! -e "$work/elsewhere.wav" ] && [ ! -e "$work/missing" ]
    done
done
run_replay "$work/out-bad" "$opening" --video "$work/tour.avi"
check "a video of another kind is a bad command line" [ "$status" = 2 ] && [ ! -e "$work/out-bad" ]

finish
