#!/usr/bin/env bash
# Every program's command line from the outside: help, version, and bad arguments refused on one
# line with status 2, leaving nothing behind.
set -u
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
make_scratch command-line
mkdir "$work/cwd" "$work/capture"
cd "$work/cwd" || exit 1
version=$(sed -n 's/^project(orvademo VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")

run() {  # run PROGRAM ARGS...; sets status, out, err
    "$demo_dir/$1" "${@:2}" </dev/null >"$work/capture/out" 2>"$work/capture/err"
    status=$?
    out=$(cat "$work/capture/out")
    err=$(cat "$work/capture/err")
}

for program in orvademo orvademo-replay orvademo-muf orvademo-wwv orvabsv; do
    for help in -h --help; do
        run "$program" "$help"
        [[ $status == 0 && $out == "Usage: $program"* && $out == *--version* && -z $err ]] ||
            fail "$program $help: status $status, stderr '$err'"
        # Read in an 80-column terminal, constraints said in words.
        wide=$(awk 'length($0) > 80' <<<"$out")
        [[ -z $wide && $out != *"Needs:"* ]] || fail "$program $help: wider than 80 or 'Needs:': $wide"
        # A value's name says its choices once: no parser's set after it ("8|16|256:{8,16,256}").
        [[ $out != *':{'* ]] || fail "$program $help: a choice listed twice: $(grep -F ':{' <<<"$out")"
    done
    run "$program" --version
    [[ $status == 0 && $out == "$program $version" && -z $err ]] ||
        fail "$program --version: status $status, '$out'"
done

# Each refused command line: the program, its arguments, and a word the one line must hold.
refusals=(
    "orvademo|--frobnicate|--frobnicate"
    "orvademo|--dir|--dir needs a value"
    "orvademo|stray|stray"
    "orvademo|--loop|--loop requires --auto"
    "orvademo|--auto soon|--auto"
    "orvademo|--auto 4000|--auto: takes 0 to 3600 seconds, not \"4000\""
    "orvademo|--auto nan|--auto: takes 0 to 3600 seconds, not \"nan\""
    "orvademo|--auto inf|--auto"
    "orvademo|--help=1|--help takes no value"
    "orvademo|--mute=yes|--mute takes no value"
    "orvademo-replay|--version=1|--version takes no value"
    "orvademo-replay|--keys x --out o --pause nan|--pause: takes 0 to 3600 seconds"
    "orvademo-replay|--keys x --out o --frobnicate|--frobnicate"
    "orvademo-replay|--keys|--keys needs a value"
    "orvademo-replay|--keys x|--out"
    "orvademo-replay|--out o|--keys"
    "orvademo-replay|--guided-path --keys x|--guided-path"
    "orvademo-replay|--keys x --out o --clock yesterday|--clock"
    "orvademo-replay|--keys NOPE --out o|NOPE"
    "orvademo-replay|--keys x --keys y --out o|--keys given twice"
    "orvademo-replay|--keys x --out o --aspect 4:3|--aspect requires --video"
    "orvademo-replay|--keys x --out o --video v.mp4 --aspect 16:10|--aspect"
    "orvademo-replay|--keys a,b,c,d,e,f,g,h,i,j,k,l,m --out o --pause 3600 --wav w.wav|a WAV file holds at most 12.4 hours"
    "orvademo-muf|--frobnicate|--frobnicate"
    "orvademo-muf|--home|--home needs a value"
    "orvademo-muf|--home 1,1 --dx 2,2 --date 10-01 --ssn 5 --hour 24|--hour"
    "orvademo-wwv|--frobnicate|--frobnicate"
    "orvademo-wwv||OUTDIR"
    "orvademo-wwv|o M,ESC yesterday|clock"
    "orvademo-wwv|o NOPE|NOPE"
    "orvademo-wwv|o M 1991-10-01_14:30:00 1 2 3|3"
    "orvabsv||command"
    "orvabsv|frobnicate|frobnicate"
    "orvabsv|show x.bsv --frobnicate|--frobnicate"
    "orvabsv|show x.bsv --colours|--colours needs a value"
    "orvabsv|show x.bsv --colours 8|--colours"
    "orvabsv|png x.bsv|OUTPUT.png"
    "orvabsv|png x.bsv y.png --scale 5|--scale"
    "orvabsv|png x.bsv y.png --aspect 16:9|--aspect"
    "orvabsv|compile a b c|c"
)
# Without a terminal the demonstration says so in the programs' way.
run orvademo
[[ $status == 1 && $err == "orvademo: needs a terminal to run in" ]] ||
    fail "orvademo without a terminal: status $status, stderr '$err'"

# An empty value is no value given: refused all the same, not taken as the default.
run orvademo --auto ""
[[ $status == 2 && $err == 'orvademo: --auto: takes 0 to 3600 seconds, not "" (see --help)' ]] ||
    fail "orvademo --auto '': status $status, stderr '$err'"

for refusal in "${refusals[@]}"; do
    IFS='|' read -r program arguments needle <<<"$refusal"
    read -ra words <<<"$arguments"
    run "$program" "${words[@]}"
    [[ $status == 2 && -z $out && $(wc -l <"$work/capture/err") == 1 && $err == "$program: "* &&
        $err == *"$needle"* ]] || fail "$program $arguments: status $status, stderr '$err'"
done

# Every option of every --help, given alone and with a value: the synopsis says whether it takes
# a value, may take one or takes none, and the parser must agree. Each line names a command, the
# arguments it needs besides (options as --name=value, dropped while that option is the one tried;
# an option listed as only with others gets each of them)
# and options that stand for each other (one of them is dropped while the other is tried).
forms() {  # forms HELP_FILE: "OPTION KIND VALUE NEEDED" a line, from the synopsis and the list
    python3 - "$1" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
usage, _, rest = text.partition("\n\n")
synopsis = " ".join(line.split(None, 2)[2] if line.startswith("Usage:") else line.strip()
                    for line in usage.splitlines())
def kind_after(after):
    after = after.lstrip()
    if after.startswith("[") and not after.startswith("[-"):
        return "optional", after[1:after.index("]")]
    if after.startswith('"'):
        return "required", after[1:after.index('"', 1)]
    if not after or after[0] in "-[|(":
        return "flag", ""
    return "required", re.match(r"[^]) ]+", after).group(0)
seen = {}
for match in re.finditer(r"(--[a-z][a-z-]*)(\]*\)*)", synopsis):
    kind = ("flag", "") if match.group(2) else kind_after(synopsis[match.end():])
    seen.setdefault(match.group(1), kind)
listed = {}
for entry in re.finditer(r"^  (?:-\w,)?(--[a-z][a-z-]*)([^\n]*)((?:\n {10,}[^\n]*)*)", rest, re.M):
    name, tail, more = entry.groups()
    words = (tail + more).split()
    described = " ".join(words)
    form = tail.split("  ")[0].strip()
    kind = "flag" if not form else "optional" if form.startswith("[") else "required"
    needed = re.findall(r"(?:^|\(only with |\bWith )(--[a-z-]+)", described)
    listed[name] = (kind, ",".join(dict.fromkeys(needed)) or "-")
for name, (kind, needed) in listed.items():
    if name in ("--help", "--version"):
        continue
    if name not in seen:
        print(name, "missing", "-", needed)
        continue
    if seen[name][0] != kind:
        print(name, "disagrees", seen[name][0] + "/" + kind, needed)
        continue
    print(name, kind, seen[name][1].replace(" ", "_") or "-", needed)
PY
}
sample_value() {  # sample_value OPTION VALUE_NAME: a value the option takes
    case $2 in
        *'|'*) echo "${2%%|*}" ;;
        *..*) echo "${2%%..*}" ;;
        DIR | RUNDIR) [[ $1 == --out ]] && echo "$work/replay" || echo "$demo_dir" ;;
        SECONDS) echo 2 ;;
        KEYS) echo ESC ;;
        FILE) [[ $1 == --video ]] && echo "$work/capture/sample.mp4" || echo "$work/capture/sample$1" ;;
        N) echo 2 ;;
        SHAPE) echo 4:3 ;;
        "YYYY-MM-DD HH:MM:SS") echo "1991-10-01 14:30:00" ;;
        LAT,LON) echo 3,3 ;;
        MM-DD) echo 10-01 ;;
        SFI) echo 100 ;;
        R) echo 50 ;;
        H) echo 5 ;;
        UNIFONT.hex) echo /usr/share/unifont/unifont.hex ;;
        *) echo "UNKNOWN-$2" ;;
    esac
}
commands=(
    "orvademo|||"
    "orvademo-replay||--keys=ESC --out=$work/replay|"
    "orvademo-muf||--home=1,1 --dx=2,2 --date=10-01 --ssn=5|--flux:--ssn --ssn:--flux"
    "orvademo-wwv|$work/wwv||"
    "orvabsv|show $demo_dir/MAIN.BSV||"
    "orvabsv|png $demo_dir/MAIN.BSV $work/capture/sample.png||"
)
# A command line that is not refused: anything but status 2 (orvademo stops at its missing
# terminal, or at the window it cannot open), within a bound.
accepted() {
    SDL_VIDEODRIVER=none SDL_AUDIODRIVER=dummy timeout 60 "$demo_dir/$program" "$@" \
        </dev/null >"$work/capture/out" 2>"$work/capture/err"
    status=$?
    err=$(cat "$work/capture/err")
    [[ $status != 2 && $status != 124 ]]
}
for entry in "${commands[@]}"; do
    IFS='|' read -r program leading base alternatives <<<"$entry"
    read -ra leading_words <<<"$leading"
    # shellcheck disable=SC2086
    "$demo_dir/$program" ${leading_words[0]:+"${leading_words[0]}"} --help >"$work/capture/help"
    label="$program${leading_words[0]:+ ${leading_words[0]}}"
    while read -r option kind value needed; do
        case $kind in
            missing) fail "$label: $option is listed but not in the synopsis"; continue ;;
            disagrees) fail "$label: $option is $value in the synopsis/the list"; continue ;;
        esac
        # The rest of the command line: the base without this option (or the one it stands for),
        # and the option it needs, in its own form.
        args=("${leading_words[@]}")
        for word in $base; do
            [[ $word == "$option="* ]] && continue
            [[ " $alternatives " == *" $option:${word%%=*} "* ]] && continue
            args+=("$word")
        done
        if [[ $needed != - ]]; then
            for one in ${needed//,/ }; do
                args+=("$one")
                needed_value=$(grep "^$one " < <(forms "$work/capture/help") | cut -d' ' -f3)
                [[ $needed_value != - ]] && args+=("$(sample_value "$one" "$needed_value")")
            done
        fi
        # Where the replay's option is its own usage, it goes alone.
        [[ $program == orvademo-replay && $option == --guided-path ]] && args=()
        given=$(sample_value "$option" "${value//_/ }")
        case $kind in
            flag)
                accepted "${args[@]}" "$option" || fail "$label $option: refused: $err"
                accepted "${args[@]}" "$option=1" &&
                    fail "$label $option=1: accepted (status $status)"
                [[ $err == *"$option takes no value"* ]] || fail "$label $option=1: '$err'"
                ;;
            optional)
                accepted "${args[@]}" "$option" || fail "$label $option alone: refused: $err"
                accepted "${args[@]}" "$option" "$given" ||
                    fail "$label $option $given: refused: $err"
                for empty in "$option=" "$option ''"; do
                    if [[ $empty == *"''" ]]; then set -- "$option" ""; else set -- "$empty"; fi
                    accepted "${args[@]}" "$@" && fail "$label $empty: accepted (status $status)"
                    [[ $err == "$program: $option: "*'not "" (see --help)' ]] ||
                        fail "$label $empty: '$err'"
                done
                ;;
            required)
                accepted "${args[@]}" "$option" && fail "$label $option alone: accepted"
                [[ $err == *"$option needs a value"* ]] || fail "$label $option alone: '$err'"
                accepted "${args[@]}" "$option" "$given" ||
                    fail "$label $option $given: refused: $err"
                ;;
        esac
        pass
    done < <(forms "$work/capture/help")
