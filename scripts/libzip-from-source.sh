#!/usr/bin/env bash
# Builds libzip static from Debian's source (scripts/zlib-library-from-source.sh): on Linux, since
# Debian's shared libzip brings libcrypto, libbz2, liblzma and libzstd into every start. Only what a
# reader and writer of plain zips needs: no encryption, no other compressions, no tools. Prints the
# folder it is installed in.
#   scripts/libzip-from-source.sh NAME QT_PREFIX|- [CMAKE FLAGS...]
set -euo pipefail
name=$1 qt=$2
shift 2
exec "$(dirname "$0")/zlib-library-from-source.sh" libzip "$name" "$qt" \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
    "$@"
