#!/usr/bin/env bash
# Configures the build folder of a CMake preset with a Qt of the cache: a folder first configured
# with another Qt (another version, other flags) keeps that Qt's paths in its CMake cache, and is
# configured anew.
#   scripts/configure-with-qt.sh PRESET QT_PREFIX [CMAKE ARGUMENTS...]
set -euo pipefail
preset=$1 prefix=$2
shift 2
build=build/$preset
if [[ -f $build/CMakeCache.txt ]] && ! grep -qx "Qt6_DIR:PATH=$prefix/lib/cmake/Qt6" "$build/CMakeCache.txt"; then
    echo "$build was configured with another Qt: configuring it anew"
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
cmake --preset "$preset" "$@"
