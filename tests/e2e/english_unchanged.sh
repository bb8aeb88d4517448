#!/usr/bin/env bash
# The English game is the same picture for picture on every screen of the tour, whatever says
# English: no locale at all, an English LANGUAGE over another locale, and a language whose
# catalogue is damaged (which falls back to English). With ZK_ENGLISH_REFERENCE=DIR the shots
# are also compared with those in DIR (a tour made by another build, such as the one before
# the texts went through the catalogues).
source "$ZK_SOURCE_DIR/tests/frontend/e2e_common.sh" || exit 1
tour="$ZK_SOURCE_DIR/tests/e2e/frontend_tour.sh"

# The tour keeps the language it is given (ZK_KEEP_LOCALE).
tour_in() { env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG ZK_KEEP_LOCALE=1 "$@" bash "$tour" "$E2E_WORK/$name" > /dev/null; }
name=plain tour_in || fail "the tour did not run"
name=english tour_in LANGUAGE=en_GB:de LANG=de_DE.UTF-8 || fail "the tour in English over German did not run"
damaged="$E2E_WORK/damaged-data"
cp -r "$ZK_DATA_DIR" "$damaged"
head -c 777 /dev/urandom > "$damaged/pl.mo"
name=damaged tour_in LANG=pl_PL.UTF-8 ZK_DATA_DIR="$damaged" 2> "$E2E_WORK/damaged.err" ||
    fail "the tour with a damaged catalogue did not run"
grep -q "pl.mo" "$E2E_WORK/damaged.err" || fail "the damaged catalogue was not tried: $(cat "$E2E_WORK/damaged.err")"
# And the language given does reach the game: German is not the English tour.
name=german tour_in LANG=de_DE.UTF-8 || fail "the tour in German did not run"
differing=0
for f in "$E2E_WORK/plain"/*.png; do cmp -s "$f" "$E2E_WORK/german/$(basename "$f")" || differing=$((differing + 1)); done
[ "$differing" -ge 10 ] || fail "the German tour differs from the English one in only $differing shots"

compare() {
    local a="$1" b="$2" what="$3" n=0 f
    for f in "$a"/*.png; do
        n=$((n + 1))
        cmp -s "$f" "$b/$(basename "$f")" || fail "$(basename "$f") $what"
    done
    [ "$n" -ge 20 ] || fail "only $n shots in $a"
}
compare "$E2E_WORK/plain" "$E2E_WORK/english" "differs in English over a German locale"
compare "$E2E_WORK/plain" "$E2E_WORK/damaged" "differs with a damaged Polish catalogue"
if [ -n "${ZK_ENGLISH_REFERENCE:-}" ]; then
    compare "$ZK_ENGLISH_REFERENCE" "$E2E_WORK/plain" "differs from the reference in $ZK_ENGLISH_REFERENCE"
fi
echo "english_unchanged: the English tour is the same picture for picture"
