#!/usr/bin/env bash
# The manual pages: one for every program, each rendering without a warning and describing every
# long option the program's --help lists, of the project's version.
set -u
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
pages="$source_dir/docs/man"
version=$(sed -n 's/^project(orvademo VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")

for program in orvademo orvademo-replay orvademo-muf orvademo-wwv orvabsv; do
    page="$pages/$program.1"
    [[ -f $page ]] || { fail "no page for $program"; continue; }
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "$program.1 warns: $warnings"
    text=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
    [[ $text == *NAME*"$program"*SYNOPSIS*DESCRIPTION* ]] || fail "$program.1 lacks its sections"
    grep -q "^\.TH .* \"orvademo $version\" " "$page" || fail "$program.1 is not of version $version"
    # orvabsv's commands have options of their own.
    helps=("")
    [[ $program == orvabsv ]] && helps=(compile show png decompile)
    for command in "${helps[@]}"; do
        # shellcheck disable=SC2086
        for option in $("$demo_dir/$program" $command --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
            grep -qF -- "${option//-/\\-}" "$page" || fail "$program.1 does not describe $option"
        done
    done
done

# orvademo's defaults are the viewer's, which the web page takes from the program too: the manual
# states those its help shows.
defaults=0
while read -r option value; do
    defaults=$((defaults + 1))
    paragraph=$(OPTION=${option//-/\\-} perl -0777 -ne \
        'print $1 if /^\.B[RI]? \Q$ENV{OPTION}\E\b(.*?)^\.(?:TP|SH)/ms' "$pages/orvademo.1")
    [[ $paragraph == *"(default $value"[,\)]* ]] || fail "orvademo.1 does not give $option's default, $value"
done < <("$demo_dir/orvademo" --help | perl -0777 -ne \
    's/\s+/ /g; print "$1 $3\n" while /(--[a-z-]+)((?:(?!--)[^(])*)\(default ([0-9.]+)\)/g')
[ "$defaults" -ge 2 ] || fail "orvademo --help gives the defaults of $defaults options, not of --auto and --kiosk"
finish
