#!/usr/bin/env bash
# Unpacks Debian's source package PACKAGE of VERSION into the cache outside the tree, once, with
# Debian's patches applied, and prints where it is; what it does goes to standard error. apt-get
# runs with source lists of its own, the deb-src twins of the machine's deb lines, and with lists
# and caches in the cache folder: the machine's apt setup and state stay as they are.
# With --tar-only, only the upstream tarball that Debian's source is made of, unpacked without
# Debian's part (its packaging and patches): for a build that has no use for them, from an archive
# that may serve the tarball alone; apt checks it against the archive's index as it does the whole
# source.
#   scripts/debian-source.sh PACKAGE VERSION [--tar-only]
set -euo pipefail
cache=${XDG_CACHE_HOME:-$HOME/.cache}/tavirna-melskost
package=$1 version=$2 tar_only=${3-}
[[ -z $tar_only || $tar_only == --tar-only ]] || { echo "Unknown option $tar_only" >&2; exit 2; }
source=$cache/source/$package-$version${tar_only:+-tar}
if [[ -f $source/.unpacked ]]; then
    echo "$source"
    exit 0
fi

private_apt() {
    local apt=$cache/apt
    mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial"
    rm -f "$apt/parts/"*
    if [[ -f /etc/apt/sources.list ]]; then
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$apt/sources.list"
    else
        : >"$apt/sources.list"
    fi
    local f
    for f in /etc/apt/sources.list.d/*.list; do
        [[ -e $f ]] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >"$apt/parts/$(basename "$f")"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [[ -e $f ]] || continue
        sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt/parts/$(basename "$f")"
    done
    # Under root apt downloads as _apt, who cannot enter a home folder; these files are ours.
    apt-get -q \
        -o Dir::Etc::SourceList="$apt/sources.list" \
        -o Dir::Etc::SourceParts="$apt/parts" \
        -o Dir::State::Lists="$apt/lists" \
        -o Dir::Cache="$apt/cache" \
        -o APT::Sandbox::User="$(id -un)" \
        "$@"
}

echo "Fetching Debian's source of $package $version" >&2
download=$cache/source/download-$package
rm -rf "$download" "$source" "$source.partial"
mkdir -p "$download"
private_apt update >"$download/update.log" 2>&1 || { tail -20 "$download/update.log" >&2; exit 1; }
(cd "$download" && private_apt source --download-only $tar_only "$package=$version") >"$download/source.log" 2>&1 \
    || { tail -20 "$download/source.log" >&2; exit 1; }
if [[ -n $tar_only ]]; then
    upstream=${version#*:}
    tarballs=("$download/${package}_${upstream%-*}".orig.tar.*)
    [[ ${#tarballs[@]} == 1 && -f ${tarballs[0]} ]] || { echo "No one upstream tarball of $package $version" >&2; exit 1; }
    mkdir "$source.partial"
    tar -xf "${tarballs[0]}" -C "$source.partial" --strip-components=1 --no-same-owner
else
    dpkg-source -x "$download/${package}_${version#*:}.dsc" "$source.partial" >"$download/unpack.log" 2>&1 \
        || { tail -20 "$download/unpack.log" >&2; exit 1; }
fi
mv "$source.partial" "$source"
touch "$source/.unpacked"
rm -rf "$download"
echo "$source"
