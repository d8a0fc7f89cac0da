#!/usr/bin/env bash
# Installs what packages.txt lacks, builds the release preset, and plays. Arguments go to the game, which runs in
# the caller's folder, so that relative paths (a script, a screenshot, a data folder) are taken from there.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
# The build talks on standard error, so that a script's answers are all that standard output carries.
(cd "$root" && source tools/prepare.sh && prepare_release) >&2

if [[ " $* " != *" --headless "* && " $* " != *" --help "* && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "run.sh: there is no display to open a window on; run ./run.sh --headless --script FILE (or -) instead." >&2
    exit 2
fi
exec "$root/build/release/tembril" "$@"
