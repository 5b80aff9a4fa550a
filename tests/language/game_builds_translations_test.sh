#!/usr/bin/env bash
# The game is never built without its translations: every command that building the brikavela
# target alone runs (what scripts/play builds) includes compiling each po/LANGUAGE.po, so the game
# run from the build tree speaks the desktop's language from its first run.
# Usage: game_builds_translations_test.sh BUILD-DIR NINJA SOURCE-DIR
set -euo pipefail
build="$1"
ninja="$2"
root="$3"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[[ "$(basename "$ninja")" == ninja* ]] || { echo "the build does not use Ninja: nothing to check"; exit 0; }
commands="$("$ninja" -C "$build" -t commands brikavela)"
shopt -s nullglob
catalogs=("$root"/po/*.po)
[[ ${#catalogs[@]} -gt 0 ]] || fail "no translations in po/"
for po in "${catalogs[@]}"; do
    language="$(basename "$po" .po)"
    grep -q -- "msgfmt .*po/$language.po" <<<"$commands" ||
        fail "building brikavela does not compile po/$language.po"
done
grep -q -- "menu1.wav" <<<"$commands" || fail "building brikavela does not put its sounds beside it"
echo "building brikavela builds ${#catalogs[@]} translation(s) with it"
