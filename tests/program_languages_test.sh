#!/usr/bin/env bash
# The programs in the viewer's language: the help from LANG and from --lang, a message of the
# command line, the captions and descriptions of a recording, the terminal's status line in
# Japanese; and English, byte for byte as ever, for C, for an English locale and for a language
# without a catalogue, with nothing said of it.
set -u
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
tmux_server_prefix=orva-languages
make_scratch languages
cd "$work" || exit 1

run() {  # run ENVIRONMENT... -- PROGRAM ARGS...; sets status, out (file), err (file)
    local environment=()
    while [ "$1" != -- ]; do environment+=("$1"); shift; done
    shift
    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "${environment[@]}" "$demo_dir/$1" "${@:2}" \
        </dev/null >"$work/out" 2>"$work/err"
    status=$?
}

# The widest line in terminal columns, the East Asian wide characters taking two.
widest() {
    python3 -c '
import sys, unicodedata
print(max((sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in line.rstrip("\n"))
           for line in open(sys.argv[1], encoding="utf-8")), default=0))' "$1"
}

# English is the programs' own words, whatever else was asked for where there is no catalogue.
for program in orvademo orvademo-replay orvademo-muf orvademo-wwv orvabsv; do
    run -- "$program" --help
    cp "$work/out" "$work/english"
    for asked in "LANG=C" "LANG=C.UTF-8" "LANG=en_GB.UTF-8" "LANG=POSIX LANGUAGE=de" \
        "LANG=tlh_XX.UTF-8" "LC_ALL=xx" "LANG=de_DE.UTF-8 --lang=xx" "LANG=de_DE.UTF-8 --lang=en"; do
        # shellcheck disable=SC2086
        set -- $asked
        variables=() options=()
        for word; do
            if [[ $word == --* ]]; then options+=("$word"); else variables+=("$word"); fi
        done
        run "${variables[@]}" -- "$program" "${options[@]}" --help
        if [[ $status == 0 ]] && cmp -s "$work/out" "$work/english" && [ ! -s "$work/err" ]; then
            pass
        else
            fail "$program with $asked: status $status, stderr '$(cat "$work/err")', or not the English help"
        fi
    done
done

# German from the locale, Japanese from --lang (over the locale), French from LANGUAGE's list.
run LANG=de_DE.UTF-8 -- orvademo --help
[[ $status == 0 && $(head -1 "$work/out") == "Aufruf: orvademo "* ]] &&
    grep -q '^Optionen:$' "$work/out" && grep -qF 'Diese Hilfe ausgeben und beenden' "$work/out" &&
    grep -qF 'Ordner der Bildschirmbilder' "$work/out" && [ ! -s "$work/err" ] ||
    fail "LANG=de_DE.UTF-8 orvademo --help is not German: $(head -3 "$work/out")"
[ "$(widest "$work/out")" -le 80 ] || fail "the German help is $(widest "$work/out") columns wide"
pass
run LANG=de_DE.UTF-8 -- orvademo --lang ja --help
[[ $status == 0 && $(head -1 "$work/out") == "使い方: orvademo "* ]] &&
    grep -qF 'オプション:' "$work/out" || fail "orvademo --lang ja --help is not Japanese"
[ "$(widest "$work/out")" -le 80 ] || fail "the Japanese help is $(widest "$work/out") columns wide"
pass
run LANG=de_DE.UTF-8 LANGUAGE=pt:fr -- orvademo-muf --help
grep -qF 'Affiche cette aide et quitte' "$work/out" || fail "LANGUAGE=pt:fr is not French"
pass
for language in de fr es it ja; do
    for program in orvademo orvademo-replay orvademo-muf orvademo-wwv orvabsv; do
        run -- "$program" --lang "$language" --help
        [[ $status == 0 ]] && [ "$(widest "$work/out")" -le 80 ] ||
            fail "$program --lang $language --help: status $status, $(widest "$work/out") columns"
    done
    pass
done

# A refused command line is said in the language, on one line, with the usage status.
run LANG=fr_FR.UTF-8 -- orvademo --frobnicate
[[ $status == 2 && $(cat "$work/err") == 'orvademo: argument inconnu "--frobnicate" (voir --help)' ]] ||
    fail "a bad argument in French: status $status, '$(cat "$work/err")'"
pass
run -- orvademo --lang es --auto 4000
[[ $status == 2 && $(cat "$work/err") == *'lleva de 0 a 3600 segundos, no "4000"'* ]] ||
    fail "a bad value in Spanish: '$(cat "$work/err")'"
pass

# A problem with the files or folders is said in the language: language, arguments, the message.
mkdir -p "$work/empty"
touch "$work/not-a-folder"
while IFS='|' read -r language arguments expected; do
    # shellcheck disable=SC2086
    run -- orvademo-replay --lang "$language" $arguments
    [[ $status != 0 && $(cat "$work/err") == *"$expected"* ]] ||
        fail "orvademo-replay --lang $language $arguments: status $status, '$(cat "$work/err")'"
