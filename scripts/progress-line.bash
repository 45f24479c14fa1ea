# Sourced by the build scripts: show_progress LOG keeps every line of a build's output in LOG and,
# on a terminal, shows its progress lines one over the other on a single line.
show_progress() {
    local log=$1 line width
    width=$(tput cols 2>/dev/null || echo 80)
    while IFS= read -r line; do
        printf '%s\n' "$line" >>"$log"
        if [[ -t 1 && ( $line =~ ^\[\ *[0-9]+%\] || $line == "-- "* ) ]]; then
            printf '\r\033[K%s' "${line:0:width-1}"
        fi
    done
    if [[ -t 1 ]]; then printf '\r\033[K'; fi
}
