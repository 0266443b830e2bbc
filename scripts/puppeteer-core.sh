#!/usr/bin/env bash
# Installs puppeteer-core, which drives Debian's Chromium in the browser tests (the page's, and
# the phones' of a night played with phones), into the cache where it is missing, at a version
# that runs on Debian 12's node and downloads no browser of its own; prints its node_modules.
#   puppeteer-core.sh
set -euo pipefail
cache=${XDG_CACHE_HOME:-$HOME/.cache}/tavirna-melskost
puppeteer_version=24.43.1
node_dir=$cache/npm-puppeteer-core-$puppeteer_version
if [[ ! -f $node_dir/.complete ]]; then
    rm -rf "$node_dir"
    mkdir -p "$node_dir"
    npm install --prefix "$node_dir" --no-audit --no-fund --no-save --silent \
        "puppeteer-core@$puppeteer_version" >&2
    touch "$node_dir/.complete"
fi
echo "$node_dir/node_modules"
