#!/usr/bin/env bash
# Builds the page (build.sh) and plays a whole game in it, in headless Chromium.
#   web/test.sh [PRESET]     (web unless given; CI passes ci-web)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
preset=${1:-web}
"$here/build.sh" "$preset"
cd "$here/.."
ctest --preset "$preset" --parallel "$(nproc)"
echo "The site is in build/web-site: web/serve.py build/web-site"
