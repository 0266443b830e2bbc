#!/usr/bin/env bash
# Builds libxlsxwriter static from Debian's source (scripts/zlib-library-from-source.sh): on Linux,
# since Debian ships it shared alone (with its libminizip), loaded at every start. With its own
# minizip and temporary files (tmpfileplus) and without MD5, which only a workbook's images need.
# Prints the folder it is installed in.
#   scripts/xlsxwriter-from-source.sh NAME QT_PREFIX|- [CMAKE FLAGS...]
set -euo pipefail
name=$1 qt=$2
shift 2
exec "$(dirname "$0")/zlib-library-from-source.sh" libxlsxwriter "$name" "$qt" \
    -DUSE_SYSTEM_MINIZIP=OFF -DUSE_STANDARD_TMPFILE=OFF -DUSE_NO_MD5=ON -DUSE_OPENSSL_MD5=OFF \
    -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF \
    "$@"
