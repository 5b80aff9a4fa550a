# Shared by the install and package tests (sourced): the files a desktop install must hold, and
# the checks both trees get.

# The sides in pixels of the icons installed as PNG files.
icon_sides=(16 22 24 32 48 64 128 256)

# The languages with a catalog: one po/LANGUAGE.po of the sources each.
source_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
catalog_languages=()
for po in "$source_root"/po/*.po; do
    [[ -e "$po" ]] && catalog_languages+=("$(basename "$po" .po)")
done

# The files of an install tree below its prefix, sorted; PROGRAM_DIR is where the game itself
# goes (bin, or games for the system's /usr).
expected_tree() {
    local program_dir="$1"
    {
        echo "$program_dir/brikavela"
        echo "libexec/brikavela/brikavela-launcher"
        echo "share/applications/io.github.brikavela.Brikavela.desktop"
        echo "share/doc/brikavela/behaviour.md"
        echo "share/doc/brikavela/changelog.gz"
        echo "share/doc/brikavela/copyright"
        for side in "${icon_sides[@]}"; do
            echo "share/icons/hicolor/${side}x${side}/apps/brikavela.png"
        done
        echo "share/icons/hicolor/scalable/apps/brikavela.svg"
        for language in "${catalog_languages[@]}"; do
            echo "share/locale/$language/LC_MESSAGES/brikavela.mo"
        done
        echo "share/man/man6/brikavela.6.gz"
        echo "share/metainfo/io.github.brikavela.Brikavela.metainfo.xml"
    } | LC_ALL=C sort
}

# Every file and link below DIR, relative to it, sorted.
tree_of() {
    (cd "$1" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)
}

# The release every versioned file names.
release=1.0

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null ||
            fail "needs $tool (scripts/install-deps --test installs it)"
    done
}

# The checks of an installed tree under ROOT whose files were installed for PREFIX (ROOT is
# PREFIX itself, or the DESTDIR-like directory a package unpacks to, with PREFIX below it).
check_tree() {
    local root="$1" prefix="$2" program_dir="$3"
    local tree="$root$prefix"
    diff -u <(expected_tree "$program_dir") <(tree_of "$tree") ||
        fail "the installed files are not the expected ones"

    # The menu entry: valid, translated, and starting the launcher, which starts the game.
    local entry="$tree/share/applications/io.github.brikavela.Brikavela.desktop"
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects the menu entry"
    local key
    for key in "Name=Brikavela" "Name\[ru\]=Брикавела" "GenericName=" "GenericName\[ru\]=" \
        "Comment=" "Comment\[ru\]=" "Keywords=" "Keywords\[ru\]=" "Icon=brikavela" \
        "Categories=Game;BlocksGame;" "Terminal=false"; do
        grep -q "^$key" "$entry" || fail "the menu entry has no $key"
    done
    grep -qx "Exec=$prefix/libexec/brikavela/brikavela-launcher" "$entry" ||
        fail "the menu entry does not start $prefix/libexec/brikavela/brikavela-launcher"
    grep -qx "exec \"$prefix/$program_dir/brikavela\" \"\$@\"" \
        "$tree/libexec/brikavela/brikavela-launcher" ||
        fail "the launcher does not start $prefix/$program_dir/brikavela"
    [[ -x "$tree/libexec/brikavela/brikavela-launcher" && -x "$tree/$program_dir/brikavela" ]] ||
        fail "the launcher or the game is not executable"

    # Every file that names the release names this one.
    [[ "$(zcat "$tree/share/doc/brikavela/changelog.gz" | head -n 1)" == "brikavela ($release) "* ]] ||
        fail "the changelog's latest entry is not $release"
    grep -q "<release version=\"$release\"" \
        "$tree/share/metainfo/io.github.brikavela.Brikavela.metainfo.xml" ||
        fail "the metainfo names no release $release"
    [[ "$(timeout 10 "$tree/$program_dir/brikavela" --version)" == "brikavela $release" ]] ||
        fail "the installed program is not version $release"

    # The metainfo on its own and beside the desktop file and icons it names.
    appstreamcli validate --no-net "$tree/share/metainfo/io.github.brikavela.Brikavela.metainfo.xml" \
        >/dev/null || fail "appstreamcli rejects the metainfo"
    appstreamcli validate-tree --no-net "$tree" >/dev/null ||
        fail "appstreamcli rejects the tree (metainfo with its desktop file)"

    # Icons of the size their folder names.
    local side
    for side in "${icon_sides[@]}"; do
        file "$tree/share/icons/hicolor/${side}x${side}/apps/brikavela.png" |
            grep -q "PNG image data, $side x $side," || fail "the $side px icon is not $side x $side"
    done
    file "$tree/share/icons/hicolor/scalable/apps/brikavela.svg" | grep -q "SVG" ||
        fail "the scalable icon is not an SVG"

    # The manual page: found by man in section 6, and formatted without a warning.
    local page="$tree/share/man/man6/brikavela.6.gz"
    [[ "$(MANPATH="$tree/share/man" man -w 6 brikavela)" == "$page" ]] ||
        fail "man does not find brikavela(6) in the tree"
    local warnings
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
    [[ -z "$warnings" ]] || fail "man warns about the page: $warnings"
    local text
    text="$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null)"
    [[ "$(head -n 1 <<<"$text")" =~ ^BRIKAVELA\(6\) ]] ||
        fail "the page is not headed as section 6: $(head -n 1 <<<"$text")"
    [[ "$(tail -n 1 <<<"$text")" =~ ^Brikavela\ $release\  ]] ||
        fail "the page is not of release $release: $(tail -n 1 <<<"$text")"
    for key in SYNOPSIS OPTIONS KEYS FILES ENVIRONMENT "EXIT STATUS" --windowed --help \
        --version results.dat menu1.wav menu2.wav SDL_VIDEODRIVER SDL_AUDIODRIVER DISPLAY \
        WAYLAND_DISPLAY XDG_DATA_HOME F1 "Выход" "Да" --language LANGUAGE LC_MESSAGES \
        brikavela.mo --replay results.dat.replays; do
        grep -qF -- "$key" <<<"$text" || fail "the manual page does not mention $key"
    done
}
