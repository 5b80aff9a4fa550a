#!/usr/bin/env bash
# Builds the Debian package with CPack and checks it: its name, its control fields (section games,
# dependencies computed from the program, a description in English and Russian), the tree it
# unpacks to, lintian with no error or warning, and the packaged program.
# Usage: package_test.sh BUILD-DIR
set -euo pipefail
build="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/install_support.sh"
need cpack dpkg dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli man file
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

arch="$(dpkg --print-architecture)"
(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log") ||
    { cat "$scratch/cpack.log"; fail "cpack failed"; }
deb="$scratch/out/brikavela_${release}_$arch.deb"
[[ -f "$deb" ]] || fail "no $(basename "$deb"): $(ls "$scratch/out")"

field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == brikavela ]] || fail "Package: $(field Package)"
[[ "$(field Version)" == "$release" ]] || fail "Version: $(field Version)"
[[ "$(field Architecture)" == "$arch" ]] || fail "Architecture: $(field Architecture)"
[[ "$(field Section)" == games ]] || fail "Section: $(field Section)"
[[ "$(field Priority)" == optional ]] || fail "Priority: $(field Priority)"
[[ -n "$(field Maintainer)" ]] || fail "no Maintainer"
# Computed by dpkg-shlibdeps from what the program links, versions included.
depends="$(field Depends)"
for library in "libc6 (>= " "libsdl2-2.0-0 (>= " "libstdc++6 (>= " "libglu1-mesa | libglu1"; do
    grep -qF "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
description="$(field Description)"
[[ "$(head -n 1 <<<"$description")" == "falling-block puzzle with a classic and a colour well" ]] ||
    fail "the summary is $(head -n 1 <<<"$description")"
grep -q "single-player falling-block puzzle" <<<"$description" || fail "no English description"
grep -q "Брикавела — головоломка" <<<"$description" || fail "no Russian description"

# Files owned by root, with the usual modes.
if dpkg-deb -c "$deb" | awk '$2 != "root/root"' | grep -q .; then
    fail "files not owned by root: $(dpkg-deb -c "$deb" | awk '$2 != "root/root"')"
fi
dpkg-deb -x "$deb" "$scratch/root"
check_tree "$scratch/root" /usr games
[[ "$(tree_of "$scratch/root")" == "$(expected_tree games | sed 's|^|usr/|')" ]] ||
    fail "the package holds files outside /usr"
file "$scratch/root/usr/games/brikavela" | grep -q ", stripped" || fail "the program is not stripped"

lintian --fail-on error,warning "$deb" 2>"$scratch/lintian.err" >"$scratch/lintian.out" || {
    cat "$scratch/lintian.out" "$scratch/lintian.err"
    fail "lintian finds errors or warnings"
}
echo "package works"
