# What the shell tests share (sourced, never run): their arguments, their counts and failure lines,
# a scratch folder under the build tree removed at exit, cases run in groups, and the tmux terminal
# the terminal tests drive. Every test is run as: bash NAME_test.sh DEMO_DIR SOURCE_DIR SCRATCH_DIR
# [GROUP].

# Sets demo_dir and source_dir (absolute), scratch_root and test_group from the test's arguments.
test_arguments() {
    if [ $# -lt 3 ]; then
        echo "usage: bash $(basename "$0") DEMO_DIR SOURCE_DIR SCRATCH_DIR [GROUP]" >&2
        exit 2
    fi
    demo_dir=$(cd "$1" && pwd) || exit 1
    source_dir=$(cd "$2" && pwd) || exit 1
    scratch_root=$3
    test_group=${4:-}
}

passed=0
failed=0
pass() { passed=$((passed + 1)); }
fail() {
    failed=$((failed + 1))
    echo "FAIL: $*"
}
check() {  # check NAME COMMAND...: counts the command as passed, or as failed under NAME
    local name=$1
    shift
    if "$@"; then pass; else fail "$name"; fi
}

# Ends the test with a line of its counts: status 0 when nothing failed, else 1.
finish() {
    local name
    name=$(basename "$0" .sh)${test_group:+ ($test_group)}
    if [ "$passed" -gt 0 ]; then
        echo "$name: $passed passed, $failed failed"
    elif [ "$failed" -gt 0 ]; then
        echo "$name: $failed check(s) failed"
    else
        echo "$name: all checks passed"
    fi
    [ "$failed" -eq 0 ] && exit 0
    exit 1
}

# Makes the test's scratch folder, $work, under the scratch root; at exit the commands given to
# at_exit run (servers to stop), and then the folder goes, whatever permissions a case left in it.
exit_commands=()
at_exit() { exit_commands+=("$1"); }
remove_scratch() {
    local command
    for command in "${exit_commands[@]}"; do eval "$command"; done
    chmod -R u+rwx "$work" 2>/dev/null
    rm -rf "$work"
}
make_scratch() {  # make_scratch NAME
    mkdir -p "$scratch_root" || exit 1
    work=$(mktemp -d "$(cd "$scratch_root" && pwd)/$1.XXXXXX") || exit 1
    trap remove_scratch EXIT
}

# Runs orvademo-replay on the demo's files: run_replay OUT KEYS [more options]; sets status, keeps
# stdout and stderr in $work/stdout and $work/err.
run_replay() {
    local out=$1 keys=$2
    shift 2
    "$demo_dir/orvademo-replay" --keys "$keys" --out "$out" --dir "$demo_dir" "$@" \
        </dev/null >"$work/stdout" 2>"$work/err"
    status=$?
}

# A test whose cases take long runs them in groups, one ctest entry each, side by side: the line
# "test_groups=(NAME ...)" lists them (tests/CMakeLists.txt reads it), or the test fills
# test_groups from the table its line "test_groups_table=FILE" names (which CMake reads too); the
# function group_NAME holds a group's cases, and the fourth argument picks one group; without it
# every group runs.
run_groups() {
    local name function
    for name in "${test_groups[@]}"; do
        declare -F "group_$name" >/dev/null || fail "the group $name has no function group_$name"
    done
    for function in $(declare -F | sed -n 's/^declare -f group_//p'); do
        [[ " ${test_groups[*]} " == *" $function "* ]] || fail "group_$function is not in test_groups"
    done
    # A group's status is that of its last line, often a check that did not fail: its checks
    # count, not its status.
    if [ -z "$test_group" ]; then
        for name in "${test_groups[@]}"; do "group_$name" || true; done
    elif [[ " ${test_groups[*]} " == *" $test_group "* ]]; then
        "group_$test_group" || true
    else
        fail "no group \"$test_group\" (the groups: ${test_groups[*]})"
    fi
}

# --- The tmux terminal -------------------------------------------------------------------------
# One tmux server per run of the program (tmux_server_prefix-PID-RUN), so that no run meets the
# last one's server going down.
needs_tmux() {
    [ -x "$demo_dir/orvademo" ] || { echo "FAIL: $demo_dir/orvademo not built"; exit 1; }
    command -v tmux >/dev/null ||
        { echo "FAIL: tmux is missing (scripts/install-deps.sh installs it)"; exit 1; }
    at_exit 'tmux_ kill-server 2>/dev/null || true'
}
runs=0
tmux_() { tmux -L "$tmux_server_prefix-$$-$runs" -f /dev/null "$@"; }

# Retries a command for up to $timeout seconds (10 unless set).
wait_for() {
    local what=$1
    shift
    for _ in $(seq $((${timeout:-10} * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    fail "timed out waiting for $what"
    return 1
}

screen() { tmux_ capture-pane -p -e; }
screen_has() { tmux_ capture-pane -p | grep -qF -- "$1"; }
pane_size_is() { [ "$(stty -F "$(tmux_ display -p '#{pane_tty}')" size)" = "$1" ]; }

# Checks how the program of run folder RUN ended: its exit status, the terminal modes it noted
# before and after, the main screen back and the cursor shown.
check_ending() {
    local run=$1 expected=$2 what=$3
    wait_for "the program to end after $what" test -s "$run/status" || return 0
    [ "$(cat "$run/status")" = "$expected" ] ||
        fail "$what: exit status $(cat "$run/status"), expected $expected"
    wait_for "the terminal modes after $what" test -s "$run/modes_after" || return 0
    cmp -s "$run/modes_before" "$run/modes_after" || fail "$what: terminal modes not restored"
    [ "$(tmux_ display -p '#{alternate_on}')" = 0 ] || fail "$what: still on the alternate screen"
    [ "$(tmux_ display -p '#{cursor_flag}')" = 1 ] || fail "$what: cursor left hidden"
}
