#!/usr/bin/env bash
# A second copy of the game started on the folder of a running one stops at once and
# leaves the first one's settings and scores alone.
source "$ZK_SOURCE_DIR/tests/frontend/e2e_common.sh" || exit 1
dir="$(new_program_dir shared)"
write_config "$dir" Plays=7 LastNameEntry=Kim

# The first copy starts (writing its files) and then idles for a long while.
cat > "$E2E_WORK/first.txt" <<SCRIPT
500 dump $E2E_WORK/started.json
3600000 close
SCRIPT
start_game "$dir" "$E2E_WORK/first.txt"
first=$E2E_PID
wait_for "$E2E_WORK/started.json" || { echo "FAIL: the first copy did not start" >&2; exit 1; }
before="$(cat "$dir/data/config.xml" "$dir/data/scores.khs" | md5sum)"

set +e
"$ZENTILE" --headless --program-dir "$dir" --max-frames 5 2> "$E2E_WORK/second.err"
status=$?
set -e
after="$(cat "$dir/data/config.xml" "$dir/data/scores.khs" | md5sum)"
kill "$first" 2>/dev/null || true
wait "$first" 2>/dev/null || true

# The refusal is the game's own: status 1 and one line saying why, naming the folder. Any other
# way of stopping (a crash, a signal, a failure of something else) is not a refusal.
expect "the second copy's exit status" "$status" 1
expect "lines the second copy wrote on standard error" "$(wc -l < "$E2E_WORK/second.err")" 1
grep -q "another copy of the game is already running on $dir" "$E2E_WORK/second.err" ||
    fail "the second copy did not refuse for the running one: $(head -c 200 "$E2E_WORK/second.err")"
expect "the first copy's files" "$after" "$before"
expect "Plays written by the first copy" "$(checks config "$dir/data/config.xml" Plays)" 8
echo "frontend_second_copy: ok ($(head -c 100 "$E2E_WORK/second.err"))"
