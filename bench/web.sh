#!/usr/bin/env bash
# The page's figures: the game's site against the smallest Qt for WebAssembly page built the same
# way (bench/baseline.cpp, as a page: one embedded 512 x 345 JPEG and one button). Sizes of the
# .wasm, raw, gzipped and in Brotli, and of everything a first visit transfers; the .wasm's
# sections; the time from navigation to the first painted frame in headless Chromium, median
# of several runs; and Lighthouse's scores on a phone and on the desktop, with the bytes that a
# first visit transfers as the server counts them.
#   bench/web.sh [--quick] [PRESET]     (web unless given)
# Builds the game and the baseline's page with web/build.sh, with Qt from its cache, and puts
# Lighthouse from npm into the same cache.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
runs=15 lighthouse_runs=3
if [[ ${1:-} == --quick ]]; then
    runs=1 lighthouse_runs=1
    shift
fi
preset=${1:-web}

web/build.sh "$preset" all web-baseline-site >/dev/null
build=build/$preset
game_site=$(sed -n 's/^TAVIRNA_WEB_SITE_DIR:PATH=//p' "$build/CMakeCache.txt")
baseline_site=$build/bench/web/site
node_modules=$(sed -n 's/^TAVIRNA_NODE_MODULES:PATH=//p' "$build/CMakeCache.txt")

# Lighthouse, at the last version that runs on Debian 12's node, downloading no browser of its
# own: it drives the browser test's Chromium.
lighthouse_version=12.8.2
lighthouse_dir=${XDG_CACHE_HOME:-$HOME/.cache}/tavirna-melskost/npm-lighthouse-$lighthouse_version
if [[ ! -f $lighthouse_dir/.complete ]]; then
    rm -rf "$lighthouse_dir"
    mkdir -p "$lighthouse_dir"
    npm install --prefix "$lighthouse_dir" --no-audit --no-fund --no-save --silent \
        "lighthouse@$lighthouse_version"
    touch "$lighthouse_dir/.complete"
fi

bytes() { stat -c %s "$1"; }
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
# A first visit reads the page, the loader, the program and the service worker, and the worker
# reads the licences' page and the manifest to keep them: as they are, and in the gzip (-9) and
# Brotli (11) forms that make_site.py leaves beside them.
for site in "game=$game_site" "baseline=$baseline_site"; do
    name=${site%%=*} dir=${site#*=}
    wasm=$(ls "$dir"/*.wasm)
    total=0 total_gz=0 total_br=0
    for file in "$dir"/index.html "$dir"/qtloader.*.js "${wasm%.wasm}.js" "$wasm" "$dir"/sw.js \
        "$dir"/licence.html "$dir"/manifest.webmanifest; do
        total=$((total + $(bytes "$file")))
        total_gz=$((total_gz + $(bytes "$file.gz"))) total_br=$((total_br + $(bytes "$file.br")))
    done
    printf '%s: .wasm %d bytes, %d gzipped, %d in Brotli; a first visit %d bytes, %d gzipped, %d in Brotli\n' \
        "$name" "$(bytes "$wasm")" "$(bytes "$wasm.gz")" "$(bytes "$wasm.br")" "$total" "$total_gz" "$total_br"
    eval "${name}_wasm=$(bytes "$wasm") ${name}_wasm_gz=$(bytes "$wasm.gz")"
done
awk -v g="$game_wasm" -v b="$baseline_wasm" -v gz="$game_wasm_gz" -v bz="$baseline_wasm_gz" \
    'BEGIN { printf "ratio game/baseline: .wasm %.3f, gzipped %.3f\n", g / b, gz / bz }'

# What the size is made of: the sections of each .wasm, and the game's own data beside Qt's.
for site in "game=$game_site" "baseline=$baseline_site"; do
    name=${site%%=*} dir=${site#*=}
    echo "$name's sections:"
    wasm-objdump -h "$(ls "$dir"/*.wasm)" | sed -n 's/^ *\([A-Za-z]*\) start=.*(size=\(0x[0-9a-f]*\)).*/\1 \2/p' |
        while read -r section size; do
            if (( size > 10000 )); then printf "  %-8s %9d bytes\n" "$section" "$((size))"; fi
        done
done

NODE_PATH=$node_modules node bench/web/firstframe.js --runs "$runs" \
    game="$game_site" baseline="$baseline_site"

NODE_PATH=$node_modules node bench/web/lighthouse.js --lighthouse "$lighthouse_dir/node_modules" \
    --runs "$lighthouse_runs" game="$game_site" baseline="$baseline_site"
