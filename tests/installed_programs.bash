# Sourced by the install tests, after tests/lib.sh has made their scratch folder ($work): the
# checks of an installed orvademo, run as a user would, from an unrelated folder with the user's
# folders in the scratch area.
programs=(orvademo orvademo-replay orvademo-muf orvademo-wwv orvabsv)
data_files=(intro.BSV FILE.BSV MAIN.BSV CLUSTER.BSV view.bsv ORVALOG.bsv talk.bsv logbook.ex
    REGISTER.DOC descriptions.tsv)
guided_keys=$("$demo_dir/orvademo-replay" --guided-path | cut -f1 | paste -sd,)
[[ -n $guided_keys ]] || fail "the guided path's keys are not found"

# Runs orvademo (a path, or a name found on PATH) in a tmux terminal in FOLDER to its first
# window, and ends it with ESC.
terminal_runs=0
check_terminal_run() {
    local program=$1 folder=$2 name=$3
    terminal_runs=$((terminal_runs + 1))
    local server="orva-install-$$-$terminal_runs"
    tmux -L "$server" -f /dev/null new-session -d -x 100 -y 30 -e TERM=xterm-256color \
        -e LANG=C.UTF-8 -e SDL_AUDIODRIVER=dummy -e HOME="$folder" -e PATH="$PATH" \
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

# Runs every program of BIN (a folder ending in /, or empty for the programs on PATH) with its
# files in SHARE, from a fresh empty folder; they must leave nothing there or in the user's
# folders.
check_programs() {
    local bin=$1 share=$2 name=$3
    local elsewhere="$work/$name-elsewhere" user="$work/$name-user"
    mkdir -p "$elsewhere" "$user"
    (
        cd "$elsewhere" || exit 1
        export HOME="$user" XDG_DATA_HOME="$user/data"
        "${bin}orvademo-replay" --keys "$guided_keys" --out tour </dev/null 2>err ||
            echo "FAILED: $name: the installed replay stopped with $? ($(cat err))"
        grep -qx "PRINT REGISTER.DOC" tour/commands.txt ||
            echo "FAILED: $name: the tour did not reach the order form"
        "${bin}orvademo-wwv" wwv </dev/null 2>err || echo "FAILED: $name: orvademo-wwv: $(cat err)"
        [[ -s wwv/final.bsv ]] || echo "FAILED: $name: orvademo-wwv wrote no screen"
        [[ $("${bin}orvademo-muf" --home 41.7N,71.4W --dx 31.7N,35.1E --date 10-01 --flux 208 \
            --hour 11) == "11  29.65" ]] || echo "FAILED: $name: orvademo-muf"
        "${bin}orvabsv" png "$share/MAIN.BSV" main.png 2>err ||
            echo "FAILED: $name: orvabsv png: $(cat err)"
        [[ $("${bin}orvademo" --version) == "orvademo "* ]] || echo "FAILED: $name: orvademo --version"
        rm -rf tour wwv main.png err
        [[ -z $(ls -A) ]] || echo "FAILED: $name: left $(ls -A) in the folder it ran in"
        [[ -z $(ls -A "$user") ]] || echo "FAILED: $name: made $(ls -A "$user") in the user's folders"
    ) | tee -a "$work/failures"
    check_terminal_run "${bin}orvademo" "$elsewhere" "$name"
    [[ -z $(ls -A "$elsewhere") ]] || fail "$name: orvademo left $(ls -A "$elsewhere")"
}

# The files beside the programs: data, manual pages, desktop entry, metainfo, icons, web page.
check_installed_files() {
    local prefix=$1 name=$2 page=$3
    for program in "${programs[@]}"; do
        [[ -x $prefix/bin/$program ]] || fail "$name: bin/$program missing"
        [[ -f $prefix/share/man/man1/$program.1.gz ]] || fail "$name: $program.1.gz missing"
    done
    for file in "${data_files[@]}"; do
        [[ -f $prefix/share/orvademo/$file ]] || fail "$name: share/orvademo/$file missing"
    done
    # A desktop entry for the terminal program and one for the desktop window, each starting a
    # program of the package.
    local entries
    entries=$(cat "$prefix"/share/applications/*orvademo*.desktop 2>/dev/null)
    [[ $entries == *$'Exec=orvademo\nIcon=orvademo\nTerminal=true'* ]] ||
        fail "$name: no desktop entry runs orvademo in a terminal"
    [[ $entries == *$'Exec=orvademo --window\nIcon=orvademo\nTerminal=false'* ]] ||
        fail "$name: no desktop entry opens orvademo's window"
    while read -r program; do
        [[ -x $prefix/bin/$program ]] || fail "$name: a desktop entry starts $program, not installed"
    done < <(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$prefix"/share/applications/*orvademo*.desktop)
    [[ -n $(find "$prefix/share/metainfo" -name '*.metainfo.xml' 2>/dev/null) ]] ||
        fail "$name: no metainfo"
    [[ -f $prefix/share/icons/hicolor/128x128/apps/orvademo.png ]] || fail "$name: no icon"
    if [[ $page == yes ]]; then
        for file in index.html orvademo.html service-worker.js; do
            [[ -f $prefix/share/orvademo/web/$file ]] || fail "$name: no $file in share/orvademo/web"
        done
    fi
}

# (The two below run in command substitutions: they note failures in $work/failures.)
# Builds the build's web page into BUILD/web when it is not there (as the web page's test
# does), so that the package holds one; says "yes" when there is a page.
ensure_web_page() {
    local build=$1
    if [[ ! -f $build/web/index.html ]] && command -v emcc >/dev/null; then
        ORVA_WEB_OUT="$build/web" ORVA_WEB_WASM_BUILD="$build/web-wasm" ORVA_TOOLS_BUILD="$build" \
            ORVA_WEB_FUNCTION_NAMES=1 "$source_dir/scripts/build-web.sh" >"$work/web.log" 2>&1 ||
            echo "FAILED: build-web.sh: $(tail -n 5 "$work/web.log")" >>"$work/failures"
    fi
    if [[ -f $build/web/index.html ]]; then echo yes; else echo no; fi
}

# Makes the Debian packages as Debian builds them (scripts/build-package.sh: a build tree of its
# own beside BUILD, with Debian's build flags, the build's web page in it) in FOLDER; prints the
# path of orvademo's, with orvademo-video's beside it. The tests that call it share that tree,
# one at a time.
make_package() {
    local build=$1 folder=$2
    mkdir -p "$folder"
    exec 8>"$build/package-build.lock"
    flock -w 1800 8 || { echo "FAILED: another test held the package build's lock" >>"$work/failures"; return 1; }
    local page=()
    [[ -f $build/web/index.html ]] && page=(ORVA_WEB_PAGE_DIR="$build/web")
    if ! env ORVA_PACKAGE_BUILD="$build/package-build" "${page[@]}" \
            "$source_dir/scripts/build-package.sh" "$folder" >"$folder.log" 2>&1; then
        echo "FAILED: build-package.sh: $(tail -n 5 "$folder.log")" >>"$work/failures"
        exec 8>&-
        return 1
    fi
    exec 8>&-
    local deb
    deb=$(find "$folder" -maxdepth 1 -name 'orvademo_*.deb' | head -n 1)
    [[ -n $deb ]] || { echo "FAILED: no orvademo_*.deb was made" >>"$work/failures"; return 1; }
    [[ -n $(find "$folder" -maxdepth 1 -name 'orvademo-video_*.deb') ]] ||
        { echo "FAILED: no orvademo-video_*.deb was made" >>"$work/failures"; return 1; }
    echo "$deb"
}

# The README's recording example with BIN's replay (a folder ending in /, or empty for PATH) run
# from FOLDER: the opening, then ESC, recorded as a video.
record_opening() {
    local bin=$1 folder=$2
    local keys
    keys=$(echo "$guided_keys" | cut -d, -f1-7),ESC
    (cd "$folder" && "${bin}orvademo-replay" --keys "$keys" --out run --pause 2 --video opening.mp4 \
        </dev/null 2>&1)
}
