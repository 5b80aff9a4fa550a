#!/usr/bin/env bash
# Installs the built game into a scratch prefix and checks the tree a desktop gets: exactly the
# expected files (no sounds), a valid translated menu entry, the metainfo, the icons and the
# manual page, the installed program's command line, the system layout a package uses (/usr with
# the game in games/), and an uninstall by the manifest that leaves no file behind.
# Usage: install_tree_test.sh BUILD-DIR
set -euo pipefail
build="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/install_support.sh"
need cmake desktop-file-validate appstreamcli man file
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null
cp "$build/install_manifest.txt" "$scratch/manifest"
check_tree "" "$prefix" bin

# The manifest lists every installed file, so removing what it lists removes the game.
diff -u <(sed "s|^$prefix/||" "$scratch/manifest" | LC_ALL=C sort) <(tree_of "$prefix") ||
    fail "install_manifest.txt does not list exactly the installed files"

# The installed program's command line (bounded: a game that starts instead would run on), in
# the desktop's language: English from the catalog installed under share/locale, Russian under
# the C locale.
game=(timeout 10 "$prefix/bin/brikavela")
for case in "en_US.UTF-8|Usage: brikavela [--windowed] [--language LANGUAGE]" \
    "C|Запуск: brikavela [--windowed] [--language ЯЗЫК]"; do
    locale="${case%%|*}"
    usage="${case#*|}"
    LANG="$locale" LANGUAGE= LC_ALL= LC_MESSAGES= "${game[@]}" --help >"$scratch/out" 2>"$scratch/err" ||
        fail "--help exits with $?"
    [[ "$(head -n 1 "$scratch/out")" == "$usage" ]] ||
        fail "--help under LANG=$locale does not begin with $usage: $(head -n 1 "$scratch/out")"
    [[ ! -s "$scratch/err" ]] || fail "--help writes on stderr"
done
LANG=C "${game[@]}" --language en --help | head -n 1 | grep -qx "Usage: brikavela.*" ||
    fail "--language en does not give the English usage"
status=0
LANG=en_US.UTF-8 "${game[@]}" --fullscreen >"$scratch/out" 2>"$scratch/err" || status=$?
[[ $status -eq 2 ]] || fail "an unknown option exits with $status, not 2"
[[ ! -s "$scratch/out" ]] || fail "an unknown option writes on stdout"
grep -q -- "--fullscreen" "$scratch/err" || fail "an unknown option is not named"
grep -q "^Usage: brikavela" "$scratch/err" || fail "an unknown option prints no usage on stderr"
status=0
"${game[@]}" --language xx >"$scratch/out" 2>"$scratch/err" || status=$?
[[ $status -eq 2 ]] || fail "an unknown language exits with $status, not 2"
grep -q '"xx"' "$scratch/err" || fail "an unknown language is not named"
status=0
"${game[@]}" --version >/dev/full 2>/dev/null || status=$?
[[ $status -eq 1 ]] || fail "--version into a full disk exits with $status, not 1"

# Uninstalling as the README says leaves no file of the game.
xargs -d '\n' rm -f -- <"$scratch/manifest"
[[ -z "$(tree_of "$prefix")" ]] || fail "files left after removing the manifest's: $(tree_of "$prefix")"

# The system's /usr, staged as a package build stages it: the game goes to games/, and the menu
# entry and the launcher name the paths of the final tree, not of the staging directory.
DESTDIR="$scratch/stage" cmake --install "$build" --prefix /usr >/dev/null
check_tree "$scratch/stage" /usr games
echo "install tree works"
