#!/usr/bin/env bash
# The same taps give the same game: scripts played on the headless host before
# the in-game screens made their moves through the rules' events (with the
# replays they left then, in tests/rules/replays) leave the very same last.rpl
# today, and each replay verifies to the score it had.
source "$(dirname "${BASH_SOURCE[0]}")/../support/e2e_setup.sh" || exit 1
fixtures="$ZK_SOURCE_DIR/tests/rules/replays"
for name in played-stylus played-medium played-hard; do
    program_folder "$work/$name"
    "$ZENTILE" --headless --nosound --program-dir "$work/$name" --script "$fixtures/$name.txt" 2> "$work/$name.err" ||
        fail "$name: the run failed: $(cat "$work/$name.err")"
    replay="$work/$name/data/last.rpl"
    [ -f "$replay" ] || fail "$name: no last.rpl after the game"
    cmp -s "$replay" "$fixtures/$name.rpl" || fail "$name: the game went differently from the one recorded before"
    expected="$(awk -v f="$name.rpl" '$1 == f { print $2 }' "$fixtures/scores.txt")"
    out="$("$ZENTILE" --verify-replay "$replay")" || fail "$name: the replay did not verify"
    [ "$out" = "$expected" ] || fail "$name: the replay ended with $out, not $expected"
done
echo "replay same games: ok"
