#!/usr/bin/env bash
# The translations: the template is the one the message table gives, every catalogue is complete
# (nothing untranslated or fuzzy, no entry the table lacks), and the game in each language starts,
# loads its catalogue without a word on standard error and draws its texts. A damaged or missing
# catalogue gives the English game and one line naming it; any LANGUAGE or LANG is taken.
source "$ZK_SOURCE_DIR/tests/frontend/e2e_common.sh" || exit 1
: "${ZK_BUILD_DIR:?the build folder}"
command -v msgfmt > /dev/null || fail "msgfmt is not installed: scripts/packages.txt has gettext"

cmp -s "$ZK_BUILD_DIR/po/zentile.pot" "$ZK_SOURCE_DIR/po/zentile.pot" ||
    fail "po/zentile.pot is not the message table's: cp $ZK_BUILD_DIR/po/zentile.pot po/ and msgmerge --update po/*.po po/zentile.pot"
languages=()
for po in "$ZK_SOURCE_DIR"/po/*.po; do
    lang="$(basename "$po" .po)"
    languages+=("$lang")
    stats="$(msgfmt --check --statistics -o /dev/null "$po" 2>&1)"
    case "$stats" in
        *untranslated*|*fuzzy*) fail "$lang is not complete: $stats" ;;
    esac
    msgcmp "$po" "$ZK_SOURCE_DIR/po/zentile.pot" 2> "$E2E_WORK/cmp.txt" || fail "$lang does not match the template: $(head -3 "$E2E_WORK/cmp.txt")"
    [ -f "$ZK_DATA_DIR/$lang.mo" ] || fail "no compiled catalogue for $lang in $ZK_DATA_DIR"
done
[ ${#languages[@]} -ge 10 ] || fail "only ${#languages[@]} languages: ${languages[*]}"

# run_in DIR NAME ENV...: a short visit (title, options, a game's intro) under the environment
# given; standard error in NAME.err, the title's shot in NAME.png and its dump beside it.
run_in() {
    local dir="$1" name="$2"; shift 2
    cat > "$E2E_WORK/$name.txt" <<SCRIPT
1000 shot $E2E_WORK/$name.png
1000 dump $E2E_WORK/$name.json
1100 close
SCRIPT
    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "$@" \
        "$ZENTILE" --headless --program-dir "$dir" --script "$E2E_WORK/$name.txt" 2> "$E2E_WORK/$name.err" ||
        fail "$name: the game did not run: $(cat "$E2E_WORK/$name.err")"
}

dir="$(new_program_dir plain)"
write_config "$dir" Plays=9
run_in "$dir" english
[ ! -s "$E2E_WORK/english.err" ] || fail "English printed: $(cat "$E2E_WORK/english.err")"
for lang in "${languages[@]}"; do
    run_in "$dir" "$lang" LANG="$lang.UTF-8"
    [ ! -s "$E2E_WORK/$lang.err" ] || fail "$lang printed: $(cat "$E2E_WORK/$lang.err")"
    cmp -s "$E2E_WORK/$lang.png" "$E2E_WORK/english.png" && fail "the title in $lang is the English one"
done

# Any value of the variables: a sensible choice, no crash, nothing printed.
long="$(head -c 4096 /dev/zero | tr '\0' 'x')"
i=0
for value in "" C POSIX C.UTF-8 xx_YY.UTF-8@euro "$long" "de_DE.UTF-8@euro" ":::" "en_GB:de"; do
    i=$((i + 1))
    run_in "$dir" "lang$i" LANG="$value"
    run_in "$dir" "language$i" LANGUAGE="$value" LANG=fr_FR.UTF-8
    for n in "lang$i" "language$i"; do
        [ ! -s "$E2E_WORK/$n.err" ] || fail "LANG/LANGUAGE '${value:0:40}' printed: $(cat "$E2E_WORK/$n.err")"
    done
done
cmp -s "$E2E_WORK/lang1.png" "$E2E_WORK/english.png" || fail "an empty LANG is not English"
cmp -s "$E2E_WORK/lang5.png" "$E2E_WORK/english.png" || fail "an unknown language is not English"
cmp -s "$E2E_WORK/lang7.png" "$E2E_WORK/de.png" || fail "de_DE.UTF-8@euro is not German"
cmp -s "$E2E_WORK/language1.png" "$E2E_WORK/fr.png" || fail "an empty LANGUAGE does not leave LANG's French"
cmp -s "$E2E_WORK/language2.png" "$E2E_WORK/english.png" || fail "LANGUAGE=C is not English"
cmp -s "$E2E_WORK/language9.png" "$E2E_WORK/english.png" || fail "LANGUAGE=en_GB:de is not English"

# The Language option overrides the desktop's language; an unknown stored value is Automatic.
write_config "$dir" Plays=9 Language=ru
run_in "$dir" option LANG=de_DE.UTF-8
cmp -s "$E2E_WORK/option.png" "$E2E_WORK/ru.png" || fail "Language=ru in config.xml does not choose Russian"
write_config "$dir" Plays=9 Language=Klingon
run_in "$dir" unknown LANG=de_DE.UTF-8
cmp -s "$E2E_WORK/unknown.png" "$E2E_WORK/de.png" || fail "an unknown Language is not Automatic"

# A damaged or missing catalogue: the English game and one line naming the file.
for damage in missing empty noise cut; do
    dir="$(new_program_dir "$damage")"
    write_config "$dir" Plays=9
    case "$damage" in
        missing) rm "$dir/data/pl.mo" ;;
        empty) : > "$dir/data/pl.mo" ;;
        noise) head -c 5000 /dev/urandom > "$dir/data/pl.mo" ;;
        cut) head -c 300 "$ZK_DATA_DIR/pl.mo" > "$dir/data/pl.mo" ;;
    esac
    run_in "$dir" "$damage" LANG=pl_PL.UTF-8
    [ "$(wc -l < "$E2E_WORK/$damage.err")" -eq 1 ] || fail "a $damage catalogue gave: $(cat "$E2E_WORK/$damage.err")"
    grep -q "pl.mo" "$E2E_WORK/$damage.err" || fail "the line does not name the catalogue: $(cat "$E2E_WORK/$damage.err")"
    cmp -s "$E2E_WORK/$damage.png" "$E2E_WORK/english.png" || fail "a $damage catalogue does not give the English game"
done
echo "catalogues: ${#languages[@]} languages complete"
