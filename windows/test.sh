#!/usr/bin/env bash
# Builds the game for Windows (build.sh) and runs its suite under Wine.
#   windows/test.sh [PRESET]     (windows unless given; CI passes ci-windows)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
preset=${1:-windows}
"$here/build.sh" "$preset"
cd "$here/.."
# Each run of the suite starts from a new Wine prefix; wine.sh makes it at the first test. Wine's
# windows, even offscreen Qt's hidden ones, need an X server: the suite has one of its own, and
# the tests that play the game start theirs.
rm -rf "build/$preset/wine"
bash tests/in_xvfb.sh ctest --preset "$preset"
