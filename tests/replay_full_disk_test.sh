#!/usr/bin/env bash
# The replay's outputs on a disk that fills (a file-size limit, so that writes fail part way as
# they do on a full disk): the run fails with one line naming the file, and the output folder holds
# only complete files, no truncated screen and no temporary.
set -u
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
make_scratch replay-full-disk
screen_bytes=$((7 + 4000))
# The tour's keys from the title to the closing, which sound some 200 tones.
keys=$("$demo_dir/orvademo-replay" --guided-path | cut -f1 | paste -sd,)

# Limits in 1024-byte blocks: no screen fits; and screens fit but a long tones.tsv does not.
for limit in 2 5; do
    out="$work/limit-$limit"
    (ulimit -f "$limit"; trap '' XFSZ; exec "$demo_dir/orvademo-replay" \
        --keys "$keys" --out "$out" --dir "$demo_dir") \
        </dev/null >/dev/null 2>"$work/stderr"
    status=$?
    err=$(cat "$work/stderr")
    [[ $status == 1 && $(wc -l <"$work/stderr") == 1 && $err == "orvademo-replay: $out/"* ]] ||
        fail "limit $limit: status $status, stderr '$err'"
    for file in "$out"/* "$out"/.[!.]*; do
        [[ -e $file ]] || continue
        case $file in
            *.bsv) [[ $(stat -c %s "$file") == "$screen_bytes" ]] ||
                fail "limit $limit: $(basename "$file") is $(stat -c %s "$file") bytes" ;;
            *) fail "limit $limit: $(basename "$file") left in the output folder" ;;
        esac
    done
done

finish
