#!/usr/bin/env bash
# Installs what packages.txt lacks, builds the release preset, and plays. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
source tools/prepare.sh
# The build talks on standard error, so that a script's answers are all that standard output carries.
prepare_release >&2

if [[ " $* " != *" --headless "* && " $* " != *" --help "* && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "run.sh: there is no display to open a window on; run ./run.sh --headless --script FILE (or -) instead." >&2
    exit 2
fi
exec build/release/tembril "$@"
