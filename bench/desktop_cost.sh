#!/usr/bin/env bash
# What the desktop game costs the machine, state by state, beside other programs.
#
#   bench/desktop_cost.sh [--runs N] [--seconds S] [--build DIR] [--states LIST]
#                         [--game-args 'ARGS'] [--config FILE] [--compare 'COMMAND ARGS'] ...
#
# Runs the built SDL program (DIR/zentile with DIR/data, default build/ of the
# source tree) on a virtual X server with no window manager, at --scale 2 and
# with SDL's dummy audio driver, the game pinned to one core and the X server
# to another. Builds nothing. In each state it waits for the state to settle,
# then measures S seconds (default 10) and prints one line of a table:
#
#   cpu%      processor time of the game (all threads, from schedstat), in
#             percent of one core; xcpu% the same for the X server
#   wake/s    context switches (voluntary + involuntary) per second of every
#             thread of the game; main/s the main thread's, other/s the rest
#             (SDL's audio thread)
#   frames/s  frames run per second; shown/s pictures that reached the window
#             (X puts or surface updates: a frame equal to the last sends none)
#   thr       threads at the end; rss peak resident size (VmHWM) in MB
#   in50 in99 input to picture, median and 99th percentile in ms: from the X
#             server's stamp on a pointer event to the X call that sends the
#             picture it changed (states with a moving pointer only)
#   rd50 rd99 the same from the moment the game read the event
#
# States: title, pointer (the title while xdotool moves the mouse over it about
# 100 times a second), game (a game standing still), paused (P), unfocused
# (another window took the focus), drag (a shape carried while the mouse moves
# as in pointer), full (the title at full screen on a 1920x1080 screen). Each
# figure is the median of N runs (default 3). The frame starts of
# the title runs also give the pacing (median and 99th percentile of the
# interval between frame starts), and the first frames the start-up time.
#
# --game-args gives the game more arguments (--nomusic: the cost of the music
# is the difference of two tables).
# --config FILE starts each run with FILE as the player's config.xml; without
# it every run starts as a new player. bench/returning_player.xml is a player
# past the first games with the music off (no audio thread), the figures the
# goals are given in.
#
# --compare runs another program the same way (a player's other games) in the
# states that need no knowledge of it: started, unfocused and drag (the mouse
# moving over its window); the rest of its table says n/a. The programs it is
# usually given are Debian's blockattack and primrose; they are needed only
# here, so no package list installs them:
#   apt-get install blockattack primrose
#   bench/desktop_cost.sh --config bench/returning_player.xml \
#       --compare /usr/games/blockattack --compare /usr/games/primrose
#
# Processor time sums every thread alive at the end of the window; a thread
# that ended inside it is not counted.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${ZK_BUILD_DIR:-$here/../build}"
runs=3
seconds=10
states="title pointer game paused unfocused drag full"
others=()
config=""
game_args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs="$2"; shift 2 ;;
        --seconds) seconds="$2"; shift 2 ;;
        --build) build="$2"; shift 2 ;;
        --states) states="$2"; shift 2 ;;
        --compare) others+=("$2"); shift 2 ;;
        --config) config="$2"; shift 2 ;;
        # shellcheck disable=SC2206
        --game-args) game_args+=($2); shift 2 ;;
        -h|--help) awk 'NR > 1 && !/^#/ {exit} NR > 1' "$0"; exit 0 ;;
        *) echo "desktop_cost: unknown argument $1 (try --help)" >&2; exit 2 ;;
    esac
done
program="$build/zentile"
[ -x "$program" ] || { echo "desktop_cost: no program at $program (build it first)" >&2; exit 2; }
[ -d "$build/data" ] || { echo "desktop_cost: no data/ in $build" >&2; exit 2; }
for tool in Xvfb xdotool xlogo taskset python3; do
    command -v "$tool" > /dev/null || { echo "desktop_cost: $tool is not installed" >&2; exit 2; }
done

