#!/usr/bin/env bash
# Installs what packages.txt lacks, builds the release preset, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source tools/prepare.sh
prepare_release
# A test that fails gets one more run; a test that fails twice fails the run.
ctest --preset release -j8 --repeat until-pass:2 "$@"
