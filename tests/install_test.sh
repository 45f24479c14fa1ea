#!/usr/bin/env bash
# Installs the build under a scratch prefix and builds its Debian package, and runs the programs
# from both, started in an unrelated folder: they find their files beside their bin/ and leave
# nothing behind.
set -u
source "$(dirname "$0")/lib.sh"
test_arguments "$@"
build=$(cd "$demo_dir/.." && pwd)
make_scratch install
programs=(orvademo orvademo-replay orvademo-muf orvademo-wwv orvabsv)
guided_keys=$("$demo_dir/orvademo-replay" --guided-path | cut -f1 | paste -sd,)
[[ -n $guided_keys ]] || fail "the guided path's keys are not found"

# Runs the installed orvademo in a tmux terminal in FOLDER to its first window, and ends it with ESC.
runs=0
check_terminal_run() {
    local program=$1 folder=$2 name=$3
    runs=$((runs + 1))
    local server="orva-install-$$-$runs"
    tmux -L "$server" -f /dev/null new-session -d -x 100 -y 30 -e TERM=xterm-256color \
        -e LANG=C.UTF-8 -e SDL_AUDIODRIVER=dummy -e HOME="$folder" \
        "cd '$folder' && '$program' 2>stderr; echo \$? >status; exec sleep 600"
    shows() {
        for _ in $(seq 100); do
            tmux -L "$server" capture-pane -p | grep -qF -- "$1" && return 0
            sleep 0.1
        done
        fail "$name: orvademo did not show \"$1\" ($(cat "$folder/stderr" 2>/dev/null))"
        return 1
    }
    shows "A M A T E U R" && tmux -L "$server" send-keys -t 0 Space &&
        shows "THIS IS A DEMO PROGRAM" && tmux -L "$server" send-keys -t 0 Space &&
        shows "This is ORVANE" && tmux -L "$server" send-keys -t 0 Escape
    for _ in $(seq 100); do [[ -s $folder/status ]] && break; sleep 0.1; done
    [[ $(cat "$folder/status" 2>/dev/null) == 0 ]] || fail "$name: orvademo did not end with 0 at ESC"
    tmux -L "$server" kill-server 2>/dev/null
    rm -f "$folder/status" "$folder/stderr"
}

# Checks the tree installed under PREFIX, running its programs from a fresh empty folder with
# the user's folders in the scratch area too.
check_tree() {
    local prefix=$1 name=$2
    local elsewhere="$work/$name-elsewhere" user="$work/$name-user"
    mkdir -p "$elsewhere" "$user"
    for program in "${programs[@]}"; do
        [[ -x $prefix/bin/$program ]] || fail "$name: bin/$program missing"
        [[ -f $prefix/share/man/man1/$program.1 ]] || fail "$name: $program.1 missing"
    done
    for file in intro.BSV FILE.BSV MAIN.BSV CLUSTER.BSV view.bsv ORVALOG.bsv talk.bsv \
        logbook.ex REGISTER.DOC; do
        [[ -f $prefix/share/orvademo/$file ]] || fail "$name: share/orvademo/$file missing"
    done
    local before
    before=$(find "$prefix" -printf '%p %s %T@\n' | sort)
    (
        cd "$elsewhere" || exit 1
        export HOME="$user" XDG_DATA_HOME="$user/data"
        bin=$prefix/bin
        "$bin/orvademo-replay" --keys "$guided_keys" --out tour </dev/null 2>err ||
            echo "FAILED: $name: the installed replay stopped with $? ($(cat err))"
        grep -qx "PRINT REGISTER.DOC" tour/commands.txt ||
            echo "FAILED: $name: the tour did not reach the order form"
        "$bin/orvademo-wwv" wwv </dev/null 2>err || echo "FAILED: $name: orvademo-wwv: $(cat err)"
        [[ -s wwv/final.bsv ]] || echo "FAILED: $name: orvademo-wwv wrote no screen"
        [[ $("$bin/orvademo-muf" --home 41.7N,71.4W --dx 31.7N,35.1E --date 10-01 --flux 208 \
            --hour 11) == "11  29.65" ]] || echo "FAILED: $name: orvademo-muf"
        "$bin/orvabsv" png "$prefix/share/orvademo/MAIN.BSV" main.png 2>err ||
            echo "FAILED: $name: orvabsv png: $(cat err)"
        [[ $("$bin/orvademo" --version) == "orvademo "* ]] || echo "FAILED: $name: orvademo --version"
        rm -rf tour wwv main.png err
        [[ -z $(ls -A) ]] || echo "FAILED: $name: left $(ls -A) in the folder it ran in"
        [[ -z $(ls -A "$user") ]] || echo "FAILED: $name: made $(ls -A "$user") in the user's folders"
    ) | tee -a "$work/failures"
    check_terminal_run "$prefix/bin/orvademo" "$elsewhere" "$name"
    [[ -z $(ls -A "$elsewhere") ]] || fail "$name: orvademo left $(ls -A "$elsewhere")"
    [[ $(find "$prefix" -printf '%p %s %T@\n' | sort) == "$before" ]] ||
        fail "$name: running the programs changed the installed tree"

    # The screens come from the installed images: a changed title image shows in the replay.
    local title="$prefix/share/orvademo/intro.BSV"
    cp "$title" "$work/title.saved"
    cp "$prefix/share/orvademo/MAIN.BSV" "$title"
    (cd "$elsewhere" && "$prefix/bin/orvademo-replay" --keys x --out changed >/dev/null 2>&1)
    cmp -s "$work/$name-elsewhere/changed/0001.bsv" "$work/title.saved" &&
        fail "$name: the replay did not show the installed title image"
    cp "$work/title.saved" "$title"
}

# cmake --install under a scratch prefix.
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install: $(tail -n 5 "$work/install.log")"
check_tree "$work/prefix" installed

# The Debian package, its dependencies read from the libraries the programs link.
if cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1; then
    deb=$(find "$work/package" -maxdepth 1 -name 'orvademo_*.deb' | head -n 1)
    [[ -n $deb ]] || fail "cpack made no orvademo_*.deb"
    depends=$(dpkg-deb -f "$deb" Depends 2>/dev/null)
    for library in libc6 libncursesw6 libsdl2 libpng16; do
        [[ $depends == *"$library"* ]] || fail "the package does not depend on $library ($depends)"
    done
    dpkg-deb -x "$deb" "$work/unpacked" || fail "dpkg-deb -x"
    check_tree "$work/unpacked/usr" package
else
    fail "cpack -G DEB: $(tail -n 5 "$work/cpack.log")"
fi

# The checks run in a subshell wrote their failures to the file.
[[ -s $work/failures ]] && failed=$((failed + $(wc -l <"$work/failures")))
finish
