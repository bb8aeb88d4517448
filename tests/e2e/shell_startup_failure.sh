#!/usr/bin/env bash
# Start-up that cannot go on ends with a non-zero status and one line on
# standard error: no data/ folder, a data/ that is not a folder, a data/
# without the picture packages, and a second copy started on a folder whose
# lock another process holds (which must leave that folder's files alone).
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
holder=""
cleanup() {
    [ -n "$holder" ] && kill "$holder" 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

expect_one_line_failure() {
    local what="$1"; shift
    local status=0
    "$@" > /dev/null 2> "$work/err.txt" || status=$?
    [ "$status" -ne 0 ] || fail "$what: exit status 0"
    [ "$(wc -l < "$work/err.txt")" -eq 1 ] || fail "$what: standard error is not one line: $(cat "$work/err.txt")"
}

mkdir -p "$work/empty"
expect_one_line_failure "no data folder" "$ZENTILE" --headless --program-dir "$work/empty" --max-frames 3

mkdir -p "$work/file"
touch "$work/file/data"
expect_one_line_failure "data is a file" "$ZENTILE" --headless --program-dir "$work/file" --max-frames 3

# A data/ folder without the picture packages cannot start, and says why.
mkdir -p "$work/nopackages/data"
expect_one_line_failure "missing packages" "$ZENTILE" --headless --program-dir "$work/nopackages" --max-frames 3
grep -q 'picture packages' "$work/err.txt" || fail "missing packages: $(cat "$work/err.txt")"

# A second copy on a locked folder.
program_folder "$work/prog"
python3 -c '
import fcntl, sys, time
f = open(sys.argv[1], "a")
fcntl.flock(f, fcntl.LOCK_EX)
print("locked", flush=True)
time.sleep(60)
' "$work/prog/data/.zentile.lock" > "$work/holder.txt" &
holder=$!
for _ in $(seq 100); do grep -q locked "$work/holder.txt" 2> /dev/null && break; sleep 0.05; done
before="$(cd "$work/prog/data" && ls -la --time-style=+%s.%N | sort)"
expect_one_line_failure "second copy" "$ZENTILE" --headless --program-dir "$work/prog" --max-frames 3
grep -q 'another copy' "$work/err.txt" || fail "second copy: $(cat "$work/err.txt")"
after="$(cd "$work/prog/data" && ls -la --time-style=+%s.%N | sort)"
[ "$before" = "$after" ] || fail "the second copy touched the first one's files"
kill "$holder"
wait "$holder" 2> /dev/null || true
holder=""
"$ZENTILE" --headless --program-dir "$work/prog" --max-frames 3 || fail "the folder stays locked after the first copy ends"
echo "shell start-up failures: ok"
