# Shared opening of the end-to-end scripts (sourced, not run): strict mode, the program and the
# built data/ from the environment, a work folder removed at exit, fail and a fresh program folder.
set -euo pipefail
: "${ZENTILE:?the program to run}" "${ZK_DATA_DIR:?the built data folder}"
# A harness that cannot find the game or its data says so and fails: a test that runs nothing
# has shown nothing.
[ -x "$ZENTILE" ] || { echo "FAIL: no program to run at $ZENTILE" >&2; exit 1; }
[ -f "$ZK_DATA_DIR/sounds.kar" ] || { echo "FAIL: no built data folder at $ZK_DATA_DIR" >&2; exit 1; }
command -v python3 > /dev/null || { echo "FAIL: python3 is not installed: the test package list has it" >&2; exit 1; }

# No run of the game (or anything else a script starts) may spin for more than two minutes of
# CPU: the longest takes a few seconds, even under the sanitizers. A game caught in a loop is
# stopped by the system and its script fails, instead of outliving the test's own time limit.
ulimit -t 120

# The game speaks the session's language; every script starts it in English unless it asks for
# another (the catalogues' and the layout's scripts do), or is run with ZK_KEEP_LOCALE=1 in the
# language it is given (the English pixel test runs the tour so).
if [ -z "${ZK_KEEP_LOCALE:-}" ]; then
    unset LANGUAGE LC_MESSAGES LANG
    export LC_ALL=C.UTF-8
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# fail MESSAGE...: stops the script with the message on standard error.
fail() { echo "FAIL: $*" >&2; exit 1; }

# program_folder DIR: makes DIR a program folder whose data/ is a copy of the built one without any
# of the player's files.
program_folder() {
    mkdir -p "$1"
    cp -r "$ZK_DATA_DIR" "$1/data"
    rm -f "$1/data/config.xml" "$1/data/scores.khs" "$1/data/zentback.dat"
}

# easy_game_start: the three script lines that start an Easy game on a first start, for a
# script's here-document ($(easy_game_start)): "Skip Example" on the title's offer, "Play Game",
# "New Easy Game". The game's intro then counts down; play starts at about 4.9 s.
easy_game_start() { printf '%s\n' "800 tap 120 185" "1600 tap 120 124" "2400 tap 120 62"; }

# saved_and_continued DIR: on a fresh program folder DIR, an Easy game with a shape placed is
# saved from the menu ($work/saved.json its state just before) and, in a second run, continued,
# another shape placed and quit ($work/continued.json on the game-over screen). It leaves
# DIR/data/last.rpl, the replay of a continued game.
saved_and_continued() {
    program_folder "$1"
    cat > "$work/save.txt" << SCRIPT
$(easy_game_start)
5100 tap 120 293
5600 move 120 159
5600 down 120 159
5900 up 120 159
7000 dump $work/saved.json
7200 key Escape
7600 tap 120 144
10500 close
SCRIPT
    cat > "$work/continue.txt" << SCRIPT
800 tap 120 185
1600 tap 120 124
2400 tap 120 52
3500 tap 120 293
3800 move 60 116
3800 down 60 116
4100 up 60 116
5000 key Escape
5500 tap 120 216
8500 dump $work/continued.json
9000 close
SCRIPT
    local run
    for run in save continue; do
        "$ZENTILE" --headless --nosound --program-dir "$1" --script "$work/$run.txt" 2> "$work/err.txt" ||
            fail "the $run run failed: $(cat "$work/err.txt")"
    done
}
