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
check "nothing on stderr" [ ! -s "$work/err" ]
check "nothing on stdout" [ ! -s "$work/stdout" ]
check "recordings leave the outputs as they were" diff -r "$work/plain" "$work/recorded"
check "the WAV is a RIFF WAVE file" starts_with "$work/tour.wav" 8 57415645
check "the .mp4 is an MPEG-4 file" starts_with "$work/tour.mp4" 4 66747970
check "the cast opens with its header" [ "$(head -c 41 "$work/tour.cast")" = '{"version": 2, "width": 80, "height": 25,' ]
run_replay "$work/webm" "$opening" --video "$work/opening.WebM" --scale 2
check "a .webm in any letter case is a Matroska file" starts_with "$work/opening.WebM" 0 1a45dfa3
# The PC monitor's 4:3, as ffprobe reads it: an MP4's frames stay as they were, marked 5:6; a
# WebM's (whose display size is whole pixels) are stretched to 480 rows; without --aspect, or with
# exact, the pixels stay square.
video_shape() {
    ffprobe -v error -select_streams v -of csv=p=0 \
        -show_entries stream=width,height,sample_aspect_ratio,display_aspect_ratio "$1"
}
frame_sums() { ffmpeg -v error -i "$1" -map 0:v -f framemd5 - | grep -v '^#'; }
# Each stream's kind and length as players read them: an MP4 gives each track's, a WebM a tag.
stream_lengths() {
    ffprobe -v error -show_entries stream=codec_type,duration:stream_tags=DURATION -of csv=p=0 "$1" |
        awk -F, '{ length_s = $2
                   if (length_s == "N/A") { split($3, t, ":"); length_s = t[1] * 3600 + t[2] * 60 + t[3] }
                   print $1, length_s }'
}
# The video's and the sound's lengths differ by less than a frame.
video_lasts_as_sound() {
    stream_lengths "$1" | awk '$1 == "video" { v = $2 } $1 == "audio" { a = $2 }
        END { d = v - a; exit !(v > 0 && d < 1 / 30 && d > -1 / 30) }'
}
# Mean difference per channel of two pictures of one size, as raw RGB.
picture_difference() {
    for picture in "$1" "$2"; do
        ffmpeg -v error -y -i "$picture" -f rawvideo -pix_fmt rgb24 "$picture.rgb" || return 1
    done
    python3 -c 'import sys
a, b = (open(name, "rb").read() for name in sys.argv[1:])
print(sum(abs(x - y) for x, y in zip(a, b)) / len(a) if a and len(a) == len(b) else 255)' \
        "$1.rgb" "$2.rgb"
}
run_replay "$work/square" "$opening" --video "$work/square.mp4"
run_replay "$work/exact" "$opening" --video "$work/exact.mp4" --aspect exact
check "an exact video is the square one" cmp -s "$work/square.mp4" "$work/exact.mp4"
for case in "square.mp4||640,400,N/A,N/A" "opening.WebM||1280,800,1:1,8:5" \
    "monitor.mp4|--aspect 4:3|640,400,5:6,4:3" "monitor2.mp4|--aspect 4:3 --scale 2|1280,800,5:6,4:3" \
    "monitor.webm|--aspect 4:3|640,480,1:1,4:3" "monitor2.webm|--aspect 4:3 --scale 2|1280,960,1:1,4:3"; do
    IFS='|' read -r video options shape <<<"$case"
    if [ -n "$options" ]; then
        read -ra words <<<"$options"
        run_replay "$work/$video.out" "$opening" --video "$work/$video" "${words[@]}"
        check "$video: --aspect leaves the outputs as they were" diff -r "$work/square" "$work/$video.out"
    fi
    check "$video is $shape ($(video_shape "$work/$video"))" [ "$(video_shape "$work/$video")" = "$shape" ]
done
check "the 4:3 MP4's pictures are the square one's" \
    [ "$(frame_sums "$work/square.mp4")" = "$(frame_sums "$work/monitor.mp4")" ]
check "no temporary file is left beside the recordings" [ -z "$(find "$work" -maxdepth 1 -name '.*part')" ]

