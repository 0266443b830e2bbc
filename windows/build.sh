#!/usr/bin/env bash
# The game for 64-bit Windows, cross-built here: installs what it needs, builds a static Qt of the
# host's version for mingw-w64 and GoogleTest (once; both are cached outside the tree), builds the
# game, its tests and benchmarks, and makes the ZIP, the installer and the MSI in build/PRESET.
#   windows/build.sh [PRESET]     (windows unless given; CI passes ci-windows)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
preset=${1:-windows}

scripts/install-packages.sh packages.txt tests/packages.txt windows/packages.txt
toolchain=$root/windows/toolchain.cmake

# The game's qtbase (scripts/qt-from-source.sh), with Test for the suite.
# Qt 6.4.2's traps: FEATURE_opengl=OFF still leaves dynamic OpenGL on, and so it is INPUT_opengl;
# Direct2D off with DirectWrite 3 on does not link; Debian's source has no wintab.h, which the
# tablet events need.
windows_qt=$(scripts/qt-from-source.sh mingw-w64-x86_64 \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DINPUT_opengl=no \
    -DFEATURE_vulkan=OFF \
    -DFEATURE_direct2d=OFF \
    -DFEATURE_directwrite3=OFF \
    -DFEATURE_tabletevent=OFF)

# GoogleTest for the same compiler, from the source that Debian's googletest package ships.
gtest_version=$(dpkg-query -W -f='${Version}' googletest)
windows_gtest=$(scripts/cmake-cached.sh googletest-mingw-w64-x86_64 "${gtest_version%%-*}" \
    /usr/src/googletest \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_GMOCK=OFF)

# libzip, for a round in one file, against the zlib inside that Qt.
windows_libzip=$(scripts/libzip-from-source.sh mingw-w64-x86_64 "$windows_qt" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain")

# libxlsxwriter, for the results' workbook, against the same zlib.
windows_xlsxwriter=$(scripts/xlsxwriter-from-source.sh mingw-w64-x86_64 "$windows_qt" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain")

scripts/configure-with-qt.sh "$preset" "$windows_qt" \
    -DCMAKE_PREFIX_PATH="$windows_qt;$windows_gtest" -Dlibzip_DIR="$windows_libzip/lib/cmake/libzip" \
    -DTAVIRNA_XLSXWRITER_PREFIX="$windows_xlsxwriter"
cmake --build --preset "$preset"
(cd "build/$preset" && cpack -G ZIP && cpack -G NSIS)
cmake --build --preset "$preset" --target msi
