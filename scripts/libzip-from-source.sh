#!/usr/bin/env bash
# Builds libzip of the host's version from Debian's source package, static: on Linux against the
# system's zlib, since Debian's shared libzip brings libcrypto, libbz2, liblzma and libzstd into
# every start; for a platform that Debian ships no libzip for, against the zlib inside the Qt built
# for it (its QtZlib headers and bundled library, with their own symbol prefix; its zlib.h includes
# qglobal.h, which C may include), so that the program carries one zlib. Keeps it in the cache
# (scripts/cmake-cached.sh) and prints the folder it is installed in. Only what a reader and writer
# of plain zips needs: no encryption, no other compressions, no tools.
#   scripts/libzip-from-source.sh NAME QT_PREFIX|- [CMAKE FLAGS...]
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
version=$(dpkg-query -W -f='${source:Version}' libzip-dev)
source=$("$here/debian-source.sh" libzip "$version")
"$here/cmake-cached.sh" "libzip-$name" "${version%%-*}" "$source" \
    -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF \
    "${zlib[@]}" \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
    "$@"