# Two cores of the ones this process may use: the game's and the X server's.
read -r game_core x_core < <(python3 -c 'import os; c = sorted(os.sched_getaffinity(0)); print(c[0], c[1] if len(c) > 1 else c[0])')

work="$(mktemp -d)"
xpid=""
gpid=""
cleanup() {
    [ -n "$gpid" ] && kill "$gpid" 2> /dev/null || true
    [ -n "$xpid" ] && kill "$xpid" 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

now_ms() { date +%s%3N; }

# Starts a bare X server of the given size on the X core; sets xpid and DISPLAY.
start_x() {
    local size="$1" fifo="$work/displayfd"
    rm -f "$fifo"
    mkfifo "$fifo"
    taskset -c "$x_core" Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3> "$fifo" > /dev/null 2>&1 &
    xpid=$!
    local n
    read -r n < "$fifo"
    export DISPLAY=":$n"
}
stop_x() {
    kill "$xpid" 2> /dev/null || true
    wait "$xpid" 2> /dev/null || true
    xpid=""
}

# Processor time of a process in nanoseconds: the sum of its threads' run
# time from schedstat (finer than the clock ticks of /proc/PID/stat). Summed
# in the shell's 64-bit arithmetic: a busy program passes 2^31 ns in seconds.
cpu_ns() {
    local sum=0 f ns rest
    for f in /proc/"$1"/task/*/schedstat; do
        read -r ns rest < "$f" 2> /dev/null || continue
        sum=$((sum + ns))
    done
    echo "$sum"
}
# Context switches of the main thread, and of all threads: "MAIN ALL".
switches() {
    local pid="$1" main=0 all=0 t n
    for t in /proc/"$pid"/task/*; do
        n="$(awk '/^(non)?voluntary_ctxt_switches:/ {s += $2} END {print s + 0}' "$t/status" 2> /dev/null || echo 0)"
        all=$((all + n))
        [ "${t##*/}" = "$pid" ] && main="$n"
    done
    echo "$main $all"
}

# Window coordinates of a back-buffer point at --scale 2.
click() { xdotool mousemove --window "$1" $(($2 * 2)) $(($3 * 2)) click 1; }

# Another window takes the keyboard focus (there is no window manager to ask).
take_focus() {
    taskset -c "$x_core" xlogo -geometry 100x100+0+0 > /dev/null 2>&1 &
    echo $! > "$work/xlogo"
    local other
    other="$(timeout 10 xdotool search --sync --onlyvisible --name '^xlogo$' 2> /dev/null | head -1 || true)"
    [ -n "$other" ] && xdotool windowfocus --sync "$other"
}

# Drives the game from its title to the state; the window is $1.
enter_state() {
    local win="$1" state="$2"
    case "$state" in
        title|pointer|full) sleep 2 ;;
        *)
            sleep 1.5
            # A new player's title offers the example first: "Skip Example".
            [ -z "$config" ] && { click "$win" 120 185; sleep 0.8; }
            click "$win" 120 124; sleep 0.8   # Play Game
            click "$win" 120 62; sleep 4      # New Easy Game, then the count-down
            case "$state" in
                paused) xdotool key --window "$win" p; sleep 1.5 ;;
                unfocused) take_focus; sleep 1.5 ;;
                drag) xdotool mousemove --window "$win" 240 586 mousedown 1; sleep 0.1
                    xdotool mousemove --window "$win" 240 318; sleep 1 ;;
                *) sleep 1 ;;
            esac ;;
    esac
}

# The mouse moving over the window, about 100 times a second, until killed.
mouse_storm() {
    local win="$1" args=() i
    for i in $(seq 0 199); do
        args+=(mousemove --window "$win" $((120 + (i % 20) * 12)) $((200 + (i % 10) * 20)) sleep 0.01)
    done
    while :; do taskset -c "$x_core" xdotool "${args[@]}" 2> /dev/null || break; done
}

