#!/usr/bin/env bash
# The "Building by hand" list of docs/development.md, which the README links, names exactly the
# packages scripts/install-deps installs (with --test), so a newcomer building by hand gets what
# the scripts would get.
# Usage: readme_deps_test.sh SOURCE-DIR
set -euo pipefail
source_dir="$1"

# The words inside the package lists of install-deps (every array whose name ends in
# "packages"), one a line, sorted.
script_packages() {
    awk '/^[a-z_]*packages=\(/ { open = 1 } open { print } open && /\)/ { open = 0 }' \
        "$source_dir/scripts/install-deps" |
        sed -E 's/^[a-z_]*packages=\(//; s/\)//' | tr -s ' \t' '\n' | sed '/^$/d' | LC_ALL=C sort
}

# The words of the document's "sudo apt-get install" command, continued lines included.
documented_packages() {
    awk '/^sudo apt-get install/ { open = 1 } open { print } open && !/\\$/ { open = 0 }' \
        "$source_dir/docs/development.md" |
        sed -E 's/^sudo apt-get install//; s/\\$//' | tr -s ' \t' '\n' | sed '/^$/d' |
        LC_ALL=C sort
}

[[ -n "$(script_packages)" ]] || { echo "FAIL: no packages read from scripts/install-deps"; exit 1; }
diff -u <(script_packages) <(documented_packages) || {
    echo "FAIL: docs/development.md's apt-get list differs from scripts/install-deps (- script, + doc)"
    exit 1
}
grep -qF '(docs/development.md' "$source_dir/README.md" ||
    { echo "FAIL: the README does not link docs/development.md"; exit 1; }
echo "docs/development.md lists what install-deps installs"
