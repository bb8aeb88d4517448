#!/usr/bin/env bash
# The headless runner end to end: scripted taps and keys, frames 23 virtual ms
# apart, shots at known times, the three ways to close (close, message 1023,
# --max-frames) each running the exit handler with status 0, comments after a
# line's arguments, and a bad script line stopping the run with a message that
# names the line.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
program_folder "$work/prog"

# Frames in a frame log must follow each other by exactly 23 ms.
check_pacing() {
    python3 - "$1" <<'PY'
import sys
times = [int(l.split()[2]) for l in open(sys.argv[1]) if l.startswith("frame ")]
assert len(times) >= 3, times
gaps = {b - a for a, b in zip(times, times[1:])}
assert gaps == {23}, sorted(gaps)
assert times[0] == 0, times[0]
PY
}

png_size() {
    python3 - "$1" <<'PY'
import struct, sys
d = open(sys.argv[1], "rb").read()
assert d[:8] == b"\x89PNG\r\n\x1a\n"
w, h = struct.unpack(">II", d[16:24])
print(f"{w}x{h}")
PY
}

# 1. A script that moves, taps, presses keys, types, shoots and closes.
cat > "$work/play.txt" <<'S'
# time command ...
0 move 10 10
46 tap 120 160
92 key Return
115 keydown Left
138 keyup Left
161 type hello #world
184 down 60 70 1
207 up 60 70 1
230 shot shot-230.png
460 close
S
(cd "$work" && "$ZENTILE" --headless --program-dir "$work/prog" --script play.txt --frame-log frames.txt) \
    || fail "scripted run exited with $?"
check_pacing "$work/frames.txt" || fail "frames are not 23 ms apart"
grep -q '^exit-handler ' "$work/frames.txt" || fail "the close did not run the exit handler"
[ "$(png_size "$work/shot-230.png")" = "240x320" ] || fail "the shot is not a 240x320 PNG"
last=$(grep '^frame ' "$work/frames.txt" | tail -1 | cut -d' ' -f3)
# The close is taken at the first turn at or after 460 ms, after the frame of 437 ms.
[ "$last" = 437 ] || fail "the close at 460 ms came after a frame at $last ms"

# 2. The same script gives the same frames bit for bit.
(cd "$work" && mv shot-230.png first.png && "$ZENTILE" --headless --program-dir "$work/prog" --script play.txt) \
    || fail "second run exited with $?"
cmp -s "$work/first.png" "$work/shot-230.png" || fail "two runs of one script gave different frames"

# 3. Message 1023 closes like a close request.
printf '100 msg1023\n' > "$work/ext.txt"
(cd "$work" && "$ZENTILE" --headless --program-dir "$work/prog" --script ext.txt --frame-log ext-frames.txt) \
    || fail "message 1023 run exited with $?"
grep -q '^exit-handler ' "$work/ext-frames.txt" || fail "message 1023 did not run the exit handler"

# 4. --max-frames closes after exactly that many frames.
"$ZENTILE" --headless --program-dir "$work/prog" --max-frames 7 --frame-log "$work/max.txt" \
    || fail "--max-frames run exited with $?"
[ "$(grep -c '^frame ' "$work/max.txt")" = 7 ] || fail "--max-frames 7 ran $(grep -c '^frame ' "$work/max.txt") frames"
grep -q '^exit-handler ' "$work/max.txt" || fail "--max-frames did not run the exit handler"

# 5. A run that nothing would end ends anyway: an empty script, one cut off before its close,
# and no script at all, each without --max-frames, close after their last line with one line
# and status 2, the exit handler run; a hang fails here instead of stopping the test.
: > "$work/empty.txt"
printf '100 tap 120 124
300 key Escape
' > "$work/cut.txt"
for script in empty.txt cut.txt ""; do
    args=()
    [ -z "$script" ] || args=(--script "$work/$script")
    status=0
    timeout 20 "$ZENTILE" --headless --nosound --program-dir "$work/prog" "${args[@]}" --frame-log "$work/ends.txt" \
        2> "$work/err.txt" || status=$?
    [ "$status" -ne 124 ] || fail "a run with ${script:-no script} did not end"
    [ "$status" -eq 2 ] || fail "a run with ${script:-no script} ended with status $status"
    [ "$(wc -l < "$work/err.txt")" -eq 1 ] || fail "${script:-no script}: not one line: $(cat "$work/err.txt")"
    if [ -n "$script" ]; then
        grep -q "^zentile: the script $work/$script ended without a close; closing$" "$work/err.txt" ||
            fail "$script: $(cat "$work/err.txt")"
    else
        grep -q "without --script or --max-frames" "$work/err.txt" || fail "no script: $(cat "$work/err.txt")"
    fi
    grep -q '^exit-handler ' "$work/ends.txt" || fail "${script:-no script}: the exit handler did not run"
    # The cut-off script ran to its end first: its last line at 300 ms came before the close.
    [ "$script" != cut.txt ] || [ "$(grep '^exit-handler ' "$work/ends.txt" | cut -d' ' -f2)" -ge 300 ] ||
        fail "cut.txt was closed before its last line"
done

# 6. A bad line stops the run before it starts, naming the line.
for bad in '10 jump 3 4' 'soon close' '10 tap 5' '10 key NoSuchKey' '10 down 1 2 9'; do
    printf '0 move 1 1\n%s\n' "$bad" > "$work/bad.txt"
    status=0
    "$ZENTILE" --headless --program-dir "$work/prog" --script "$work/bad.txt" 2> "$work/err.txt" || status=$?
    [ "$status" -ne 0 ] || fail "bad line '$bad' was accepted"
    grep -q 'line 2' "$work/err.txt" || fail "the message for '$bad' does not name line 2: $(cat "$work/err.txt")"
done

# A '#' starts a comment anywhere but in the text of `type`.
printf '10 move 5 6#here\n  20 tap 7 8 # there\n30 close#now\n' > "$work/comments.txt"
"$ZENTILE" --headless --program-dir "$work/prog" --script "$work/comments.txt" 2> "$work/err.txt" \
    || fail "comments after the arguments were refused: $(cat "$work/err.txt")"
printf '0 move 1 1\n10 type#x\n' > "$work/bad.txt"
! "$ZENTILE" --headless --program-dir "$work/prog" --script "$work/bad.txt" 2> /dev/null \
    || fail "type with nothing after it but a comment was accepted"

# 7. Bad command lines.
for args in "--scale 0" "--max-frames" "--bogus" "--script x.txt"; do
    status=0
    # shellcheck disable=SC2086
    "$ZENTILE" $args --program-dir "$work/prog" 2> /dev/null || status=$?
    [ "$status" -ne 0 ] || fail "'$args' was accepted"
done
# Read whole first: grep -q stops at its match, and the rest of the text would then go to a
# closed pipe.
help_text="$("$ZENTILE" --help)"
grep -q -- '--headless' <<< "$help_text" || fail "--help does not list --headless"
"$ZENTILE" --version | grep -q '^zentile ' || fail "--version"
echo "shell runner: ok"
