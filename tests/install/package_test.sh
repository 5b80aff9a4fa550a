#!/usr/bin/env bash
# Builds the Debian package with CPack and checks it: its name, its control fields (section games,
# dependencies computed from the program and the libraries SDL opens at run time, a description in
# English and Russian), what installing it on an empty system pulls in, the tree it unpacks to,
# the hardening of the packaged program and the flags it was built with, and lintian's tags.
# Usage: package_test.sh BUILD-DIR SOURCE-DIR
set -euo pipefail
build="$1"
source_dir="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/install_support.sh"
need cpack dpkg dpkg-deb dpkg-shlibdeps dpkg-buildflags apt-get readelf lintian \
    desktop-file-validate appstreamcli man file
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
# SDL opens libGL.so.1 (X11) and libEGL.so.1 (Wayland) at run time, out of dpkg-shlibdeps' sight.
for library in libgl1 libegl1; do
    tr ',' '\n' <<<"$depends" | sed 's/^ *//' | grep -qx "$library" ||
        fail "Depends lacks $library: $depends"
done

# What apt installs with the package on a system that has nothing installed yet (an empty dpkg
# status, apt's package lists of this machine), dependencies only: the OpenGL of X11 and Wayland
# down to Mesa's drivers has to come with it.
: >"$scratch/status"
apt-get -s --no-install-recommends -o Dir::State::status="$scratch/status" \
    -o Dir::State::extended_states="$scratch/extended_states" -o Debug::NoLocking=1 \
    install "$deb" >"$scratch/apt.log" 2>&1 || {
    cat "$scratch/apt.log"
    fail "apt cannot install the package on an empty system (are apt's lists there? apt-get update)"
}
pulled="$(awk '$1 == "Inst" { print $2 }' "$scratch/apt.log" | LC_ALL=C sort)"
echo "Installing the package on an empty system pulls in $(wc -l <<<"$pulled") packages:"
fmt -w 100 <<<"$pulled" | sed 's/^/    /'
for package in brikavela libsdl2-2.0-0 libgl1 libglx0 libglx-mesa0 libgl1-mesa-dri libegl1 \
    libegl-mesa0 libopengl0 libglu1-mesa; do
    grep -qx "$package" <<<"$pulled" || fail "installing the package does not pull in $package"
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
program="$scratch/root/usr/games/brikavela"
file "$program" | grep -q ", stripped" || fail "the program is not stripped"

# Hardened as Debian's packages are: position-independent, all relocations resolved at start and
# then made read-only, fortified string and I/O functions, a guarded stack, and no compiler notes.
readelf -h "$program" | grep -q 'Type: *DYN' || fail "the program is not position-independent"
readelf -d "$program" | grep -q 'FLAGS.*BIND_NOW' || fail "the program is not linked with -z now"
readelf -lW "$program" | grep -q GNU_RELRO || fail "the program is not linked with -z relro"
symbols="$(readelf --dyn-syms -W "$program")"
grep -q '__[a-z]*_chk@' <<<"$symbols" || fail "the program calls no fortified function"
grep -q '__stack_chk_fail@' <<<"$symbols" || fail "the program's stack is not guarded"
! readelf -SW "$program" | grep -q '\.comment' || fail "the program keeps its .comment section"
# The flags dpkg-buildflags gives with all hardening on, less the optimisation and debugging the
# build type chooses, are on the program's compile line; the build root maps to ".".
command="$(grep -F "\"command\": " "$build/compile_commands.json" | grep -F -- "-c $source_dir/shell/main.cpp\"")"
[[ -n "$command" ]] || fail "no compile line for shell/main.cpp in compile_commands.json"
for flag in $(cd "$source_dir" && for kind in CPPFLAGS CXXFLAGS; do
    DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$kind"
done); do
    case "$flag" in
    -g | -O2) ;;
    *) grep -qF -- " $flag " <<<"$command" || fail "the program is compiled without $flag: $command" ;;
    esac
done
for flag in $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS); do
    case "$flag" in
    -Wl,-z,relro | -Wl,-z,now) ;; # seen in the program above
    *) fail "dpkg-buildflags gives $flag, which this test does not check" ;;
    esac
done

# Every tag lintian knows, informational, pedantic and experimental ones too; none is overridden.
lintian -I -E --pedantic --show-overrides "$deb" 2>"$scratch/lintian.err" >"$scratch/lintian.out" ||
    { cat "$scratch/lintian.out" "$scratch/lintian.err"; fail "lintian fails"; }
if grep -E '^[A-Z]: ' "$scratch/lintian.out"; then
    fail "lintian finds the tags above"
fi
echo "package works"
