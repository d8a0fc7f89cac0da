#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the engine, the game and the host, on the release build's
# compile database. Arguments name files or folders to look at instead of all three. Exits non-zero on a finding.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ! -f build/release/compile_commands.json ]]; then
    cmake --preset release >/dev/null
fi
# The scene readers' generated message code is not ours to tidy.
(($# > 0)) || set -- engine src host
mapfile -t files < <(git ls-files -- "$@" | grep -E '\.(cpp|cc)$' | grep -v '\.pb\.cc$')
((${#files[@]} == 0)) && exit 0
log=$(mktemp)
trap 'rm -f "$log"' EXIT
printf '%s\0' "${files[@]}" |
    xargs -0 -n 8 -P "${TEMBRIL_JOBS:-4}" clang-tidy -p build/release --quiet 2>/dev/null >"$log" || true
cat "$log"
! grep -qE ': (warning|error): ' "$log"
