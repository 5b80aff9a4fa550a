#!/usr/bin/env bash
# Installs the built game into a scratch prefix and checks what a desktop needs: the program, the
# sounds, the icons, a valid menu entry, and a launcher that starts the game in its data directory.
# Usage: install_test.sh BUILD-DIR
set -euo pipefail
build="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/brikavela share/brikavela/menu1.wav share/brikavela/menu2.wav \
         share/applications/brikavela.desktop libexec/brikavela/brikavela-launcher \
         share/icons/hicolor/48x48/apps/brikavela.png share/icons/hicolor/128x128/apps/brikavela.png; do
    [[ -e "$prefix/$f" ]] || { echo "missing: $f"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/brikavela.desktop"
grep -q "^Categories=Game;BlocksGame;$" "$prefix/share/applications/brikavela.desktop"
grep -q "^Exec=$prefix/libexec/brikavela/brikavela-launcher$" "$prefix/share/applications/brikavela.desktop"

# Started by the desktop (from the home directory), the game keeps its results in its data
# directory, made on first use; a terminal signal ends it through the normal shutdown.
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
mkdir -p "$HOME"
cd "$HOME"
"$prefix/libexec/brikavela/brikavela-launcher" &
game=$!
sleep 3
kill -TERM "$game"
wait "$game"
[[ -f "$XDG_DATA_HOME/brikavela/results.dat" ]] || { echo "no results.dat in the data directory"; exit 1; }
[[ ! -e "$HOME/results.dat" ]] || { echo "results.dat written to the home directory"; exit 1; }
[[ $(stat -c %s "$XDG_DATA_HOME/brikavela/results.dat") -eq 10320 ]]

# Started from a terminal, it keeps the working-directory rule, from any directory.
mkdir -p "$scratch/elsewhere"
cd "$scratch/elsewhere"
"$prefix/bin/brikavela" &
game=$!
sleep 3
kill -TERM "$game"
wait "$game"
[[ -f "$scratch/elsewhere/results.dat" ]]
echo "install tree works"
