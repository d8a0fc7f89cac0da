#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the engine, the game and the host, on the release build's
# compile database. Arguments name files or folders to look at instead of all three. Exits non-zero on a finding.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ! -f build/release/compile_commands.json ]]; then
    cmake --preset release >/dev/null
fi
(($# > 0)) || set -- engine src host
# The scene readers' generated message code is not ours to tidy.
mapfile -t files < <(git ls-files -- "$@" | grep -E '\.(cpp|cc)$' | grep -v '\.pb\.cc$')
((${#files[@]} == 0)) && exit 0
log=$(mktemp)
trap 'rm -f "$log"' EXIT
printf '%s\0' "${files[@]}" |
    xargs -0 -n 8 -P "${TEMBRIL_JOBS:-4}" clang-tidy -p build/release --quiet 2>/dev/null >"$log" || true
# Only what is found in our own folders counts; system headers are not ours to tidy.
own="^$(pwd)/(engine|src|host)/[^:]*:[0-9]+:[0-9]+: (warning|error): "
grep -E "$own" "$log" | sort -u || true
! grep -qE "$own" "$log"
