#!/usr/bin/env bash
# Builds libxlsxwriter of the host's version from Debian's source package, static: on Linux against
# the system's zlib, since Debian ships it shared alone (with its libminizip), loaded at every start;
# for a platform that Debian ships no libxlsxwriter for, against the zlib inside the Qt built for it
# (as scripts/libzip-from-source.sh does libzip). With its own minizip and temporary files
# (tmpfileplus) and without MD5, which only a workbook's images need; keeps it in the cache
# (scripts/cmake-cached.sh) and prints the folder it is installed in.
#   scripts/xlsxwriter-from-source.sh NAME QT_PREFIX|- [CMAKE FLAGS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
name=$1 qt=$2
shift 2
# A QT_PREFIX of "-" is the system's zlib, which the system's Qt links already (Linux).
zlib=()
if [[ $qt != - ]]; then
    zlib=(-DZLIB_INCLUDE_DIR="$qt/include/QtZlib" -DZLIB_LIBRARY="$qt/lib/libQt6BundledZLIB.a"
        -DCMAKE_C_FLAGS="-isystem $qt/include -isystem $qt/include/QtCore")
fi
version=$(dpkg-query -W -f='${source:Version}' libxlsxwriter-dev)
source=$("$here/debian-source.sh" libxlsxwriter "$version")
"$here/cmake-cached.sh" "libxlsxwriter-$name" "${version%%-*}" "$source" \
    -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF \
    "${zlib[@]}" \
    -DUSE_SYSTEM_MINIZIP=OFF -DUSE_STANDARD_TMPFILE=OFF -DUSE_NO_MD5=ON -DUSE_OPENSSL_MD5=OFF \
    -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF \
    "$@"
