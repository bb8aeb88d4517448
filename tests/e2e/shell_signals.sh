#!/usr/bin/env bash
# The ordinary ways of ending the program from outside save the game in play, as closing the
# window does: SIGHUP (the terminal closes), SIGINT, SIGQUIT, SIGTERM and SIGUSR1, each sent
# during a game, on the headless host and on the SDL desktop host under a virtual X server.
# The run ends with status 0, and the next start continues the very game the signal ended.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
for tool in xvfb-run xdotool; do
    command -v "$tool" > /dev/null || fail "$tool is not installed: the test package list has it"
done
signals="HUP INT QUIT TERM USR1"

# A player's folder past the first-start offer.
player_folder() {
    program_folder "$1"
    printf '<?xml version="1.0" encoding="UTF-8" ?>\n<KorvexXML>\n\t<Plays>7</Plays>\n</KorvexXML>\n' > "$1/data/config.xml"
}

# wait_for FILE: waits (at most 30 s) until FILE exists.
wait_for() {
    for _ in $(seq 3000); do
        [ -e "$1" ] && return 0
        sleep 0.01
    done
    return 1
}

# continues DIR [READY.json]: the saved game of DIR holds a game, and "Continue Last Game" brings
# it back (with the board, score and placements of READY.json when given).
continues() {
    local dir="$1" ready="${2:-}"
    [ "$(head -c 1 "$dir/data/zentback.dat" 2> /dev/null | od -An -tu1 | tr -d ' ')" = 1 ] ||
        fail "$dir: no game was saved"
    printf '1000 tap 120 124\n2000 tap 120 52\n6000 dump %s/continued.json\n6100 close\n' "$dir" > "$dir/continue.txt"
    "$ZENTILE" --headless --nosound --program-dir "$dir" --script "$dir/continue.txt" 2> "$dir/err.txt" ||
        fail "$dir: the continuing run failed: $(cat "$dir/err.txt")"
    python3 - "$dir/continued.json" "$ready" << 'PY' || fail "$dir: the game did not continue"
import json, sys
now = json.load(open(sys.argv[1]))
assert now["screenName"] == "In Game" and now["restoreCount"] == 1, f"not a continued game: {now['screenName']}"
if sys.argv[2]:
    then = json.load(open(sys.argv[2]))
    for key in ("board", "score", "shapesPlaced", "difficulty"):
        assert now[key] == then[key], f"{key}: {then[key]} before the signal, {now[key]} continued"
PY
}

# 1. The headless host: a game with a shape placed, then the clock stops (wait) for the signal.
for sig in $signals; do
    dir="$work/headless-$sig"
    player_folder "$dir"
    cat > "$dir/game.txt" << EOF
1000 tap 120 124
2000 tap 120 62
5100 move 120 293
5100 down 120 293
5400 up 120 293
5600 move 120 159
5600 down 120 159
5900 up 120 159
7000 dump $dir/ready.json
7100 wait $dir/never
60000 close
EOF
    # (A script's background job starts with SIGINT and SIGQUIT ignored, which the game keeps.)
    env --default-signal=INT,QUIT "$ZENTILE" --headless --nosound --program-dir "$dir" --script "$dir/game.txt" \
        2> "$dir/run-err.txt" &
    game=$!
    wait_for "$dir/ready.json" || { kill -KILL $game; fail "headless $sig: the game did not get going"; }
    kill -s "$sig" $game
    status=0
    wait $game || status=$?
    [ "$status" -eq 0 ] || fail "headless $sig: status $status: $(cat "$dir/run-err.txt")"
    [ ! -s "$dir/run-err.txt" ] || fail "headless $sig said: $(cat "$dir/run-err.txt")"
    continues "$dir" "$dir/ready.json"
done

# 2. The SDL host, each signal in a game under its own virtual X server, all at once (each server
# started once the one before shows its window, so no two pick the same display): Play Game,
# New Easy Game, and the signal once the game has been dealt.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
pids=()
for sig in $signals; do
    dir="$work/sdl-$sig"
    player_folder "$dir"
    # shellcheck disable=SC2016
    SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s "-screen 0 640x480x24" bash -c '
        env --default-signal=INT,QUIT "$1" --program-dir "$2" --scale 1 --nosound 2> "$2/run-err.txt" &
        game=$! window=""
        for _ in $(seq 300); do
            window="$(xdotool search --onlyvisible --name ZeNtIlE 2> /dev/null | head -1)" && [ -n "$window" ] && break
            sleep 0.05
        done
        touch "$2/shown"
        [ -n "$window" ] || { echo "no window" >&2; kill -KILL $game; exit 1; }
        sleep 1
        xdotool mousemove --window "$window" 120 124 click 1
        sleep 1
        xdotool mousemove --window "$window" 120 62 click 1
        sleep 4.5
        kill -s "$3" $game
        wait $game' _ "$ZENTILE" "$dir" "$sig" > "$dir/xvfb-out.txt" 2>&1 &
    pids+=($!)
    wait_for "$dir/shown" || fail "SDL $sig: the game did not start"
done
i=0
for sig in $signals; do
    status=0
    wait "${pids[$i]}" || status=$?
    i=$((i + 1))
    dir="$work/sdl-$sig"
    [ "$status" -eq 0 ] || fail "SDL $sig: status $status: $(cat "$dir/xvfb-out.txt" "$dir/run-err.txt" 2> /dev/null)"
    continues "$dir"
done
echo "signals: ok"
