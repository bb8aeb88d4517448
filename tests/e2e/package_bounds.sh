#!/usr/bin/env bash
# A package that declares a picture far larger than the game draws, or than its few bytes could
# give, is refused at once with the package's usual line: a 24-byte zentile-pda.kvp declaring
# 32767 by 32767 pixels, and an 8191-square one, stop the start in well under a second, using
# no more memory than a good start does (plus a little), instead of gigabytes.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1

program_folder "$work/good"
# measure DIR: runs a start on DIR; prints "STATUS SECONDS PEAK-KB", standard error in $work/err.txt.
measure() {
    python3 - "$ZENTILE" "$1" "$work/err.txt" << 'PY'
import resource, subprocess, sys, time
zentile, folder, err = sys.argv[1:4]
start = time.monotonic()
with open(err, "w") as e:
    status = subprocess.run([zentile, "--headless", "--nosound", "--program-dir", folder, "--max-frames", "3"],
                            stderr=e, timeout=60).returncode
print(status, round(time.monotonic() - start, 3), resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
PY
}
read -r status _ good_kb < <(measure "$work/good")
[ "$status" -eq 0 ] || fail "the good start failed: $(cat "$work/err.txt")"

for side in 7fff 1fff; do
    dir="$work/$side"
    cp -a "$work/good" "$dir"
    # "ZKVP", two reserved bytes, width, height, 24 bits, zlib, 8 stored bytes, and those 8 zeros.
    python3 -c "import sys; sys.stdout.buffer.write(bytes.fromhex('5a4b56500000$side${side}180100000008' + '00' * 8))" \
        > "$dir/data/zentile-pda.kvp"
    [ "$(stat -c %s "$dir/data/zentile-pda.kvp")" -eq 24 ] || fail "the package is not 24 bytes"
    read -r status seconds peak_kb < <(measure "$dir")
    [ "$status" -eq 1 ] || fail "$side: exit status $status: $(cat "$work/err.txt")"
    grep -q "data/zentile-pda.kvp: its picture is larger than the game draws" "$work/err.txt" ||
        fail "$side: not the package's line: $(cat "$work/err.txt")"
    [ "$(wc -l < "$work/err.txt")" -eq 1 ] || fail "$side: not one line: $(cat "$work/err.txt")"
    python3 -c "import sys; sys.exit(0 if float('$seconds') < 1.0 else 1)" || fail "$side: the refusal took $seconds s"
    [ "$peak_kb" -lt $((good_kb + 50 * 1024)) ] || fail "$side: the refusal took $peak_kb KB at its peak (a good start $good_kb KB)"
done
echo "package bounds: ok"
