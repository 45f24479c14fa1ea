# Checks orvademo-muf from the outside: worked outputs, equivalent spellings, and rejected input.
# Usage: bash orvademo_muf_test.sh DEMO_DIR SOURCE_DIR SCRATCH_DIR
set -u
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
program="$demo_dir/orvademo-muf"
make_scratch orvademo_muf
scratch=$work

# Runs the program; leaves stdout, stderr and the exit status in $out, $err, $status.
run() {
    "$program" "$@" >"$scratch/out" 2>"$scratch/err"
    status=$?
    out=$(cat "$scratch/out")
    err=$(cat "$scratch/err")
}

home=(--home 41.7N,71.4W)
dx=(--dx 31.7N,35.1E)
sample=("${home[@]}" "${dx[@]}" --date 10-01 --flux 208)

# The sample path on 1 October: every hour, and the worked values among them.
run "${sample[@]}"
if [[ $status -eq 0 && -z $err && $(wc -l <"$scratch/out") -eq 24 ]]; then pass; else
    fail "sample run: status $status, $(wc -l <"$scratch/out") lines, stderr '$err'"; fi
sample_output=$out
for line in "00  14.78" "11  29.65" "15  32.84" "22  18.11"; do
    if grep -qx -- "$line" <<<"$out"; then pass; else fail "sample run lacks '$line'"; fi
done
if [[ $(cut -c1-2 <<<"$out" | tr '\n' ' ') == "$(printf '%02d ' $(seq 0 23))" ]]; then pass; else
    fail "hours not 00..23 in order"; fi

# One hour only.
expect_only() {
    local expected="$1"
    shift
    run "$@"
    if [[ $status -eq 0 && $out == "$expected" && -z $err ]]; then pass; else
        fail "$* gave status $status, '$out', stderr '$err' (wanted '$expected')"; fi
}
expect_only "11  29.65" "${sample[@]}" --hour 11
expect_only "07  12.00" "${sample[@]}" --hour 7
expect_only "12  30.68" "${home[@]}" "${dx[@]}" --date 06-21 --flux 208 --hour 12
expect_only "18  33.85" "${home[@]}" "${dx[@]}" --hour 18 --flux 208 --date 6-21

# Other spellings of the same request give the same lines.
expect_same() {
    run "$@"
    if [[ $status -eq 0 && $out == "$sample_output" ]]; then pass; else
        fail "$* differs from the sample run (status $status, stderr '$err')"; fi
}
expect_same --home 41.7,-71.4 --dx 31.7,35.1 --date 10-01 --flux 208
expect_same --home +41.7,-71.4 --dx 31.7,+35.1 --date 10-01 --flux 208.0
expect_same --home 41.7n,71.4w --dx 31.7n,35.1e --date 10-01 --flux 208
expect_same --flux 208 --date 10-1 "${dx[@]}" "${home[@]}"
expect_same "${home[@]}" "${dx[@]}" --date 10-01 --ssn 164.39

# Accepted edge inputs.
expect_lines() {
    local count="$1"
    shift
    run "$@"
    if [[ $status -eq 0 && -z $err && $(wc -l <"$scratch/out") -eq $count ]]; then pass; else
        fail "$* gave status $status, stderr '$err'"; fi
}
expect_lines 24 "${home[@]}" "${dx[@]}" --date 02-29 --flux 208
expect_lines 24 --home 90N,0E "${dx[@]}" --date 10-01 --flux 208
expect_lines 24 --home -90,0 "${dx[@]}" --date 10-01 --ssn 0
expect_lines 1 --home 0,180 --dx 0,-179.5 --date 12-31 --flux 50 --hour 23
expect_lines 1 "${home[@]}" "${dx[@]}" --date 10-01 --flux 500 --hour 0

run --help
if [[ $status -eq 0 && $out == Usage:* && -z $err ]]; then pass; else fail "--help: status $status"; fi

# Rejected input: status 2, one line on stderr, nothing on stdout.
reject() {
    run "$@"
    local lines
    lines=$(wc -l <"$scratch/err")
    if [[ $status -eq 2 && -z $out && $lines -eq 1 ]]; then pass; else
        fail "[$*] gave status $status, $lines stderr lines, stdout '$out'"; fi
}
reject
reject "${home[@]}" --date 10-01 --flux 208
reject "${home[@]}" "${dx[@]}" --flux 208
reject "${home[@]}" "${dx[@]}" --date 10-01
reject "${sample[@]}" --ssn 100
reject "${sample[@]}" --home 41.7N,71.4W
reject "${sample[@]}" --hour 3 --hour 4
reject "${sample[@]}" --verbose
reject "${sample[@]}" extra
reject "${sample[@]}" --hour
reject "${sample[@]}" --home=41.7N,71.4W
for position in 41.7NN,71.4W -41.7N,71.4W +41.7N,71.4W 41.7E,71.4W 41.7N,71.4N 41.7N 41.7N,71.4W,0 \
    91,0 -90.5,0 41.7,180.1 41.7,-181 95N,0E 0,181W nan,0 0,inf 1e1,0 0x1p2,0 " 41.7,0" "41.7 ,0" \
    41.7x,0 ,0 0, , N,W 1.2.3,0 41,7,0 "" "4 1.7,0"; do
    reject --home "$position" "${dx[@]}" --date 10-01 --flux 208
done
reject "${home[@]}" --dx 90N,0E --date 10-01 --flux 208
reject "${home[@]}" --dx -90,35 --date 10-01 --flux 208
reject "${home[@]}" --dx 41.7N,71.4W --date 10-01 --flux 208
reject "${home[@]}" --dx 41.7,-71.4 --date 10-01 --flux 208
reject "${home[@]}" --dx 41.7N,288.6E --date 10-01 --flux 208
for date in 02-30 04-31 13-01 00-10 10-00 10-32 1001 10-01x 10--1 -10-01 100-1 10-011 "" 10-1.5; do
    reject "${home[@]}" "${dx[@]}" --date "$date" --flux 208
done
for flux in 0 -5 49.9 500.1 1000 abc 208x nan inf 2e2 ""; do
    reject "${home[@]}" "${dx[@]}" --date 10-01 --flux "$flux"
done
for ssn in -1 500.5 inf nan x ""; do
    reject "${home[@]}" "${dx[@]}" --date 10-01 --ssn "$ssn"
done
for hour in 24 -1 1.5 x "" 007 " 7"; do
    reject "${sample[@]}" --hour "$hour"
done

finish
