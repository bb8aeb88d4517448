#!/usr/bin/env bash
# What the desktop game costs the machine while it sits on the title screen.
#
#   bench/desktop_cost.sh [BUILD_DIR] [SECONDS]
#
# Runs the built SDL program (BUILD_DIR/zentile with BUILD_DIR/data, default
# build/ of the source tree) under a virtual X server at --scale 2 with the
# dummy audio driver, for SECONDS (default 20) of frames at the game's 43 a
# second, ended cleanly by --max-frames. Builds nothing. Prints the processor
# time of the whole process (user + system, all threads) in percent of one
# core, over the whole run and over its steady part after start-up, the most
# threads it ran at once and its peak resident size (VmHWM). Further program
# options may be given in ZK_COST_EXTRA, for example "--nosound" or
# "--fullscreen".
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:-${ZK_BUILD_DIR:-$here/../build}}"
seconds="${2:-20}"
program="$build/zentile"
[ -x "$program" ] || { echo "desktop_cost: no program at $program (build it first)" >&2; exit 2; }
[ -d "$build/data" ] || { echo "desktop_cost: no data/ in $build" >&2; exit 2; }
command -v xvfb-run > /dev/null || { echo "desktop_cost: xvfb-run is not installed" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A fresh program folder, so the player's own files in the build stay as they are.
mkdir -p "$work/prog"
cp -r "$build/data" "$work/prog/data"
rm -f "$work/prog/data/config.xml" "$work/prog/data/scores.khs" "$work/prog/data/zentback.dat"

frames=$((seconds * 43))
hz="$(getconf CLK_TCK)"

# The game writes its pid before it becomes the program, so what is watched is
# the game itself and not the X server or the wrapper. ZK_COST_EXTRA is split
# into words on purpose.
# shellcheck disable=SC2016,SC2086
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24" \
    bash -c 'echo $$ > "$1"; shift; exec "$@"' _ "$work/pid" \
    "$program" --program-dir "$work/prog" --scale 2 ${ZK_COST_EXTRA:-} --max-frames "$frames" --frame-log "$work/frames.txt" \
    > "$work/out.txt" 2>&1 &
runner=$!

for _ in $(seq 200); do
    [ -s "$work/pid" ] && break
    sleep 0.05
done
[ -s "$work/pid" ] || { echo "desktop_cost: the game did not start" >&2; cat "$work/out.txt" >&2; exit 1; }
pid="$(cat "$work/pid")"

# CPU ticks (utime + stime, fields 14 and 15 after the command name) of the process.
ticks() {
    local stat
    stat="$(cat "/proc/$pid/stat" 2> /dev/null)" || return 1
    stat="${stat##*) }"
    # shellcheck disable=SC2086
    set -- $stat
    echo $((${12} + ${13}))
}
now_ms() { date +%s%3N; }

start_ms="$(now_ms)"
threads=0
hwm=0
steady_ticks=""
steady_ms=""
last_ticks=0
last_ms="$start_ms"
while [ -d "/proc/$pid" ]; do
    if t="$(ticks)"; then
        last_ticks="$t"
        last_ms="$(now_ms)"
        # Start-up (loading the packages, opening the window) is over after two seconds.
        if [ -z "$steady_ticks" ] && [ $((last_ms - start_ms)) -ge 2000 ]; then
            steady_ticks="$t"
            steady_ms="$last_ms"
        fi
    fi
    n="$(awk '/^Threads:/ {print $2}' "/proc/$pid/status" 2> /dev/null || true)"
    h="$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2> /dev/null || true)"
    [ -n "$n" ] && [ "$n" -gt "$threads" ] && threads="$n"
    [ -n "$h" ] && [ "$h" -gt "$hwm" ] && hwm="$h"
    sleep 0.02
done
status=0
wait "$runner" || status=$?
[ "$status" = 0 ] || { echo "desktop_cost: the game exited with $status" >&2; cat "$work/out.txt" >&2; exit 1; }

presented="$(grep -c '^frame ' "$work/frames.txt" || true)"
first="$(awk '$1 == "frame" && $2 == 1 {print $3}' "$work/frames.txt")"
lastf="$(awk '$1 == "frame" {t = $3} END {print t}' "$work/frames.txt")"
wall=$((last_ms - start_ms))
percent() { awk -v t="$1" -v hz="$hz" -v ms="$2" 'BEGIN { if (ms <= 0) print "n/a"; else printf "%.1f", 100 * t / hz / (ms / 1000) }'; }

echo "desktop cost: $presented frames at --scale 2 over $wall ms (frames $first to $lastf ms of the game's clock)"
echo "cpu, whole run:      $(percent "$last_ticks" "$wall") % of one core ($last_ticks ticks of 1/$hz s)"
if [ -n "$steady_ticks" ]; then
    echo "cpu, after start-up: $(percent $((last_ticks - steady_ticks)) $((last_ms - steady_ms))) % of one core"
fi
echo "threads, most:       $threads"
echo "peak resident:       $((hwm / 1024)) MB ($hwm kB VmHWM)"