# Chapters, captions and the end, as ffprobe reads them, against the cast and tones.tsv of the same
# run: nine chapters within one frame of the cast's chapter markers, a captions track whose cues
# start and end on the run's tones within one frame, and a video as long as the cast.
run_replay "$work/marked" "$guided_keys" --video "$work/marked.webm" --cast "$work/marked.cast" \
    --captions "$work/marked.vtt"
run_replay "$work/marked-mp4" "$guided_keys" --video "$work/marked.mp4" --wav "$work/marked.wav"
check "the marked runs end by themselves" [ "$status" = 0 ]
check "recording a video leaves the outputs as they were" diff -r "$work/plain" "$work/marked"
# Chapter titles and start times of the cast's chapter markers (those that are not pause labels).
"$demo_dir/orvademo-replay" --guided-path | cut -f2 >"$work/labels"
python3 - "$work/marked.cast" "$work/labels" >"$work/cast-chapters" <<'PY'
import json, sys
labels = set(open(sys.argv[2]).read().split())
for line in list(open(sys.argv[1]))[1:]:
    time, kind, data = json.loads(line)
    if kind == "m" and data not in labels:
        print(f"{time:.6f}\t{data}")
PY
check "the cast has nine chapter markers" [ "$(wc -l <"$work/cast-chapters")" = 9 ]
for video in marked.webm marked.mp4; do
    ffprobe -v error -show_chapters -of csv=p=0 -show_entries chapter=start_time:chapter_tags=title \
        "$work/$video" | tr ',' '\t' >"$work/$video.chapters"
    check "$video has nine chapters" [ "$(wc -l <"$work/$video.chapters")" = 9 ]
    check "$video's chapters are the cast's, within a frame" \
        awk -F'\t' 'NR == FNR { at[FNR] = $1; title[FNR] = $2; next }
            { d = $1 - at[FNR]; if (d < 0) d = -d; if (d > 1 / 30 || $2 != title[FNR]) bad = 1 }
            END { exit bad || FNR != 9 }' "$work/cast-chapters" "$work/$video.chapters"
    # The captions track's cues: start and length, without the empty samples between them.
    ffprobe -v error -select_streams s -show_entries packet=pts_time,duration_time,size \
        -of csv=p=0 "$work/$video" | awk -F, '$3 > 2 { printf "%s\t%s\n", $1, $1 + $2 }' \
        >"$work/$video.cues"
    check "$video has a captions track with cues" [ "$(wc -l <"$work/$video.cues")" -gt 20 ]
    # Every cue starts on a sounding tone's start and ends on a tone's end (start ms, Hz, ticks;
    # a Morse letter's cue ends as the silence before the next letter does), within a frame, and
    # every sounding tone is under a cue.
    check "$video's cues lie on the run's tones" \
        awk -F'\t' 'NR == FNR { start[FNR] = $1 / 1000; end[FNR] = ($1 + $3 / 18.2 * 1000) / 1000
                               hz[FNR] = $2; n = FNR; next }
            { s = 0; e = 0
              for (i = 1; i <= n; i++) {
                  if (hz[i] && (start[i] - $1)^2 < (1 / 30)^2) s = 1
                  if ((end[i] - $2)^2 < (1 / 30)^2) e = 1 }
              if (!s || !e) bad = 1; cue_start[FNR] = $1; cue_end[FNR] = $2; cues = FNR }
            END { for (i = 1; i <= n; i++) if (hz[i]) { under = 0
                      for (c = 1; c <= cues; c++)
                          if (start[i] >= cue_start[c] - 1 / 30 && end[i] <= cue_end[c] + 1 / 30) under = 1
                      if (!under) bad = 1 }
                  exit bad }' "$work/marked/tones.tsv" "$work/$video.cues"
    check "$video's video lasts as its sound ($(stream_lengths "$work/$video" | tr '\n' ' '))" \
        video_lasts_as_sound "$work/$video"
    check "$video has no stream but the video, the sound and the captions" \
        [ "$(stream_lengths "$work/$video" | cut -d' ' -f1 | tr '\n' ' ')" = "video audio subtitle " ]
    duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$work/$video")
    cast_end=$(tail -1 "$work/marked.cast" | sed 's/^\[\([0-9.]*\),.*/\1/')
    check "$video lasts as the cast ($duration s, $cast_end s)" \
        awk -v a="$duration" -v b="$cast_end" 'BEGIN { d = a - b; exit !(d < 1 / 15 && d > -1 / 15) }'
