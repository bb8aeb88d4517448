# Shared set-up of the front end's end-to-end scripts (sourced, not run), on top of the one
# of all end-to-end scripts. Needs ZENTILE (the program), ZK_DATA_DIR (the built data/) and
# ZK_SOURCE_DIR.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
: "${ZK_SOURCE_DIR:?the source tree}"

E2E_WORK="$work"
E2E_BACKGROUND=()
e2e_cleanup() {
    local pid
    for pid in "${E2E_BACKGROUND[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$E2E_WORK"
}
trap e2e_cleanup EXIT

checks() { python3 "$ZK_SOURCE_DIR/tests/frontend/e2e_checks.py" "$@"; }

# new_program_dir NAME: a program folder with only the shipped data (none of the player's files).
new_program_dir() {
    program_folder "$E2E_WORK/$1"
    echo "$E2E_WORK/$1"
}

# write_config DIR LINES...: a settings file holding the given "Key=Value" pairs.
write_config() {
    local dir="$1"; shift
    {
        printf '<?xml version="1.0" encoding="UTF-8" ?>\n<KorvexXML>\n'
        for kv in "$@"; do printf '\t<%s>%s</%s>\n' "${kv%%=*}" "${kv#*=}" "${kv%%=*}"; done
        printf '</KorvexXML>\n'
    } > "$dir/data/config.xml"
}

# run_game DIR SCRIPT [OPTION...]: runs the program headless on DIR with the script (and
# any further options); fails on a non-zero exit.
run_game() {
    "$ZENTILE" --headless --program-dir "$1" --script "$2" "${@:3}"
}

# start_game DIR SCRIPT: runs the program in the background (stopped at exit at the
# latest); its process id is in E2E_PID.
start_game() {
    "$ZENTILE" --headless --program-dir "$1" --script "$2" &
    E2E_PID=$!
    E2E_BACKGROUND+=("$E2E_PID")
}

# wait_for FILE: waits up to 30 seconds for a file to appear; false if it does not.
wait_for() {
    local i
    for i in $(seq 1 600); do
        [ -s "$1" ] && return 0
        sleep 0.05
    done
    return 1
}

# json FILE KEY: one top-level value of a dump.
json() { python3 -c "import json,sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])" "$1" "$2"; }

# expect WHAT ACTUAL WANTED
expect() {
    [ "$2" = "$3" ] || fail "$1: got '$2', wanted '$3'"
}
