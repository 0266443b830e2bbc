#!/usr/bin/env bash
# Installs the Debian packages of the lists given that are not installed yet, through sudo when not
# run as root, and says which ones it installs.
#   scripts/install-packages.sh LIST...     (paths from the tree's root)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t wanted < <(cat "$@" | grep -Ev '^[[:space:]]*(#|$)' | sort -u)

# What the installed packages provide counts as installed too: Node.js from NodeSource, for one,
# brings its own npm and conflicts with Debian's.
mapfile -t provided < <(dpkg-query -W -f='${db:Status-Abbrev}|${Provides}\n' 2>/dev/null |
    sed -n 's/^ii *|//p' | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -v '^$' | sort -u)
missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ $status == "install ok installed" ]] && continue
    printf '%s\n' "${provided[@]}" | grep -qx -- "$package" || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing Debian packages: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
