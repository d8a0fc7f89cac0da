#!/usr/bin/env bash
# Installs what packages.txt lacks, builds the release preset, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source tools/prepare.sh
prepare_release
ctest --preset release -j8 "$@"
