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
finish
