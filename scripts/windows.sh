#!/usr/bin/env bash
# The game for 64-bit Windows, cross-built here: installs what it needs, builds a static Qt of the
# host's version for mingw-w64 (once; it is cached), builds the game, runs the Windows suite under
# Wine, and makes the ZIP and the installer in build/PRESET.
#   windows.sh [PRESET]     (windows unless given; CI passes ci-windows)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
preset=${1:-windows}

scripts/install-packages.sh
scripts/install-packages.sh packages-windows.txt
source scripts/qt-from-source.sh

toolchain=$root/cmake/mingw-w64-x86_64.cmake

qt_fetch_source
# The game's qtbase (qt-from-source.sh), with Test for the suite.
# Qt 6.4.2's traps: FEATURE_opengl=OFF still leaves dynamic OpenGL on, and so it is INPUT_opengl;
# Direct2D off with DirectWrite 3 on does not link; Debian's source has no wintab.h, which the
# tablet events need.
qt_build_cached mingw-w64-x86_64 \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    "${QT_GAME_FLAGS[@]}" \
    -DINPUT_opengl=no \
    -DFEATURE_vulkan=OFF \
    -DFEATURE_direct2d=OFF \
    -DFEATURE_directwrite3=OFF \
    -DFEATURE_tabletevent=OFF
windows_qt=$QT_PREFIX

# GoogleTest for the same compiler, from the source that Debian's googletest package ships.
gtest_version=$(dpkg-query -W -f='${Version}' googletest)
cmake_build_cached googletest-mingw-w64-x86_64 "${gtest_version%%-*}" /usr/src/googletest \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_GMOCK=OFF
windows_gtest=$CACHED_PREFIX

qt_forget_other_qt "build/$preset" "$windows_qt"
cmake --preset "$preset" -DCMAKE_PREFIX_PATH="$windows_qt;$windows_gtest"
cmake --build --preset "$preset"
# Each run of the suite starts from a new Wine prefix; scripts/wine.sh makes it at the first test.
# Wine's windows, even offscreen Qt's hidden ones, need an X server: the suite has one of its own,
# and the tests that play the game start theirs.
rm -rf "build/$preset/wine"
bash tests/in_xvfb.sh ctest --preset "$preset"
(cd "build/$preset" && cpack -G ZIP && cpack -G NSIS)
