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
# With Network, for the phones' night: TCP on the local network and plain HTTP, so no TLS at all
# (neither Schannel nor OpenSSL), and none of its other protocols, caches or lookups. Only what
# links Qt6::Network carries it; the game's own executable does not.
windows_qt=$(scripts/qt-from-source.sh mingw-w64-x86_64 \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DINPUT_opengl=no \
    -DFEATURE_vulkan=OFF \
    -DFEATURE_direct2d=OFF \
    -DFEATURE_directwrite3=OFF \
    -DFEATURE_tabletevent=OFF \
    -DFEATURE_network=ON \
    -DFEATURE_ssl=OFF -DFEATURE_schannel=OFF -DFEATURE_openssl=OFF -DFEATURE_sspi=OFF \
    -DFEATURE_udpsocket=OFF -DFEATURE_sctp=OFF -DFEATURE_socks5=OFF -DFEATURE_localserver=OFF \
    -DFEATURE_dnslookup=OFF -DFEATURE_networkdiskcache=OFF -DFEATURE_topleveldomain=OFF \
    -DFEATURE_networklistmanager=OFF)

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

# A night played with phones: libqrencode for the address's QR code, and Qt's HTTP server and
# WebSockets, each a module of its own beside qtbase, once their source can be fetched from the
# archive (TAVIRNA_WINDOWS_PHONES=1; the game's CMakeLists.txt builds no phones for Windows till then).
windows_qrencode=$(scripts/qrencode-from-source.sh mingw-w64-x86_64 -DCMAKE_TOOLCHAIN_FILE="$toolchain")
prefixes="$windows_qt;$windows_gtest"
qt_modules=
if [[ ${TAVIRNA_WINDOWS_PHONES-} == 1 ]]; then
    windows_websockets=$(scripts/qt-module-from-source.sh mingw-w64-x86_64 qt6-websockets "$windows_qt" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain")
    windows_httpserver=$(scripts/qt-module-from-source.sh mingw-w64-x86_64 qt6-httpserver "$windows_qt" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$windows_qt;$windows_websockets" \
        -DQT_ADDITIONAL_PACKAGES_PREFIX_PATH="$windows_websockets")
    qt_modules="$windows_websockets;$windows_httpserver"
    prefixes+=";$qt_modules"
fi

scripts/configure-with-qt.sh "$preset" "$windows_qt" \
    -DCMAKE_PREFIX_PATH="$prefixes" -Dlibzip_DIR="$windows_libzip/lib/cmake/libzip" \
    -DTAVIRNA_XLSXWRITER_PREFIX="$windows_xlsxwriter" -DTAVIRNA_QRENCODE_PREFIX="$windows_qrencode" \
    -DQT_ADDITIONAL_PACKAGES_PREFIX_PATH="$qt_modules"
cmake --build --preset "$preset"
(cd "build/$preset" && cpack -G ZIP && cpack -G NSIS)
cmake --build --preset "$preset" --target msi
