#!/usr/bin/env bash
# Builds a module of Qt beside qtbase (qt6-websockets, qt6-httpserver) from Debian's own source
# package, against a Qt that scripts/qt-from-source.sh built: of that Qt's version, static, with
# its features (for size, and only what the game uses) and the caller's flags (its toolchain).
# Keeps it in the cache (scripts/cmake-cached.sh) and prints the folder it is installed in, for
# QT_ADDITIONAL_PACKAGES_PREFIX_PATH; with the module's licence texts, the notices of the
# third-party code inside it and its source package there, as qtbase's are. A module that needs
# another is given its prefix in the flags (CMAKE_PREFIX_PATH, with the Qt's, and
# QT_ADDITIONAL_PACKAGES_PREFIX_PATH).
#   scripts/qt-module-from-source.sh NAME PACKAGE QT_PREFIX [CMAKE FLAGS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
name=$1 package=$2 qt=$3
shift 3
# The module's version in Debian is that of its -dev package, which must be of the Qt's own.
version=$(dpkg-query -W -f='${source:Version}' "$package-dev")
read -r qt_package qt_version <"$qt/source-package.txt"
[[ ${version%%[+~-]*} == "${qt_version%%[+~-]*}" ]] \
    || { echo "$package-dev is $version, the Qt in $qt is $qt_package $qt_version" >&2; exit 1; }
source=$("$here/debian-source.sh" "$package" "$version")
prefix=$("$here/cmake-cached.sh" "${package#qt6-}-$name" "${version%%[+~-]*}" "$source" \
    -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF \
    -DQT_HOST_PATH=/usr \
    "-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
    -DQT_BUILD_EXAMPLES=OFF \
    -DQT_BUILD_TESTS=OFF \
    -DCMAKE_PREFIX_PATH="$qt" \
    "$@")
if [[ ! -d $prefix/licenses && -d $source/LICENSES ]]; then
    cp -r "$source/LICENSES" "$prefix/licenses.partial"
    mv "$prefix/licenses.partial" "$prefix/licenses"
fi
if [[ ! -d $prefix/licenses/3rdparty ]]; then
    rm -rf "$prefix/licenses/3rdparty.partial"
    mkdir -p "$prefix/licenses"
    python3 "$here/qt-notices.py" "$source" "$prefix/licenses/3rdparty.partial"
    mkdir -p "$prefix/licenses/3rdparty.partial"
    mv "$prefix/licenses/3rdparty.partial" "$prefix/licenses/3rdparty"
fi
echo "$package $version" >"$prefix/source-package.txt"
echo "$prefix"
