#!/usr/bin/env bash
# The README's "Building by hand" list names exactly the packages scripts/install-deps installs
# (with --test), so a newcomer building by hand gets what the scripts would get.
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

# The words of the README's "sudo apt-get install" command, continued lines included.
readme_packages() {
    awk '/^sudo apt-get install/ { open = 1 } open { print } open && !/\\$/ { open = 0 }' \
        "$source_dir/README.md" |
        sed -E 's/^sudo apt-get install//; s/\\$//' | tr -s ' \t' '\n' | sed '/^$/d' |
        LC_ALL=C sort
}

[[ -n "$(script_packages)" ]] || { echo "FAIL: no packages read from scripts/install-deps"; exit 1; }
diff -u <(script_packages) <(readme_packages) || {
    echo "FAIL: the README's apt-get list differs from scripts/install-deps (- script, + README)"
    exit 1
}
echo "README lists what install-deps installs"
