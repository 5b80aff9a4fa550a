#!/usr/bin/env bash
# Installs the built game into a scratch prefix and starts it as a desktop does, through the
# launcher from the home directory: the results are kept in the data directory, made on first use.
# Started from a terminal, the game keeps the working-directory rule.
# Usage: launcher_test.sh BUILD-DIR
set -euo pipefail
build="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/install_support.sh"
need cmake
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
launcher="$prefix/libexec/brikavela/brikavela-launcher"

# Runs a command in the background for a while, then ends it with a terminal signal, which the
# game answers through its normal shutdown.
run_for_a_while() {
    "$@" &
    local game=$!
    sleep 3
    kill -TERM "$game"
    wait "$game"
}

export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
mkdir -p "$HOME"
cd "$HOME"
run_for_a_while "$launcher"
[[ -f "$XDG_DATA_HOME/brikavela/results.dat" ]] || fail "no results.dat in the data directory"
[[ ! -e "$HOME/results.dat" ]] || fail "results.dat written to the home directory"
[[ $(stat -c %s "$XDG_DATA_HOME/brikavela/results.dat") -eq 10320 ]] ||
    fail "results.dat is not 10,320 bytes"

# The launcher hands its arguments on; a relative XDG_DATA_HOME is ignored for the default.
# (Bounded: a game started instead of answering would run on.)
[[ "$(XDG_DATA_HOME=relative timeout 10 "$launcher" --version)" == "brikavela $release" ]] ||
    fail "the launcher does not hand its arguments to the game"
[[ -d "$HOME/.local/share/brikavela" && ! -e "$HOME/relative" ]] ||
    fail "a relative XDG_DATA_HOME was not ignored"
[[ "$(env -u XDG_DATA_HOME timeout 10 "$launcher" --version)" == "brikavela $release" ]] ||
    fail "the launcher fails without XDG_DATA_HOME"

# Started from a terminal, it keeps the working-directory rule, from any directory.
mkdir -p "$scratch/elsewhere"
cd "$scratch/elsewhere"
run_for_a_while "$prefix/bin/brikavela"
[[ -f "$scratch/elsewhere/results.dat" ]] || fail "no results.dat in the working directory"
echo "launcher works"
