#!/usr/bin/env bash
# Builds libqrencode of the host's version from Debian's source package, static, for a platform
# that Debian ships no libqrencode for (the address of a night played with phones, as a QR code):
# the library alone, with no tools, PNG or iconv (the program draws the code itself). Keeps it in
# the cache (scripts/cmake-cached.sh) and prints the folder it is installed in. Of the upstream
# tarball of Debian's source alone, without Debian's packaging, which a build of the library alone
# has no use for; windows/tests/phones_libraries.sh holds its codes against Debian's own build's.
#   scripts/qrencode-from-source.sh NAME [CMAKE FLAGS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
name=$1
shift
version=$(dpkg-query -W -f='${source:Version}' libqrencode-dev)
source=$("$here/debian-source.sh" qrencode "$version" --tar-only)
"$here/cmake-cached.sh" "qrencode-$name" "${version%%-*}" "$source" \
    -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF \
    -DWITH_TOOLS=OFF -DWITH_TESTS=OFF -DWITHOUT_PNG=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON -DCMAKE_DISABLE_FIND_PACKAGE_Iconv=ON \
    "$@"
