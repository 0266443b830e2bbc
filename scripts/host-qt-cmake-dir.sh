#!/usr/bin/env bash
# Prints the folder of the host Qt's CMake packages, which a Qt cross-built with the host's tools
# (moc, rcc, uic) and the game built with that Qt both need as QT_HOST_PATH_CMAKE_DIR.
set -euo pipefail
echo "/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake"
