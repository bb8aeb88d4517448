#!/usr/bin/env bash
# What the game costs on the headless host: how soon the first frame is out,
# and how much memory a whole example game needs.
#
#   bench/headless_cost.sh [BUILD_DIR] [RUNS]
#
# Builds nothing: BUILD_DIR (default build/ of the source tree) must hold the
# built zentile and its data/.
#  1. Start-up: RUNS (default 20) starts with --max-frames 1 on a program
#     folder that has been started once before (so no first-start scores are
#     invented); the wall time from launch to the program's exit after its
#     first presented frame, median and range, in milliseconds. The time
#     after the frame (closing, writing the settings) is in it, so the time to
#     the first frame itself is at most this.
#  2. Memory: a first start that taps the offered "Watch Example" and lets
#     the computer play to the end of its game; the peak resident size
#     (VmHWM) of the process over the whole game, with the game's length on
#     the virtual clock and its score.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:-${ZK_BUILD_DIR:-$here/../build}}"
runs="${2:-20}"
program="$build/zentile"
[ -x "$program" ] || { echo "headless_cost: no program at $program (build it first)" >&2; exit 2; }
[ -d "$build/data" ] || { echo "headless_cost: no data/ in $build" >&2; exit 2; }

work="$(mktemp -d)"
pid=""
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2> /dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# A program folder with the shipped data only.
fresh_folder() {
    rm -rf "$1"
    mkdir -p "$1"
    cp -r "$build/data" "$1/data"
    rm -f "$1/data/config.xml" "$1/data/scores.khs" "$1/data/zentback.dat"
}

# --- 1. Start-up to the first frame --------------------------------------------
fresh_folder "$work/start"
"$program" --headless --program-dir "$work/start" --max-frames 1 > /dev/null
times=()
for _ in $(seq "$runs"); do
    t0="$(date +%s%N)"
    "$program" --headless --program-dir "$work/start" --max-frames 1 --frame-log "$work/start.log" > /dev/null
    t1="$(date +%s%N)"
    grep -q '^frame 1 ' "$work/start.log" || { echo "headless_cost: no frame was presented" >&2; exit 1; }
    times+=($(((t1 - t0) / 1000)))
done
printf '%s\n' "${times[@]}" | sort -n | awk -v runs="$runs" '
    { t[NR] = $1 }
    END {
        median = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
        printf "first frame: median %.1f ms, fastest %.1f ms, slowest %.1f ms over %d starts (launch to exit after frame 1)\n",
            median / 1000, t[1] / 1000, t[NR] / 1000, runs
    }'

# --- 2. A whole example game ---------------------------------------------------
# The first start offers the example at (120, 150); a dump every five seconds
# of the game's clock tells when it is over. Half an hour of the game's clock
# is far more than an example game lasts.
fresh_folder "$work/example"
limit=1800000
{
    echo "1000 tap 120 150"
    for t in $(seq 5000 5000 "$limit"); do echo "$t dump $work/dump-$t.json"; done
    echo "$((limit + 1)) close"
} > "$work/example.txt"

field() { grep -o "\"$2\": *[^,}]*" "$1" | head -1 | sed 's/^[^:]*: *//; s/"//g'; }

start_ns="$(date +%s%N)"
"$program" --headless --program-dir "$work/example" --script "$work/example.txt" > "$work/example.out" 2>&1 &
pid=$!
hwm=0
began=""
over=""
next=5000
while kill -0 "$pid" 2> /dev/null; do
    h="$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2> /dev/null || true)"
    [ -n "$h" ] && [ "$h" -gt "$hwm" ] && hwm="$h"
    # Read the dumps in order as they appear.
    # A dump is whole once the next one has been started.
    while [ -s "$work/dump-$next.json" ] && { [ -s "$work/dump-$((next + 5000)).json" ] || [ "$next" -ge "$limit" ]; }; do
        d="$work/dump-$next.json"
        screen="$(field "$d" screen)"
        [ -z "$began" ] && [ "$screen" = 0 ] && began="$next"
        if [ -n "$began" ] && [ "$(field "$d" ended)" = true ] && [ "$screen" != 0 ]; then
            over="$next"
            break 2
        fi
        next=$((next + 5000))
    done
    sleep 0.1
done
end_ns="$(date +%s%N)"
if [ -n "$over" ]; then
    # The game is over and the title is back: the peak is in.
    h="$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2> /dev/null || true)"
    [ -n "$h" ] && [ "$h" -gt "$hwm" ] && hwm="$h"
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    pid=""
    d="$work/dump-$over.json"
    echo "example game: over by $((over / 1000)) s of the game's clock (\"$(field "$d" endMessage)\", score $(field "$d" score)," \
        "$(field "$d" shapesPlaced) shapes placed), $(((end_ns - start_ns) / 1000000)) ms of wall time"
else
    wait "$pid" 2> /dev/null || true
    pid=""
    echo "example game: not over within $((limit / 1000)) s of the game's clock" >&2
    cat "$work/example.out" >&2
fi
echo "example game peak resident: $((hwm / 1024)) MB ($hwm kB VmHWM)"
[ -n "$over" ]
