#!/usr/bin/env bash
# docs/behaviour.md names the tests that hold each behaviour it lists: every name it gives is a
# test of this build (a parameterised test by the part before its parameter), and the README and
# the manual page point to the document.
# Usage: behaviour_doc_test.sh SOURCE-DIR BUILD-DIR
set -euo pipefail
source_dir="$1"
build="$2"
doc="$source_dir/docs/behaviour.md"

tests="$(ctest --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: \([^ ]*\).*$/\1/p')"
[[ -n "$tests" ]] || { echo "FAIL: ctest lists no tests in $build"; exit 1; }
# Test names in backquotes: Suite.Name, with a prefix and a parameter where they have them.
named="$(grep -o '`[A-Z][A-Za-z0-9/]*\.[A-Z][A-Za-z0-9/]*`' "$doc" | tr -d '`' | LC_ALL=C sort -u)"
[[ -n "$named" ]] || { echo "FAIL: docs/behaviour.md names no test"; exit 1; }
missing=0
while IFS= read -r name; do
    if ! grep -qxF "$name" <<<"$tests" && ! grep -qF "$name/" <<<"$tests"; then
        echo "FAIL: docs/behaviour.md names $name, which is no test of this build"
        missing=$((missing + 1))
    fi
done <<<"$named"

grep -qF '(docs/behaviour.md)' "$source_dir/README.md" ||
    { echo "FAIL: the README does not link docs/behaviour.md"; missing=$((missing + 1)); }
grep -qF 'behaviour.md' "$source_dir/resources/packaging/brikavela.6" ||
    { echo "FAIL: the manual page does not name behaviour.md"; missing=$((missing + 1)); }
((missing == 0)) || exit 1
echo "docs/behaviour.md names $(wc -l <<<"$named") tests, all of them there"
