#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-packages.sh
cmake --preset release
cmake --build --preset release
ctest --preset release
