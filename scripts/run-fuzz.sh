#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz) and runs each for a fixed number of
# executions from its seed corpus in fuzz/corpus, all at once, then prints their figures.
# Usage: scripts/run-fuzz.sh [RUNS [TARGET...]]   (RUNS defaults to 10000000, the test command uses
# a few thousand; TARGETs default to all). Inputs the fuzzer finds go to a scratch folder, never into
# the tree; a crash is kept in build-fuzz/findings and fails the script. ORVA_FUZZ_BUILD names
# another build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10000000}
build=${ORVA_FUZZ_BUILD:-$root/build-fuzz}
targets=(screen_image record_file log_book image_source numeric_text terminal_keys key_script
    clock_text hex_font)
[[ $# -gt 1 ]] && targets=("${@:2}")

command -v clang++ >/dev/null || { echo "run-fuzz: clang++ is missing (scripts/install-deps.sh)" >&2; exit 1; }
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVA_FUZZ=ON -DORVA_TESTS=OFF -DORVA_BENCH=OFF -DORVA_WERROR=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/%/_fuzz}" >/dev/null

findings="$build/findings"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$findings"
pids=()
for target in "${targets[@]}"; do
    mkdir -p "$scratch/$target"
    "$build/fuzz/${target}_fuzz" -runs="$runs" -seed=1 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$findings/$target-" "$scratch/$target" "$root/fuzz/corpus/$target" \
        >"$scratch/$target.log" 2>&1 &
    pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
    if ! wait "${pids[$i]}"; then
        echo "run-fuzz: ${targets[$i]} failed; its log:" >&2
        tail -40 "$scratch/${targets[$i]}.log" >&2
        failed=1
    fi
done

printf '| target | executions | seconds | executions/s | coverage | features | corpus |\n'
printf '|---|---:|---:|---:|---:|---:|---:|\n'
for target in "${targets[@]}"; do
    log="$scratch/$target.log"
    stat() { sed -n "s/^stat::$1: *//p" "$log" | tail -1; }
    done_line=$(grep -E '^#[0-9]+\s+DONE' "$log" | tail -1 || true)
    cov=$(sed -n 's/.*cov: \([0-9]*\).*/\1/p' <<<"$done_line")
    ft=$(sed -n 's/.*ft: \([0-9]*\).*/\1/p' <<<"$done_line")
    corp=$(sed -n 's/.*corp: \([0-9]*\).*/\1/p' <<<"$done_line")
    seconds=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
    printf '| %s | %s | %s | %s | %s | %s | %s |\n' "$target" "$(stat number_of_executed_units)" \
        "${seconds:-?}" "$(stat average_exec_per_sec)" "${cov:-?}" "${ft:-?}" "${corp:-?}"
done
exit "$failed"
