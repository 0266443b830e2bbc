#!/usr/bin/env bash
# The game for the browser: installs what it needs, builds a static, single-threaded Qt of the
# host's version for WebAssembly (once; it is cached outside the tree), fetches the browser test's
# driver into the same cache, and builds the game with Emscripten, leaving the static site in
# build/web-site; with targets given, builds those.
#   web/build.sh [PRESET [TARGET...]]     (web unless given; CI passes ci-web)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
preset=${1:-web}
shift || true
cache=${XDG_CACHE_HOME:-$HOME/.cache}/tavirna-melskost

scripts/install-packages.sh packages.txt web/packages.txt

# Debian's node does not search Debian's own module folder, where Emscripten's acorn lives.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# Qt's CMake finds Emscripten the way emsdk lays it out: $EMSDK/.emscripten names the root, under
# which the compiler drivers and the CMake toolchain are. Debian's emscripten is laid out
# otherwise, so a folder of links in the cache stands in for an emsdk; the machine is not touched.
# Each run makes all of it before using it, maybe while another run is building with it: each of
# its files is replaced by renaming a new one over it (ln -sfn does so for a link), never emptied
# or removed first, so that no run reads it half-made.
web_emsdk() {
    EMSDK=$cache/emsdk
    local upstream=$EMSDK/upstream/emscripten entry tool config
    mkdir -p "$upstream"
    # Emscripten's own tree (the toolchain file finds its root by emranlib.py, its sysroot in
    # cache/), and the drivers, which Debian has in /usr/bin.
    for entry in /usr/share/emscripten/*; do
        ln -sfn "$entry" "$upstream/$(basename "$entry")"
    done
    for tool in emcc em++ emar emranlib em-config; do
        ln -sfn "/usr/bin/$tool" "$upstream/$tool"
    done
    # Qt reads the quoted path after EMSCRIPTEN_ROOT; emcc itself keeps Debian's own config.
    config=$(mktemp "$EMSDK/.emscripten.XXXXXX")
    printf "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'\n" >"$config"
    mv -f "$config" "$EMSDK/.emscripten"
    export EMSDK
}
web_emsdk

# The game's qtbase (scripts/qt-from-source.sh), without threads (a page gets no shared memory
# unless its host sends cross-origin isolation headers) and without the file dialog, which only
# the desktop's editor uses; its fonts cut down (web/qt-fonts.sh), and its faults where the page
# scales the program mended (web/qt-scaling.sh).
web_qt=$(scripts/qt-from-source.sh wasm-emscripten --edit web/qt-fonts.sh --edit web/qt-scaling.sh \
    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten \
    -DFEATURE_thread=OFF \
    -DFEATURE_testlib=OFF \
    -DFEATURE_filedialog=OFF)

# puppeteer-core drives Debian's Chromium in the browser test; it is kept in the cache.
node_modules=$(scripts/puppeteer-core.sh)

# libzip, for a round in one file, against the zlib inside that Qt.
# CMake's check of a type's size reads a number that a WebAssembly program cannot give it
# (7 for every type): the sizes are Emscripten's own, given.
web_libzip=$(scripts/libzip-from-source.sh wasm-emscripten "$web_qt" \
    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    -DHAVE_SIZEOF_OFF_T=TRUE -DSIZEOF_OFF_T=8 -DHAVE_SIZEOF_SIZE_T=TRUE -DSIZEOF_SIZE_T=4)

# libxlsxwriter, for the results' workbook, against the same zlib; optimised for size, as the
# page's Qt is: every visit downloads it, for a save at a night's end.
web_xlsxwriter=$(scripts/xlsxwriter-from-source.sh wasm-emscripten "$web_qt" \
    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    -DCMAKE_BUILD_TYPE=MinSizeRel)

export TAVIRNA_WEB_QT=$web_qt
scripts/configure-with-qt.sh "$preset" "$web_qt" -DTAVIRNA_NODE_MODULES="$node_modules" \
    -Dlibzip_DIR="$web_libzip/lib/cmake/libzip" -DTAVIRNA_XLSXWRITER_PREFIX="$web_xlsxwriter"
targets=()
[[ $# -eq 0 ]] || targets=(--target "$@")
cmake --build --preset "$preset" "${targets[@]}"
