#!/usr/bin/env bash
# The game for the browser: installs what it needs, builds a static, single-threaded Qt of the
# host's version for WebAssembly (once; it is cached), builds the game with Emscripten, plays a
# whole game in headless Chromium and leaves the static site in build/web-site.
#   web.sh [PRESET]     (web unless given; CI passes ci-web)
# TAVIRNA_WEB_STEPS=qt stops after Qt (used to time that build alone); =bench builds the game and
# the benchmark's baseline page and stops before the tests (bench/web.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
preset=${1:-web}

scripts/install-packages.sh
scripts/install-packages.sh packages-web.txt
source scripts/qt-from-source.sh

# Debian's node does not search Debian's own module folder, where Emscripten's acorn lives.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# Qt's CMake finds Emscripten the way emsdk lays it out: $EMSDK/.emscripten names the root, under
# which the compiler drivers and the CMake toolchain are. Debian's emscripten is laid out
# otherwise, so a folder of links in the cache stands in for an emsdk; the machine is not touched.
web_emsdk() {
    EMSDK=$TAVIRNA_CACHE/emsdk
    local upstream=$EMSDK/upstream/emscripten entry tool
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
    printf "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'\n" >"$EMSDK/.emscripten"
    export EMSDK
}
web_emsdk

qt_fetch_source
# The game's qtbase (qt-from-source.sh), without threads: a page gets no shared memory unless its
# host sends cross-origin isolation headers.
qt_build_cached wasm-emscripten \
    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten \
    "${QT_GAME_FLAGS[@]}" \
    -DFEATURE_thread=OFF \
    -DFEATURE_testlib=OFF
web_qt=$QT_PREFIX
[[ ${TAVIRNA_WEB_STEPS:-} == qt ]] && exit 0

# puppeteer-core drives Debian's Chromium in the browser test; it is kept in the cache, at a
# version that runs on Debian 12's node, and downloads no browser of its own.
puppeteer_version=24.43.1
node_dir=$TAVIRNA_CACHE/npm-puppeteer-core-$puppeteer_version
if [[ ! -f $node_dir/.complete ]]; then
    rm -rf "$node_dir"
    mkdir -p "$node_dir"
    npm install --prefix "$node_dir" --no-audit --no-fund --no-save --silent \
        "puppeteer-core@$puppeteer_version"
    touch "$node_dir/.complete"
fi

export TAVIRNA_WEB_QT=$web_qt
qt_forget_other_qt "build/$preset" "$web_qt"
cmake --preset "$preset" -DTAVIRNA_NODE_MODULES="$node_dir/node_modules"
cmake --build --preset "$preset"
if [[ ${TAVIRNA_WEB_STEPS:-} == bench ]]; then
    # The benchmark's baseline page, which the game's build leaves out.
    cmake --build --preset "$preset" --target web-baseline-site
    exit 0
fi
ctest --preset "$preset"
# The screenshots that the browser test took of the page, for the README.
cp "build/$preset/web/test/web-start.png" "build/$preset/web/test/web-answer.png" docs/
echo "The site is in build/web-site: python3 -m http.server -d build/web-site"
