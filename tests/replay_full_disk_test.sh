#!/usr/bin/env bash
# The replay's outputs on a disk that fills (a file-size limit, so that writes fail part way as
# they do on a full disk): the run fails with one line naming the file, and the output folder holds
# only complete files, no truncated screen and no temporary.
set -u
demo_dir=$1
scratch_root=${3:?usage: bash replay_full_disk_test.sh DEMO_DIR SOURCE_DIR SCRATCH_DIR}
mkdir -p "$scratch_root" || exit 1
work=$(mktemp -d "$(cd "$scratch_root" && pwd)/replay-full-disk.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failed=0
fail() { failed=$((failed + 1)); echo "FAILED: $*"; }
screen_bytes=$((7 + 4000))
# The tour's keys from the title to the closing, which sound some 200 tones.
keys=a,b,c,d,e,f,g,F1,h,i,j,k,l,m,w,x,v,M,ESC,d,t,k,b,l,s,1,2,3,4,5,UP,r,INS,ESC,/,a,p,o,N,M,g,i,ALT-N,ESC,ALT-L,q,q,q,q,q,ESC,m,ESC,p,6,1,z,z,z,z,z,z,z,z,z,z,z,q,q,q,ENTER,ESC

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

((failed == 0)) && echo "replay_full_disk: all passed"
exit $((failed > 0))
