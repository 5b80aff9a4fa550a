#!/usr/bin/env bash
# scripts/bench refuses a command line it cannot use before it builds or measures anything: an
# option without its value, an unknown option or a value of the wrong form prints the usage on
# standard error and exits with status 2.
# Usage: bench_usage_test.sh SOURCE-DIR
set -euo pipefail
bench="$1/scripts/bench"
usage="usage: scripts/bench [--size WIDTHxHEIGHT] [--display NUMBER] [--seconds SECONDS]"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

failures=0
while IFS= read -r line; do
    read -ra arguments <<<"$line"
    status=0
    # A command line taken as good would start a build and a long measurement: cut it short.
    timeout 20 "$bench" "${arguments[@]}" >"$scratch/out" 2>"$scratch/err" || status=$?
    if [[ "$status" != 2 || "$(cat "$scratch/err")" != "$usage" || -s "$scratch/out" ]]; then
        echo "FAIL: scripts/bench $line: status $status, stderr '$(cat "$scratch/err")'," \
            "stdout '$(head -c 200 "$scratch/out")'"
        failures=$((failures + 1))
    fi
done <<'CASES'
--size
--display
--seconds
--seconds 5 --size
--size 1280x720 --display
--size 1280
--size x720
--size 1280x720x24
--display :1
--seconds 0
--seconds 1.5
--speed 5
--help
CASES
((failures == 0)) || exit 1
echo "every bad command line gives the usage"
