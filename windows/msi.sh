#!/usr/bin/env bash
# Makes the MSI for administrators from the ZIP that cpack made, with Debian's wixl: the ZIP's
# files, and what tavirna-melskost.wxs (filled in by CMake) adds to them; signed as sign.cmake
# signs where a certificate is given, under the product's NAME. VERSION is the product's, three
# numbers (the build's, or another that a test gives to play an upgrade).
#   windows/msi.sh ZIP WXS MSI NAME VERSION
set -euo pipefail
zip=$(realpath "$1") wxs=$(realpath "$2") msi=$3 name=$4 version=$5
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# wixl reads files by paths relative to where it runs: the ZIP's one folder, and the icon.
msi=$(realpath -m "$msi")
unzip -q -d "$work/zip" "$zip"
cp "$here/tavirna-melskost.ico" "$work/game.ico"
cd "$work"
files=$(cd zip && find . -mindepth 1 -maxdepth 1 -type d | sed 's#^\./##')
find "zip/$files" -type f | LC_ALL=C sort |
    wixl-heat --prefix "zip/$files/" --component-group Files --var var.SourceDir \
        --directory-ref INSTALLDIR --win64 >files.wxs
wixl --arch x64 -D SourceDir="zip/$files" -D Win64=yes -D Version="$version" -o "$msi" "$wxs" files.wxs
# INSTALLDIR given on an administrator's command line must reach the elevated part of the install,
# which takes only the properties listed as secure; wixl lists those of the upgrades alone.
secure=$(msiinfo export "$msi" Property | awk -F '\t' '$1 == "SecureCustomProperties" { print $2 }')
msibuild "$msi" -q "UPDATE \`Property\` SET \`Value\` = '$secure;INSTALLDIR' WHERE \`Property\` = 'SecureCustomProperties'"
cmake -DCPACK_PACKAGE_FILES="$msi" -DCPACK_PACKAGE_INSTALL_DIRECTORY="$name" -P "$here/sign.cmake"
