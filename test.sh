#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole suite, in parallel.
#   test.sh [PRESET]     (release unless given; CI passes ci-release)
set -euo pipefail
cd "$(dirname "$0")"
preset=${1:-release}
scripts/install-packages.sh packages.txt tests/packages.txt
# The phones' test drives Chromium with puppeteer-core, kept in the cache.
node_modules=$(scripts/puppeteer-core.sh)
cmake --preset "$preset" -DTAVIRNA_NODE_MODULES="$node_modules"
cmake --build --preset "$preset"
ctest --preset "$preset" --parallel "$(nproc)"
