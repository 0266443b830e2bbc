#!/usr/bin/env bash
# Builds a library that reads and writes zips (libzip, libxlsxwriter) of the host's version from
# Debian's source package, static, and keeps it in the cache (scripts/cmake-cached.sh); prints the
# folder it is installed in. On Linux against the system's zlib, which the system's Qt links
# already; for a platform that Debian ships no such library for, against the zlib inside the Qt
# built for it (its QtZlib headers and bundled library, with their own symbol prefix; its zlib.h
# includes qglobal.h, which C may include), so that the program carries one zlib. The library's
# own options come first among the flags, the caller's after them.
#   scripts/zlib-library-from-source.sh PACKAGE NAME QT_PREFIX|- [CMAKE FLAGS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
package=$1 name=$2 qt=$3
shift 3
# A QT_PREFIX of "-" is the system's zlib.
zlib=()
if [[ $qt != - ]]; then
    zlib=(-DZLIB_INCLUDE_DIR="$qt/include/QtZlib" -DZLIB_LIBRARY="$qt/lib/libQt6BundledZLIB.a"
        -DCMAKE_C_FLAGS="-isystem $qt/include -isystem $qt/include/QtCore")
fi
version=$(dpkg-query -W -f='${source:Version}' "$package-dev")
source=$("$here/debian-source.sh" "$package" "$version")
"$here/cmake-cached.sh" "$package-$name" "${version%%-*}" "$source" \
    -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF \
    "${zlib[@]}" \
    "$@"
