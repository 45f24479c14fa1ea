#!/usr/bin/env bash
# Hostile run folders, output paths and arguments for the programs without a terminal, as an
# attacker or a clumsy user would give them: nothing hangs, nothing outside the run, output and
# data folders changes, and every refusal is one line naming the file, with no control character
# from outside on the terminal. Run as root, the cases that need permissions to hold run as nobody.
# Usage: bash hostile_paths_test.sh DEMO_DIR SOURCE_DIR SCRATCH_DIR
set -u
source "$(dirname "$0")/lib.sh"
test_arguments "$@"

# Runs a program, for two minutes at most, as nobody when the test runs as root, so that
# permissions hold.
as_user() {
    if [ "$(id -u)" -eq 0 ]; then
        timeout 120 setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"
    else
        timeout 120 "$@"
    fi
}

# Nobody must reach the scratch folder and the programs it runs, which are copied into it. A build
# tree under a private folder (mode 0700, as mktemp -d makes) is out of its reach: the scratch
# folder is then made in the system's temporary folder instead.
make_scratch hostile
chmod 755 "$work"
if ! as_user test -x "$work"; then
    rmdir "$work"
    work=$(mktemp -d "${TMPDIR:-/tmp}/orvademo-hostile.XXXXXX") || exit 1
    chmod 755 "$work"
    if ! as_user test -x "$work"; then
        echo "FAIL: the test needs a folder that the unprivileged user (nobody) can reach, for its" \
            "scratch folder and the programs it runs; neither $scratch_root nor ${TMPDIR:-/tmp} is one"
        exit 1
    fi
fi
mkdir "$work/logs" "$work/bin"
cp "$demo_dir"/{orvademo-replay,orvabsv,orvademo-wwv,orvademo-muf} "$work/bin/" || exit 1
replay="$work/bin/orvademo-replay"
tool="$work/bin/orvabsv"
wwv="$work/bin/orvademo-wwv"
muf="$work/bin/orvademo-muf"

# Every file outside the folders a run may write, with its kind, size and time.
outside_state() {
    find "$work" -mindepth 1 \( -path "$work/run*" -o -path "$work/out*" -o -path "$work/data*" \
        -o -path "$work/logs" \) -prune -o -printf '%p %y %s %T@\n' | sort
}

# The guided keys up to and including the one that shows the log book.
keys_to_log_book=$("$replay" --guided-path | awk -F'\t' '{ print $1 } $2 == "log_book" { exit }' |
    paste -sd,)
[ -n "$keys_to_log_book" ] || fail "no guided keys found"

