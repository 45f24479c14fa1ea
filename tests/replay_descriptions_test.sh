#!/usr/bin/env bash
# The pauses' descriptions in the replay's recordings: the WebVTT track (a cue a pause, in order,
# as a WebVTT parser reads it), the videos' second sound track with the descriptions spoken, the
# speech never over a tone of the speaker, the same bytes from the same command, and a missing
# espeak-ng said in one line.
# Usage: bash replay_descriptions_test.sh DEMO_DIR SOURCE_DIR SCRATCH_DIR
set -u
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
replay="$demo_dir/orvademo-replay"
make_scratch descriptions
for tool in espeak-ng ffprobe python3; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

guided_keys=$("$replay" --guided-path | cut -f1 | paste -sd,)
mapfile -t labels < <("$replay" --guided-path | cut -f2)

# The WebVTT track alone: one cue a pause, named by its label, with the file's text.
run_replay "$work/vtt" "$guided_keys" --descriptions "$work/pauses.vtt"
check "a replay with descriptions ends by itself" [ "$status" = 0 ]
python3 - "$work/pauses.vtt" "$demo_dir/descriptions.tsv" "${labels[@]}" <<'PY' || fail "the WebVTT track"
import re, sys
path, tsv, labels = sys.argv[1], sys.argv[2], sys.argv[3:]
text = open(path, encoding="utf-8").read()
described = dict(line.split("\t", 1) for line in open(tsv, encoding="utf-8").read().splitlines())
assert text.startswith("WEBVTT\n"), "no WEBVTT header"
# A small WebVTT parser: blocks after the header, each an optional identifier, a timing line and
# a payload; times in order and each cue ending after it starts.
blocks = text.split("\n\n")[1:]
time = r"(\d\d):(\d\d):(\d\d)\.(\d\d\d)"
def micros(m, i):
    h, mi, s, ms = (int(x) for x in m.groups()[i:i + 4])
    return ((h * 60 + mi) * 60 + s) * 1000 + ms
cues, last_start = [], -1
for block in blocks:
    lines = block.strip("\n").split("\n")
    assert len(lines) == 3, f"a cue of {len(lines)} lines: {block!r}"
    m = re.fullmatch(time + " --> " + time, lines[1])
    assert m, f"a bad timing line: {lines[1]!r}"
    start, end = micros(m, 0), micros(m, 4)
    assert start < end and start >= last_start, f"cue times out of order: {lines[1]}"
    assert "-->" not in lines[0] and "-->" not in lines[2]
    last_start = start
    cues.append((lines[0], lines[2]))
assert len(cues) == 72, f"{len(cues)} cues, not 72"
assert [c[0] for c in cues] == labels, "the cues are not the path's pauses in order"
for label, payload in cues:
    assert payload == described[label].replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;"), label
PY

# The two videos with the descriptions spoken, the WAV with and without them.
run_replay "$work/mp4" "$guided_keys" --pause 4 --descriptions "$work/a.vtt" --video "$work/d.mp4" \
    --wav "$work/plain.wav"
check "an mp4 with descriptions is made" [ "$status" = 0 ]
run_replay "$work/webm" "$guided_keys" --pause 4 --descriptions "$work/b.vtt" --video "$work/d.webm" \
    --wav "$work/spoken.wav" --wav-spoken
check "a webm with descriptions is made" [ "$status" = 0 ]
for video in d.mp4 d.webm; do
    audio=$(ffprobe -v error -select_streams a -show_entries stream=index -of csv=p=0 "$work/$video" | wc -l)
    check "$video has two sound tracks" [ "$audio" = 2 ]
    # Marked for viewers who need the screen described: an MP4 by the track's disposition, a
    # WebM by its name.
    marks=$(ffprobe -v error -select_streams a:1 \
        -show_entries stream_disposition=visual_impaired:stream_tags=title -of csv=p=0 "$work/$video")
    check "$video's second sound track is marked as described" \
        grep -qE '^1|Sound with descriptions' <<<"$marks"
done
check "the same run makes the same WebVTT track" cmp -s "$work/a.vtt" "$work/b.vtt"

# The speech is what the spoken WAV has beyond the plain one: none of it within a tone (from
# tones.tsv: start in milliseconds, frequency, length in ticks of 1/18.2 s), and some of it at
# most pauses.
python3 - "$work/plain.wav" "$work/spoken.wav" "$work/webm/tones.tsv" <<'PY' || fail "speech over the speaker's tones"
import struct, sys, wave
def samples(path):
    with wave.open(path) as w:
        assert w.getframerate() == 48000 and w.getsampwidth() == 2 and w.getnchannels() == 1
        data = w.readframes(w.getnframes())
    return struct.unpack(f"<{len(data) // 2}h", data)
plain, spoken = samples(sys.argv[1]), samples(sys.argv[2])
assert len(plain) == len(spoken), "the two WAV files differ in length"
speech = [abs(a - b) for a, b in zip(plain, spoken)]
assert sum(1 for s in speech if s > 100) > 48000 * 60, "less than a minute of speech"
tones = 0
for line in open(sys.argv[3]):
    start_ms, frequency, ticks = (float(x) for x in line.split("\t"))
    if frequency <= 0 or ticks <= 0:
        continue
    tones += 1
    first = int((start_ms - 5) * 48)
    last = int((start_ms + ticks * 1000 / 18.2 + 5) * 48)
    energy = max(speech[max(first, 0):last + 1], default=0)
    assert energy == 0, f"speech over the tone at {start_ms} ms ({frequency} Hz): {energy}"
assert tones > 100, f"only {tones} tones to hold the speech to"
PY

# Without espeak-ng the spoken track is refused in one line, and nothing is made.
mkdir -p "$work/bin"
for tool in bash dirname mkdir; do ln -sf "$(command -v "$tool")" "$work/bin/$tool"; done
PATH="$work/bin" "$replay" --keys a,b --out "$work/none" --descriptions "$work/none.vtt" \
    --wav "$work/none.wav" --wav-spoken >"$work/stdout" 2>"$work/err"
status=$?
check "a missing espeak-ng is a fatal error" [ "$status" = 1 ]
check "a missing espeak-ng is said in one line" [ "$(wc -l <"$work/err")" = 1 ]
check "the line names espeak-ng" grep -q "espeak-ng is not installed" "$work/err"
check "nothing is made without espeak-ng" test ! -e "$work/none.wav" -a ! -e "$work/none.vtt"
# The WebVTT track alone needs no speech.
PATH="$work/bin" "$replay" --keys a,b --out "$work/text" --descriptions "$work/text.vtt" >/dev/null 2>&1
check "the WebVTT track alone needs no espeak-ng" [ -s "$work/text.vtt" ]
finish
