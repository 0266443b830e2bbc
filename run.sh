#!/usr/bin/env bash
# Installs what building and playing need, builds the game alone and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-packages.sh packages.txt
cmake --preset play >/dev/null
cmake --build --preset play
exec build/play/tavirna-melskost
