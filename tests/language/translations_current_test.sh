#!/usr/bin/env bash
# The translators' template holds exactly the texts marked translatable in the sources (as
# scripts/update-translations writes it), and every po/LANGUAGE.po translates all of them, none
# left fuzzy. Usage: translations_current_test.sh SOURCE-DIR
set -euo pipefail
root="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
command -v xgettext >/dev/null || fail "needs xgettext (scripts/install-deps installs gettext)"

"$root/scripts/update-translations" --template "$scratch/brikavela.pot"
# The creation date is the only line that differs from one run to the next.
diff -u -I '^"POT-Creation-Date:' "$root/po/brikavela.pot" "$scratch/brikavela.pot" ||
    fail "po/brikavela.pot is not current: run scripts/update-translations"

shopt -s nullglob
catalogs=("$root"/po/*.po)
[[ ${#catalogs[@]} -gt 0 ]] || fail "no translations in po/"
for po in "${catalogs[@]}"; do
    msgcmp "$po" "$root/po/brikavela.pot" 2>"$scratch/msgcmp" ||
        { cat "$scratch/msgcmp"; fail "$(basename "$po") does not translate every text"; }
    if msgattrib --only-fuzzy --no-obsolete "$po" | grep -q '^msgid'; then
        fail "$(basename "$po") has fuzzy entries"
    fi
done
echo "translations are current"
