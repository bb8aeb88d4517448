#!/usr/bin/env bash
# Daily games on faked days (ZENTILE_TEST_DATE, which only the headless host reads; practice
# games, Restart and the day's end are in the front end's unit tests): the first finished game
# of a day counts for it, the streak runs over days in a row and a missed day breaks it, the
# game-over screen's Share copies the day's line with its code, and stats.dat keeps it all for
# the next start, where the Statistics screen and the calendar show it; the calendar watches a
# counted day's replay (counting nothing) and shows no Watch for a damaged one; clocks at 1970
# and 2100 give a sensible day.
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
900100 tap 120 254
900300 dump $E2E_WORK/$2-shared.json
900400 close
SCRIPT
    ZENTILE_TEST_DATE="$1" run_game "$dir" "$E2E_WORK/$2.txt" --nosound 2> "$E2E_WORK/$2.err" ||
        fail "the game on $1 did not run: $(cat "$E2E_WORK/$2.err")"
}

play_daily 2027-01-30 first
play_daily 2027-01-31 second
play_daily 2027-02-02 later

python3 - "$E2E_WORK" << 'PY' || fail "the daily games did not count as they should"
import json, re, sys
work = sys.argv[1]
def dump(name):
    return json.load(open(f"{work}/{name}.json"))
for name in ("first", "second", "later"):
    start, end = dump(name + "-start"), dump(name)
    assert start["screenName"] == "In Game" and start["difficulty"] == 2 and start["daily"]["playing"], (name, start["screenName"])
    assert end["ended"] and end["screenName"] == "GameOver", (name, end["screenName"])
first, second, later = (dump(n) for n in ("first", "second", "later"))
assert first["daily"]["days"] == 1 and first["daily"]["streak"] == [1, 1], first["daily"]
assert "ZeNtIlE daily 2027-01-30:" in first["daily"]["shareLine"], first["daily"]["shareLine"]
assert second["daily"]["streak"] == [2, 2] and second["daily"]["days"] == 2, "over the month's end: %s" % second["daily"]
assert later["daily"]["streak"] == [1, 2] and later["daily"]["days"] == 3, "a missed day breaks the streak: %s" % later["daily"]
for name in ("first", "second", "later"):
    assert not dump(name)["daily"]["practice"], name
assert later["statsPlayed"] == [0, 0, 0, 0, 3], later["statsPlayed"]
# Share on the game-over screen put the day's line, with the day's code, on the clipboard.
for name in ("first", "later"):
    shared = dump(name + "-shared")["daily"]
    assert shared["clipboard"] == shared["shareLine"] and re.search(r" \(M-[0-9A-Z]{4}-[0-9A-Z]{4}\)$", shared["clipboard"]), shared
assert dump("first-shared")["codeOnShow"] in dump("first-shared")["daily"]["clipboard"]
# Each day deals its own shapes.
a, b = dump("first-start"), dump("second-start")
assert [d["pattern"] for d in a["dispensers"]] != [d["pattern"] for d in b["dispensers"]], "two days dealt alike"
PY

# The next start reads stats.dat back: the Statistics screen (Daily first) and the calendar on
# today, whose replay plays on Watch and leaves the statistics as they were.
[ -s "$dir/data/stats.dat" ] || fail "no stats.dat was written"
for day in 2027-01-30 2027-01-31 2027-02-02; do
    [ -s "$dir/data/daily-$day.rpl" ] || fail "no replay was kept of $day"
done
cp "$dir/data/stats.dat" "$E2E_WORK/stats-before.dat"
# A damaged replay of 2027-01-31 (one byte changed) is not offered.
python3 - "$dir/data/daily-2027-01-31.rpl" << 'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[len(data) // 2] ^= 0x20
open(sys.argv[1], "wb").write(data)
PY
cat > "$E2E_WORK/look.txt" << SCRIPT
1500 tap 120 235
2800 shot $E2E_WORK/statistics.png
2900 dump $E2E_WORK/statistics.json
3000 tap 123 295
4300 shot $E2E_WORK/calendar.png
4400 dump $E2E_WORK/calendar.json
4500 tap 120 264
7000 dump $E2E_WORK/watching.json
7100 key Escape
8500 dump $E2E_WORK/watched.json
8600 tap 30 46
8700 tap 204 178
8800 dump $E2E_WORK/damaged.json
8900 tap 176 178
9000 dump $E2E_WORK/kept.json
9100 close
SCRIPT
ZENTILE_TEST_DATE=2027-02-02 run_game "$dir" "$E2E_WORK/look.txt" --nosound 2> "$E2E_WORK/look.err" ||
    fail "the look at the statistics did not run: $(cat "$E2E_WORK/look.err")"
[ ! -s "$E2E_WORK/look.err" ] || fail "the start with stats.dat said: $(cat "$E2E_WORK/look.err")"
expect "the Statistics screen" "$(json "$E2E_WORK/statistics.json" screenName)" Statistics
expect "the calendar" "$(json "$E2E_WORK/calendar.json" screenName)" Calendar
expect "Watch on the calendar" "$(json "$E2E_WORK/watching.json" screenName)" Watch
cmp -s "$dir/data/stats.dat" "$E2E_WORK/stats-before.dat" || fail "watching a day's replay changed stats.dat"
python3 - "$E2E_WORK" << 'PY' || fail "stats.dat did not keep the days, or the calendar's Watch was wrong"
import json, sys
def dump(name):
    return json.load(open(f"{sys.argv[1]}/{name}.json"))
d = dump("calendar")
assert d['daily']['streak'] == [1, 2] and d['daily']['days'] == 3 and d['statsPlayed'][4] == 3, d['daily']
assert d['daily']['calendarDay'] == d['daily']['today'] and d['daily']['watchable'], d['daily']
back = dump("watched")
assert back["screenName"] == "Calendar" and back["daily"]["calendarDay"] == d['daily']['today'], back["daily"]
assert back["statsPlayed"] == d["statsPlayed"], "watching counted a game"
damaged, kept = dump("damaged")["daily"], dump("kept")["daily"]
assert damaged["calendarDay"] == d['daily']['today'] - 2 and not damaged["watchable"], damaged
assert kept["calendarDay"] == d['daily']['today'] - 3 and kept["watchable"], kept
PY

# Clocks far off: at 1970 and 2100 the calendar opens on that day (and at 1970 a step back
# to an earlier month does nothing); a clock before 1970 is held to its first day.
for when in 1969-07-20 1970-01-01 2100-12-31; do
    cat > "$E2E_WORK/far.txt" << SCRIPT
1500 tap 120 235
3000 tap 123 295
4300 tap 30 46
4500 dump $E2E_WORK/far-$when.json
4600 close
SCRIPT
    ZENTILE_TEST_DATE=$when run_game "$dir" "$E2E_WORK/far.txt" --nosound 2> "$E2E_WORK/far.err" ||
        fail "the calendar at $when did not run: $(cat "$E2E_WORK/far.err")"
done
python3 - "$E2E_WORK" << 'PY' || fail "a clock far off gave no sensible day"
import json, sys
for when, today in (("1969-07-20", 0), ("1970-01-01", 0), ("2100-12-31", 47846)):
    d = json.load(open(f"{sys.argv[1]}/far-{when}.json"))
    assert d["screenName"] == "Calendar" and d["daily"]["today"] == today and d["daily"]["calendarDay"] == today, (when, d["daily"])
PY
echo "daily games count by day, streaks, practice, share and the calendar's replays: ok"