done <<TABLE
fr|--dir $work/empty --keys ESC --out $work/fr-run|orvademo-replay: Fichier introuvable : 
fr|--dir $work/empty --keys ESC --out $work/fr-run|(cherché dans $work/empty)
de|--dir $demo_dir --keys ESC --out $work/not-a-folder/run|kann nicht angelegt werden: 
es|--dir $demo_dir --keys ESC --out $work/es-run --cast $work/same --captions $work/same|--cast $work/same y --captions $work/same son el mismo archivo
it|--dir $demo_dir --keys ESC --out $work/it-run --wav $work/it-run|--wav $work/it-run e --out $work/it-run sono lo stesso percorso
TABLE
pass

# A recording's chapter titles follow --lang, in the asciicast's markers and the WAV's cues.
run -- orvademo-replay --dir "$demo_dir" --lang es --keys "SPACE,SPACE" --out "$work/es-chapters" \
    --cast "$work/es.cast" --wav "$work/es.wav"
grep -qF '"m", "Título y aviso"' "$work/es.cast" ||
    fail "no Spanish chapter marker in the asciicast: $(grep -F '"m"' "$work/es.cast" | head -2)"
grep -qaF 'Título y aviso' "$work/es.wav" || fail "no Spanish chapter cue in the WAV"
pass

# A recording's captions and descriptions follow --lang; the screens and tones do not change.
keys=$("$demo_dir/orvademo-replay" --guided-path | cut -f1 | head -27 | paste -sd,)
run -- orvademo-replay --dir "$demo_dir" --keys "$keys" --out "$work/en" --captions "$work/en.vtt" \
    --descriptions "$work/en-descriptions.vtt"
english_status=$status
run -- orvademo-replay --dir "$demo_dir" --lang de --keys "$keys" --out "$work/de" \
    --captions "$work/de.vtt" --descriptions "$work/de-descriptions.vtt"
[[ $status == "$english_status" ]] || fail "the German replay ended with $status, the English with $english_status"
grep -qF '[Klaxon: new country alert]' "$work/en.vtt" || fail "no English klaxon caption"
grep -qF '[Hupe: Alarm für ein neues Land]' "$work/de.vtt" || fail "no German klaxon caption"
grep -qF '[Morse] DX' "$work/de.vtt" || fail "the German captions lack the Morse letters"
grep -qF 'Der Titelbildschirm schreibt ORVANE' "$work/de-descriptions.vtt" ||
    fail "the German descriptions track lacks the title's description"
diff -r "$work/en" "$work/de" >/dev/null || fail "the screens or tones differ with --lang de"
pass
# The descriptions spoken in the language's voice: a WAV with them differs from the English one.
if command -v espeak-ng >/dev/null; then
    for language in en ja; do
        run -- orvademo-replay --dir "$demo_dir" --lang "$language" --keys "SPACE,SPACE" \
            --out "$work/spoken-$language" --pause 8 --descriptions "$work/spoken-$language.vtt" \
            --wav "$work/spoken-$language.wav" --wav-spoken
        [[ $status == 3 && -s "$work/spoken-$language.wav" ]] ||
            fail "a spoken WAV in $language: status $status, $(cat "$work/err")"
    done
    cmp -s "$work/spoken-en.wav" "$work/spoken-ja.wav" && fail "the Japanese speech is the English"
    grep -qF 'タイトル画面' "$work/spoken-ja.vtt" || fail "the Japanese descriptions track"
    pass
else
    fail "espeak-ng is missing (scripts/install-deps.sh installs it)"
fi

# The terminal's status line in Japanese, in a UTF-8 terminal of 80 x 26.
if command -v tmux >/dev/null; then
    needs_tmux
    runs=1
    tmux_ new-session -d -x 80 -y 26 -e LANG=C.UTF-8 -e SDL_AUDIODRIVER=dummy \
        "cd '$work'; export TERM=xterm-256color; '$demo_dir/orvademo' --dir '$demo_dir' --mute --lang ja 2>stderr; exec sleep 600"
    # "1 タイトルと注意書き · 1/72"
    wait_for "the Japanese status line" screen_has "1 タイトルと注意書き"
    tmux_ capture-pane -p | tail -1 >"$work/status"
    grep -qF ' 1/72 ' "$work/status" || fail "the status line: $(cat "$work/status")"
    [ "$(widest "$work/status")" -le 80 ] || fail "the status line is $(widest "$work/status") columns"
    tmux_ send-keys -t 0 Escape
    pass
    # The terminal's own notices in German: size, what the notice says.
    while IFS='|' read -r size expected; do
        runs=$((runs + 1))
        tmux_ new-session -d -x "${size% x *}" -y "${size#* x }" -e LANG=C.UTF-8 \
            -e SDL_AUDIODRIVER=dummy \
            "cd '$work'; export TERM=xterm-256color; '$demo_dir/orvademo' --dir '$demo_dir' --mute --lang de 2>stderr; exec sleep 600"
        wait_for "at $size: $expected" screen_has "$expected" ||
            fail "at $size in German: $(tmux_ capture-pane -p | grep -v '^ *$' | head -5)"
        tmux_ kill-server
    done <<TABLE
80 x 20|Bitte vergrößern Sie das Terminal
80 x 20|auf mindestens 80 x 24
80 x 20|(jetzt 80 x 20)
80 x 20|ESC oder q beendet die Vorführung
80 x 24| Zeile 25 ist unten verdeckt: ein Terminal mit 25 Zeilen oder mehr zeigt alle
TABLE
    pass
else
    fail "tmux is missing (scripts/install-deps.sh installs it)"
fi
finish