# A run folder like the demo's: its images, order form and log book.
make_run_folder() {
    rm -rf "$work/run" "$work/out" "$work/data"
    mkdir -p "$work/run" "$work/data" "$work/out"
    cp "$demo_dir"/*.[Bb][Ss][Vv] "$demo_dir"/REGISTER.DOC "$demo_dir"/logbook.ex "$work/run/"
    chmod -R a+rX "$work/run"
    chmod 777 "$work/data" "$work/out"
}

# Replays the keys to the log book in the run folder; sets status and keeps stderr in $work/logs/err.
replay_run_folder() {
    XDG_DATA_HOME="$work/data" as_user "$replay" --keys "$keys_to_log_book" \
        --out "$work/out" --dir "$work/run" </dev/null >/dev/null 2>"$work/logs/err"
    status=$?
}

mkdir -p "$work/outside"
cp "$demo_dir/logbook.ex" "$work/outside/log"
mkfifo "$work/outside/fifo"
chmod -R a+rX "$work/outside"

# The log screen as a plain log book gives it, to compare the runs through links with.
make_run_folder
replay_run_folder
[ "$status" = 3 ] || fail "plain run folder: status $status, $(cat "$work/logs/err")"
mv "$work/out" "$work/expected"

# --- Hostile run folders -------------------------------------------------------------------
# name | what stands where the log book (or a screen image) is looked for | status | message
while IFS='|' read -r name make expected_status message; do
    make_run_folder
    (cd "$work/run" && eval "$make") || { fail "$name: could not set up"; continue; }
    before=$(outside_state)
    replay_run_folder
    [ "$status" = "$expected_status" ] || fail "$name: status $status, expected $expected_status"
    if [ -n "$message" ]; then
        grep -qxF "orvademo-replay: $message" "$work/logs/err" || fail "$name: no \"$message\" but: $(cat "$work/logs/err")"
    elif [ "$status" = 3 ]; then
        diff -rq "$work/expected" "$work/out" >/dev/null || fail "$name: outputs differ"
    fi
    [ "$(outside_state)" = "$before" ] || fail "$name: a file outside the run folder changed"
    [ ! -e "$work/outside/planted" ] || fail "$name: a file was created through a link"
done <<'CASES'
FIFO log book|rm logbook.ex && mkfifo logbook.ex|1|Path/File access error: logbook.ex
dangling link|rm logbook.ex && ln -s ../outside/planted logbook.ex|1|Path/File access error: logbook.ex
link to a regular file outside|rm logbook.ex && ln -s ../outside/log LOGBOOK.EX|3|
link to a FIFO outside|rm logbook.ex && ln -s ../outside/fifo logbook.ex|1|Path/File access error: logbook.ex
directory|rm logbook.ex && mkdir logbook.ex|1|Path/File access error: logbook.ex
unreadable file|chmod 000 logbook.ex|1|Path/File access error: logbook.ex
device node|rm logbook.ex && if ! mknod logbook.ex c 1 5 2>/dev/null; then ln -s /dev/zero logbook.ex; fi|1|Path/File access error: logbook.ex
10 GiB sparse file|truncate -s 10G logbook.ex|3|
FIFO screen image|rm intro.BSV && mkfifo intro.BSV|1|Path/File access error: intro.BSV
CASES

# A read-only run folder: the missing log book goes to the user's data folder, nowhere else.
make_run_folder
rm "$work/run/logbook.ex"
chmod 555 "$work/run"
before=$(outside_state)
replay_run_folder
[ "$status" = 3 ] || fail "read-only folder: status $status, $(cat "$work/logs/err")"
[ ! -e "$work/run/logbook.ex" ] || fail "read-only folder: a log book in it"
[ -f "$work/data/orvademo/logbook.ex" ] && [ ! -s "$work/data/orvademo/logbook.ex" ] ||
    fail "read-only folder: no empty log book in the data folder"
[ "$(outside_state)" = "$before" ] || fail "read-only folder: a file outside changed"
chmod 755 "$work/run"

# --- Hostile output paths --------------------------------------------------------------------
echo "keep" >"$work/outside/target"
chmod 644 "$work/outside/target"
# program | what is planted in the output folder | the output named in the message, or "" | status
while IFS='|' read -r program plant named expected_status; do
    rm -rf "$work/out"
    mkdir -p "$work/out"
    (cd "$work/out" && eval "$plant") || { fail "$program/$plant: could not set up"; continue; }
    before=$(outside_state)
    case $program in
        replay) timeout 60 "$replay" --keys a,b,ESC --out "$work/out" --dir "$demo_dir" \
            </dev/null >/dev/null 2>"$work/logs/err" ;;
        wwv) (cd "$demo_dir" && timeout 60 "$wwv" "$work/out" M,ESC </dev/null >/dev/null 2>"$work/logs/err") ;;
    esac
    status=$?
    [ "$status" = "$expected_status" ] || fail "$program, $plant: status $status"
    if [ -n "$named" ]; then
        grep -qF "$work/out/$named:" "$work/logs/err" || fail "$program, $plant: $named not named: $(cat "$work/logs/err")"
        [ "$(wc -l <"$work/logs/err")" = 1 ] || fail "$program, $plant: not one line"
    fi
    [ "$(outside_state)" = "$before" ] || fail "$program, $plant: a file outside changed"
    [ "$(cat "$work/outside/target")" = keep ] || fail "$program, $plant: written through"
done <<'CASES'
replay|ln -s ../outside/target 0001.bsv|0001.bsv|1
replay|ln -s ../outside/planted final.bsv|final.bsv|1
replay|mkfifo tones.tsv|tones.tsv|1
replay|mkdir commands.txt|commands.txt|1
replay|ln ../outside/target 0002.bsv||0
replay|echo old >final.bsv||0
wwv|ln -s ../outside/target 0001.bsv|0001.bsv|1
wwv|mkfifo final.bsv|final.bsv|1
CASES
[ ! -e "$work/outside/planted" ] || fail "an output was created through a dangling link"

# orvabsv: outputs that exist and are not regular files are refused, inputs are bounded.
source_file="$source_dir/assets/images/intro.txt"
image="$demo_dir/intro.BSV"
mkdir -p "$work/out"
mkfifo "$work/out/fifo"
mkdir "$work/out/folder"
ln -s ../outside/target "$work/out/link"
truncate -s 10G "$work/out/huge"
# A device node of our own stands in for /dev/null, so that a fault cannot replace the system's.
device="$work/out/null"
mknod -m 666 "$device" c 1 3 2>/dev/null || device=/dev/full
# arguments | what the one-line message says ("" for success)
while IFS='|' read -r arguments message; do
    before=$(outside_state)
    eval "set -- $arguments"
    timeout 20 "$tool" "$@" </dev/null >/dev/null 2>"$work/logs/err"
    status=$?
    if [ -z "$message" ]; then
        [ "$status" = 0 ] || fail "orvabsv $arguments: status $status, $(cat "$work/logs/err")"
    else
        [ "$status" = 1 ] || fail "orvabsv $arguments: status $status"
        grep -qF -- "$message" "$work/logs/err" || fail "orvabsv $arguments: no \"$message\": $(cat "$work/logs/err")"
        [ "$(wc -l <"$work/logs/err")" = 1 ] || fail "orvabsv $arguments: not one line"
    fi
    grep -q "basic_\|std::\|filesystem error" "$work/logs/err" && fail "orvabsv $arguments: library text"
    [ "$(outside_state)" = "$before" ] || fail "orvabsv $arguments: a file outside changed"
done <<CASES
compile "$source_file" "$device"|$(basename "$device"): exists and is not a regular file; not written
compile "$source_file" "$work/out/fifo"|fifo: exists and is not a regular file
compile "$source_file" "$work/out/folder"|folder: exists and is not a regular file
compile "$source_file" "$work/out/link"|link: exists and is not a regular file
compile "$source_file" "$work/out/new.BSV"|
png "$image" "$work/out/link"|link: exists and is not a regular file
decompile "$image" "$work/out/link"|link: exists and is not a regular file
show /dev/zero|/dev/zero: not a regular file
show "$work/out/folder"|folder: not a regular file
show "$work/out/fifo"|fifo: not a regular file
show "$work/out/huge"|huge: larger than 65542 bytes
compile "$work/out/huge" "$work/out/x.BSV"|huge: larger than 1048576 bytes
png "$image" "$work/out/p.png" --font /dev/urandom|/dev/urandom: not a regular file
CASES
[ -c /dev/null ] || fail "/dev/null is no longer a device"
[ "$(cat "$work/outside/target")" = keep ] || fail "orvabsv wrote through a link"

# --- Arguments -------------------------------------------------------------------------------
# program and arguments | status
while IFS='|' read -r arguments expected_status; do
    eval "set -- $arguments"
    timeout 20 "$@" </dev/null >/dev/null 2>"$work/logs/err"
    status=$?
    [ "$status" = "$expected_status" ] || fail "$arguments: status $status, expected $expected_status"
    LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]' "$work/logs/err" &&
        fail "$arguments: a control character reached stderr"
    [ "$(wc -l <"$work/logs/err")" -le 1 ] || fail "$arguments: more than one line"
    grep -q "basic_\|std::\|filesystem error" "$work/logs/err" && fail "$arguments: library text"
done <<CASES
"$replay" --keys a --out "$work/out/r" --clock "+991-10-01 14:30:00"|2
"$replay" --keys a --out "$work/out/r" --clock " 991-10-01 14:30:00"|2
"$replay" --keys a --out "$work/out/r" --clock "1991-10-01 14:30:0-"|2
"$replay" --keys a --out "$work/out/r" --clock "1991-10-01 14:30:00"|3
"$muf" --home 41.7N,71.4W --dx 35.7N,139.7E --date 10-01 --ssn 500.0000001|2
"$muf" --home 41.7N,71.4W --dx 35.7N,139.7E --date 10-01 --ssn 500|0
"$muf" --home 90.0000001,0 --dx 35.7N,139.7E --date 10-01 --ssn 50|2
"$replay" --keys \$'a,\e]0;title\a' --out "$work/out/r"|2
"$replay" --keys a --out "$work/out/r" --dir \$'/none\e[2J\nx'|2
"$replay" --keys a --out "$work/out/r" --clock \$'\e[31m'|2
"$tool" show \$'/none/\e[2J\r\t.bsv'|1
"$tool" \$'\e[31mcompile'|2
"$wwv" /dev/null/out M,ESC|1
"$muf" --home \$'\e[1m,0' --dx 0,0 --date 10-01 --ssn 5|2
CASES
grep -qF '\e]0;title\x07' <("$replay" --keys $'a,\e]0;title\a' --out "$work/out/r" 2>&1) ||
    fail "an escaped argument is not shown as \\e and \\x07"

finish
