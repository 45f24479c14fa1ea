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