done
rm -rf "$work/capture"/sample* "$work/replay" "$work/wwv"

# The image tool refuses what is not a whole screen image, on one line with status 1, and writes
# nothing.
printf 'root:x:0:0:root:/root:/bin/bash\n' >"$work/capture/text.bsv"
: >"$work/capture/empty.bsv"
head -c 1000 "$demo_dir/MAIN.BSV" >"$work/capture/truncated.bsv"
{ printf '\xfd\x00\xbc\x00\x00\xa0\x0f'; head -c 4000 /dev/zero; } >"$work/capture/beyond.bsv"
for file in text:"no FDh header" empty:"shorter than" truncated:"gives 4000 bytes, the file holds 993" \
    beyond:"outside display memory"; do
    for command in "show" "png" "decompile"; do
        output=()
        [[ $command == png ]] && output=(picture.png)
        run orvabsv "$command" "$work/capture/${file%%:*}.bsv" "${output[@]}"
        [[ $status == 1 && -z $out && $(wc -l <"$work/capture/err") == 1 && $err == *"${file#*:}"* ]] ||
            fail "orvabsv $command on ${file%%:*}.bsv: status $status, stderr '$err'"
    done
done
# The picture's size, from its header: square pixels, or the monitor's 4:3 at any scale.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }
for case in ":640x400" "--scale 2:1280x800" "--aspect exact:640x400" "--aspect 4:3:640x480" \
    "--aspect 4:3 --scale 3:1920x1440"; do
    read -ra words <<<"${case%:*}"
    run orvabsv png "$demo_dir/MAIN.BSV" picture.png "${words[@]}"
    [[ $status == 0 && $(png_size "$work/cwd/picture.png") == "${case##*:}" ]] ||
        fail "orvabsv png ${case%:*}: status $status, '$err', $(png_size "$work/cwd/picture.png")"
    rm -f picture.png
done

# Nothing was made in the folder the programs ran in.
[[ -z $(ls -A "$work/cwd") ]] || fail "refused runs left $(ls -A "$work/cwd")"
finish
