#!/usr/bin/env bash
# Daily games on faked days (ZENTILE_TEST_DATE, which only the headless host reads): the first
# finished game of a day counts for it, a second one that day is practice, the streak runs over
# days in a row and a missed day breaks it, and stats.dat keeps it all for the next start, where
# the Statistics screen and the calendar show it.
source "$ZK_SOURCE_DIR/tests/frontend/e2e_common.sh" || exit 1
dir="$(new_program_dir daily)"
write_config "$dir" Plays=9

# play_daily DAY NAME: one daily game on DAY, left alone until nothing fits; the dump NAME.json
# is taken on the game-over screen.
play_daily() {
    cat > "$E2E_WORK/$2.txt" << SCRIPT
1500 tap 120 125
2600 tap 64 267
6500 dump $E2E_WORK/$2-start.json
900000 dump $E2E_WORK/$2.json
900100 close
SCRIPT
    ZENTILE_TEST_DATE="$1" run_game "$dir" "$E2E_WORK/$2.txt" --nosound 2> "$E2E_WORK/$2.err" ||
        fail "the game on $1 did not run: $(cat "$E2E_WORK/$2.err")"
}

play_daily 2027-01-30 first
play_daily 2027-01-31 second
play_daily 2027-01-31 again
play_daily 2027-02-02 later

python3 - "$E2E_WORK" << 'PY' || fail "the daily games did not count as they should"
import json, sys
work = sys.argv[1]
def dump(name):
    return json.load(open(f"{work}/{name}.json"))
for name in ("first", "second", "again", "later"):
    start, end = dump(name + "-start"), dump(name)
    assert start["screenName"] == "In Game" and start["difficulty"] == 2 and start["daily"]["playing"], (name, start["screenName"])
    assert end["ended"] and end["screenName"] == "GameOver", (name, end["screenName"])
first, second, again, later = (dump(n) for n in ("first", "second", "again", "later"))
assert first["daily"]["days"] == 1 and first["daily"]["streak"] == [1, 1], first["daily"]
assert "ZeNtIlE daily 2027-01-30:" in first["daily"]["shareLine"], first["daily"]["shareLine"]
assert second["daily"]["streak"] == [2, 2] and second["daily"]["days"] == 2, "over the month's end: %s" % second["daily"]
assert again["daily"]["practice"] and again["daily"]["days"] == 2, "a second game that day is practice: %s" % again["daily"]
assert later["daily"]["streak"] == [1, 2] and later["daily"]["days"] == 3, "a missed day breaks the streak: %s" % later["daily"]
assert later["statsPlayed"] == [0, 0, 0, 0, 4], later["statsPlayed"]
# The same day deals the same shapes: the two games of 2027-01-31 began alike.
a, b = dump("second-start"), dump("again-start")
assert [d["pattern"] for d in a["dispensers"]] == [d["pattern"] for d in b["dispensers"]], "the day's deals differ"
PY

# The next start reads stats.dat back: the Statistics screen (Daily first) and the calendar.
[ -s "$dir/data/stats.dat" ] || fail "no stats.dat was written"
cat > "$E2E_WORK/look.txt" << SCRIPT
1500 tap 120 235
2800 shot $E2E_WORK/statistics.png
2900 dump $E2E_WORK/statistics.json
3000 tap 123 295
4300 shot $E2E_WORK/calendar.png
4400 dump $E2E_WORK/calendar.json
4500 close
SCRIPT
ZENTILE_TEST_DATE=2027-02-02 run_game "$dir" "$E2E_WORK/look.txt" --nosound 2> "$E2E_WORK/look.err" ||
    fail "the look at the statistics did not run: $(cat "$E2E_WORK/look.err")"
[ ! -s "$E2E_WORK/look.err" ] || fail "the start with stats.dat said: $(cat "$E2E_WORK/look.err")"
expect "the Statistics screen" "$(json "$E2E_WORK/statistics.json" screenName)" Statistics
expect "the calendar" "$(json "$E2E_WORK/calendar.json" screenName)" Calendar
python3 -c "
import json, sys
d = json.load(open(sys.argv[1]))
assert d['daily']['streak'] == [1, 2] and d['daily']['days'] == 3 and d['statsPlayed'][4] == 4, d['daily']
" "$E2E_WORK/calendar.json" || fail "stats.dat did not keep the days"
echo "daily games count by day, streaks and practice: ok"