done
# The same command makes the same bytes, every recording alike: nothing random, no time of day.
for recording in marked.webm marked.cast marked.vtt marked.mp4 marked.wav; do
    cp "$work/$recording" "$work/first-$recording"
done
run_replay "$work/marked" "$guided_keys" --video "$work/marked.webm" --cast "$work/marked.cast" \
    --captions "$work/marked.vtt"
run_replay "$work/marked-mp4" "$guided_keys" --video "$work/marked.mp4" --wav "$work/marked.wav"
for recording in marked.webm marked.cast marked.vtt marked.mp4 marked.wav; do
    check "$recording comes out the same again" cmp -s "$work/first-$recording" "$work/$recording"
done
check "the captions file holds the video's cues" \
    [ "$(grep -c -- ' --> ' "$work/marked.vtt")" = "$(wc -l <"$work/marked.webm.cues")" ]
check "the Morse is spelt out" grep -qx '\[Morse\] I CAN SEND CW OUT THE PRINTER PORT' "$work/marked.vtt"
check "the klaxon is named" grep -qx '\[Klaxon: new country alert\]' "$work/marked.vtt"

# The README's example recording command, as written, succeeds.
example=$(sed -n '/^cd build\/demo$/,/^```$/p' "$source_dir/README.md" | sed '1d;$d' |
    sed "s|/tmp/|$work/example-|g")
check "the README has an example recording command" [ -n "$example" ]
(cd "$demo_dir" && bash -euc "$example") >"$work/example-out" 2>&1
check "the README's example ends with status 0" [ "$?" = 0 ]
check "the example made its video" [ -s "$work/example-opening.mp4" ]
check "the example made its cast" [ -s "$work/example-opening.cast" ]
# It ends as a viewer saw it: its last frame is the screen ESC was typed at, not the one the
# program clears as it ends, and its video lasts as its sound, with no stream besides the sound's,
# the pictures' and the captions'.
esc_screen=$(ls "$work"/example-run/[0-9]*.bsv | tail -1)
"$demo_dir/orvabsv" png "$esc_screen" "$work/example-esc.png"
"$demo_dir/orvabsv" png "$work/example-run/final.bsv" "$work/example-cleared.png"
ffmpeg -v error -y -i "$work/example-opening.mp4" -map 0:v -update 1 "$work/example-last.png"
to_esc=$(picture_difference "$work/example-last.png" "$work/example-esc.png")
to_cleared=$(picture_difference "$work/example-last.png" "$work/example-cleared.png")
check "the example's last frame is the screen at ESC ($to_esc; $to_cleared from the cleared one)" \
    awk -v a="$to_esc" -v b="$to_cleared" 'BEGIN { exit !(a < 3 && b > 10) }'
check "the example's video lasts as its sound ($(stream_lengths "$work/example-opening.mp4" | tr '\n' ' '))" \
    video_lasts_as_sound "$work/example-opening.mp4"
check "the example's video has no data stream" \
    [ "$(stream_lengths "$work/example-opening.mp4" | cut -d' ' -f1 | tr '\n' ' ')" = "video audio subtitle " ]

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
        check "$option $target leaves the folders as they were" \
            [ "$before" = "$(ls -A "$work/bad" "$work/folder")" ]
        for made in out-bad elsewhere.wav missing; do
            check "$option $target makes no $made" [ ! -e "$work/$made" ]
        done
    done
done
run_replay "$work/out-bad" "$opening" --video "$work/tour.avi"
check "a video of another kind is a bad command line" [ "$status" = 2 ]
check "a video of another kind leaves nothing" [ ! -e "$work/out-bad" ]

finish