# One measured run: prints "cpu xcpu wake main other frames shown threads rssMB in50 in99 rd50 rd99".
# $1 state, $2.. the command (empty: the game).
measure() {
    local state="$1"
    shift
    local size="1024x768"
    [ "$state" = full ] && size="1920x1080"
    start_x "$size"
    local log="$work/frames.txt" launched
    rm -f "$log" "$work/xlogo"
    rm -rf "$work/prog"
    mkdir -p "$work/prog"
    cp -r "$build/data" "$work/prog/data"
    rm -f "$work/prog/data/config.xml" "$work/prog/data/scores.khs" "$work/prog/data/zentback.dat"
    [ -n "$config" ] && cp "$config" "$work/prog/data/config.xml"
    launched="$(now_ms)"
    if [ $# -eq 0 ]; then
        local extra=()
        [ "$state" = full ] && extra=(--fullscreen)
        extra+=("${game_args[@]}")
        SDL_AUDIODRIVER=dummy taskset -c "$game_core" "$program" --program-dir "$work/prog" --scale 2 "${extra[@]}" \
            --frame-log "$log" > "$work/out.txt" 2>&1 &
    else
        # shellcheck disable=SC2086
        taskset -c "$game_core" $* > "$work/out.txt" 2>&1 &
    fi
    gpid=$!
    local win
    win="$(timeout 10 xdotool search --sync --onlyvisible --pid "$gpid" 2> /dev/null | head -1 || true)"
    [ -n "$win" ] || win="$(xdotool search --onlyvisible --name . 2> /dev/null | head -1 || true)"
    if [ $# -eq 0 ]; then
        enter_state "$win" "$state"
    else
        sleep 2
        if [ "$state" = unfocused ]; then take_focus; sleep 1; fi
    fi
    local storm=""
    if [ "$state" = drag ] || [ "$state" = pointer ]; then
        mouse_storm "$win" &
        storm=$!
        sleep 1
    fi
    local t0 x0 s0 w0 t1 x1 s1 w1 from to
    t0="$(cpu_ns "$gpid")"; x0="$(cpu_ns "$xpid")"; s0="$(switches "$gpid")"; w0="$(now_ms)"
    sleep "$seconds"
    t1="$(cpu_ns "$gpid")"; x1="$(cpu_ns "$xpid")"; s1="$(switches "$gpid")"; w1="$(now_ms)"
    local threads hwm
    threads="$(awk '/^Threads:/ {print $2}' "/proc/$gpid/status" 2> /dev/null || echo 0)"
    hwm="$(awk '/^VmHWM:/ {print $2}' "/proc/$gpid/status" 2> /dev/null || echo 0)"
    if [ -n "$storm" ]; then kill "$storm" 2> /dev/null || true; wait "$storm" 2> /dev/null || true; fi
    [ -s "$work/xlogo" ] && kill "$(cat "$work/xlogo")" 2> /dev/null || true
    kill -TERM "$gpid" 2> /dev/null || true
    wait "$gpid" 2> /dev/null || true
    gpid=""
    stop_x
    from=$((w0 - launched))
    to=$((w1 - launched))
    if [ $# -eq 0 ] && [ -s "$log" ]; then
        [ "$state" = title ] && awk '$1 == "frame" {print $3}' "$log" >> "$work/pacing.txt"
        awk '$1 == "frame" && $2 == 1 {print $3}' "$log" >> "$work/first.txt"
    else
        : > "$log"
    fi
    python3 - "$t0" "$t1" "$x0" "$x1" "$s0" "$s1" "$w0" "$w1" "$threads" "$hwm" "$from" "$to" "$log" "$#" << 'EOF'
import sys
t0, t1, x0, x1 = (int(v) for v in sys.argv[1:5])
m0, a0 = (int(v) for v in sys.argv[5].split())
m1, a1 = (int(v) for v in sys.argv[6].split())
w0, w1 = (int(v) for v in sys.argv[7:9])
threads, hwm = sys.argv[9:11]
a, b = int(sys.argv[11]), int(sys.argv[12])
other = sys.argv[14] != "0"
sec = (w1 - w0) / 1000
# The frame log: frames run inside the window, the pictures sent between its
# first and last frame (builds that log no such count give n/a), and the
# input-to-picture delays of pictures sent inside it.
frames, sent, old, server, read = 0, [], False, [], []
for line in open(sys.argv[13]):
    f = line.split()
    if len(f) >= 3 and f[0] == "frame" and a <= int(f[2]) < b:
        frames += 1
        if len(f) >= 5: sent.append(int(f[4]))
        else: old = True
    elif len(f) >= 4 and f[0] == "latency" and a <= int(f[1]) < b:
        read.append(int(f[2]) / 1000)
        if int(f[3]) >= 0: server.append(int(f[3]))
rate = lambda n: "%.1f" % (n / sec)
def pct(v, q):
    if not v: return "n/a"
    v = sorted(v)
    return "%.1f" % v[min(len(v) - 1, int(q * len(v)))]
shown = "n/a" if other or old or not sent else rate(sent[-1] - sent[0])
print("%.2f %.2f %.1f %.1f %.1f %s %s %s %.1f %s %s %s %s" % (100 * (t1 - t0) / 1e9 / sec,
      100 * (x1 - x0) / 1e9 / sec, (a1 - a0) / sec, (m1 - m0) / sec, ((a1 - a0) - (m1 - m0)) / sec,
      "n/a" if other else rate(frames), shown, threads, int(hwm) / 1024,
      pct(server, 0.5), pct(server, 0.99), pct(read, 0.5), pct(read, 0.99)))
EOF
}

# Median of each column over the runs of one state.
median_row() {
    python3 -c '
import sys
rows = [l.split() for l in sys.stdin if l.strip()]
out = []
for col in zip(*rows):
    nums = [float(v) for v in col if v != "n/a"]
    if not nums: out.append("n/a"); continue
    nums.sort(); m = nums[len(nums) // 2] if len(nums) % 2 else (nums[len(nums) // 2 - 1] + nums[len(nums) // 2]) / 2
    out.append("%g" % m)
print(" ".join(out))'
}

table() {
    local name="$1" list="$2"
    shift 2
    echo "== $name (median of $runs runs, $seconds s each; game on core $game_core, X server on core $x_core)"
    printf "%-10s %7s %7s %8s %8s %8s %9s %8s %4s %6s %5s %5s %5s %5s\n" state "cpu%" "xcpu%" "wake/s" "main/s" \
        "other/s" "frames/s" "shown/s" thr "rssMB" in50 in99 rd50 rd99
    local state run
    for state in $list; do
        : > "$work/rows.txt"
        for run in $(seq "$runs"); do measure "$state" "$@" >> "$work/rows.txt"; done
        # shellcheck disable=SC2046
        printf "%-10s %7s %7s %8s %8s %8s %9s %8s %4s %6s %5s %5s %5s %5s\n" "$state" $(median_row < "$work/rows.txt")
    done
}

: > "$work/pacing.txt"
: > "$work/first.txt"
table "zentile --scale 2${game_args[*]:+ ${game_args[*]}}" "$states"
if [ -s "$work/pacing.txt" ]; then
    python3 - "$work/pacing.txt" << 'EOF'
import sys
starts = [int(l) for l in open(sys.argv[1])]
gaps = sorted(b - a for a, b in zip(starts, starts[1:]) if b > a)
if gaps:
    p = lambda q: gaps[min(len(gaps) - 1, int(q * len(gaps)))]
    print("pacing (title): %d intervals between frame starts, median %d ms, 99th percentile %d ms, longest %d ms"
          % (len(gaps), p(0.5), p(0.99), gaps[-1]))
EOF
fi
if [ -s "$work/first.txt" ]; then
    sort -n "$work/first.txt" | awk '{v[NR] = $1} END {printf "start-up: the first frame starts %d ms after the clock is taken (median of %d starts)\n", v[int((NR + 1) / 2)], NR}'
fi
for other in "${others[@]}"; do
    echo
    # shellcheck disable=SC2086
    table "$other" "started unfocused drag" $other
done
