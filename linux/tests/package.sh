#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop reads there, then builds the
# Debian package, checks it with lintian, unpacks it and starts the game and its editor from it in
# a real X server until each window is mapped, and closes each by its close box.
#   package.sh BUILD-DIR CLOSE-BOX-HELPER DESKTOP-ID     (in an X server: in_xvfb.sh)
set -euo pipefail
build=$(cd "$1" && pwd)
export CLOSE_BOX=$2
id=$3
source "$(dirname "$0")/../../tests/xplay.sh"

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
pid=

# Installed into a prefix, the desktop's files validate.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
share=$work/prefix/share
desktop-file-validate "$share/applications/$id.desktop" || fail "the desktop entry is not valid"
grep -qx 'Exec=tavirna-melskost --edit' "$share/applications/$id.desktop" \
    || fail "the desktop entry has no action for the editor"
# A photo opened with the game starts a new round of it in the editor.
photo_entry=$share/applications/$id.photo.desktop
desktop-file-validate "$photo_entry" || fail "the photo's desktop entry is not valid"
grep -qx 'Exec=tavirna-melskost --edit %f' "$photo_entry" || fail "the photo's desktop entry does not edit"
for type in image/jpeg image/png image/webp image/heic; do
    grep -q "^MimeType=.*$type;" "$photo_entry" || fail "the photo's desktop entry does not open $type"
done
appstreamcli validate --no-net --explain "$share/metainfo/$id.metainfo.xml" ||
    fail "the AppStream metadata is not valid"
[[ -x $work/prefix/games/tavirna-melskost ]] || fail "no executable in games/"
# It finds Qt where the system keeps it, not by a path of the build's.
! readelf -d "$work/prefix/games/tavirna-melskost" | grep -Eq 'R(UN)?PATH' ||
    fail "the installed executable carries a RUNPATH"
# The room of phones is a module of its own, beside the game, and the game itself needs none of
# the network's libraries nor QR codes', so that a night without phones never maps them.
module=$work/prefix/lib/games/tavirna-melskost/tavirna-melskost-phones.so
[[ -f $module ]] || fail "no room of phones in lib/games/tavirna-melskost/"
! readelf -d "$module" | grep -Eq 'R(UN)?PATH' || fail "the room of phones carries a RUNPATH"
readelf -d "$module" | grep NEEDED | grep -q 'libQt6HttpServer' || fail "the room of phones does not serve with Qt's HTTP server"
network='libQt6Network|libQt6HttpServer|libQt6WebSockets|libqrencode'
! readelf -d "$work/prefix/games/tavirna-melskost" | grep NEEDED | grep -Eq "$network" ||
    fail "the game needs a library of the network at its start: $(readelf -d "$work/prefix/games/tavirna-melskost" | grep -E "$network")"
# So are the editors and a night's window, so that the game's start resolves none of the Qt that
# only they use (the editor's scroll area among it).
windows=$work/prefix/lib/games/tavirna-melskost/tavirna-melskost-windows.so
[[ -f $windows ]] || fail "no module of the editors and the night in lib/games/tavirna-melskost/"
! readelf -d "$windows" | grep -Eq 'R(UN)?PATH' || fail "the module of the editors and the night carries a RUNPATH"
! nm -D --undefined-only "$work/prefix/games/tavirna-melskost" | grep -q QScrollArea ||
    fail "the game links the editor in"
for size in 16 32 48 64 128 256; do
    icon=$share/icons/hicolor/${size}x${size}/apps/$id.png
    file "$icon" | grep -q "PNG image data, $size x $size," || fail "$icon is not $size x $size"
done
grep -q '<svg' "$share/icons/hicolor/scalable/apps/$id.svg" || fail "no scalable icon"
gzip -t "$share/man/man6/tavirna-melskost.6.gz" || fail "no manual page"
for round in ribar/ribar.tavirna baka/baka.tavirna; do
    [[ -f $share/doc/tavirna-melskost/examples/$round ]] || fail "the example round $round is missing"
done

# The package: lintian finds no error in it.
(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/tavirna-melskost_*.deb)
if ! lintian --fail-on error --tag-display-limit 0 --info "$deb" >"$work/lintian" 2>&1; then
    cat "$work/lintian" >&2
    fail "lintian reports errors"
fi
grep -v 'root privileges' "$work/lintian" || true
# The game's modules are in a folder of its own, which the dynamic linker's cache does not list:
# installing and removing the package runs no ldconfig.
! grep -q 'maintscript-calls-ldconfig' "$work/lintian" || fail "the package runs ldconfig for the game's modules"
dpkg-deb -f "$deb" Section | grep -qx games || fail "the package is not in section games"
# Zips and workbooks are linked in, without what Debian's shared libzip and libxlsxwriter would
# bring into every start (libcrypto, libbz2, liblzma, libminizip): the game needs none of them and
# its package names none.
unwanted='libzip|libxlsxwriter|libminizip|libcrypto|libbz2'
! readelf -d "$work/prefix/games/tavirna-melskost" | grep NEEDED | grep -Eq "$unwanted" ||
    fail "the game needs a shared library of zips or workbooks: $(readelf -d "$work/prefix/games/tavirna-melskost" | grep -E "$unwanted")"
! dpkg-deb -f "$deb" Depends | grep -Eq "$unwanted" ||
    fail "the package depends on a library of zips or workbooks: $(dpkg-deb -f "$deb" Depends)"

# The package brings what the room of phones needs.
for library in libqt6httpserver6 libqt6websockets6 libqrencode4; do
    dpkg-deb -f "$deb" Depends | grep -q "$library" || fail "the package does not depend on $library: $(dpkg-deb -f "$deb" Depends)"
done
dpkg-deb -c "$deb" >"$work/contents"
grep -q ' ./usr/lib/games/tavirna-melskost/tavirna-melskost-phones.so$' "$work/contents" || fail "the package has no room of phones"
grep -q ' ./usr/lib/games/tavirna-melskost/tavirna-melskost-windows.so$' "$work/contents" ||
    fail "the package has no module of the editors and the night"

# Once the package's types are in a mime database, a round file is known by its type, and the
# desktop entry is the one that opens it.
dpkg-deb -x "$deb" "$work/root"
update-mime-database "$work/root/usr/share/mime" >/dev/null
types=$(sed -n 's/^MimeType=\(.*\);$/\1/p' "$work/root/usr/share/applications/$id.desktop")
IFS=';' read -r type bundle_type night_type night_bundle_type <<<"$types"
[[ -n $type && -n $bundle_type && -n $night_type && -n $night_bundle_type ]] \
    || fail "the desktop entry names no types for a round, a bundle, a night and a night in one file ($types)"
type_of() {
    XDG_DATA_DIRS=$work/root/usr/share:/usr/share XDG_DATA_HOME=$work/nothing xdg-mime query filetype "$1"
}
round=$work/root/usr/share/doc/tavirna-melskost/examples/ribar/ribar.tavirna
known=$(type_of "$round")
[[ $known == "$type" ]] || fail "a round file is of type '$known', not '$type'"
known=$(type_of "$work/root/usr/share/doc/tavirna-melskost/examples/petak.tavirna-kviz")
[[ $known == "$night_type" ]] || fail "a night's file is of type '$known', not '$night_type'"
# A round in one file, packed by the unpacked game, is known by its name and by its content.
"$work/root/usr/games/tavirna-melskost" --pack "$round" "$work/ribar.tavirna-paket" >/dev/null
cp "$work/ribar.tavirna-paket" "$work/ribar-bez-imena"
for file in "$work/ribar.tavirna-paket" "$work/ribar-bez-imena"; do
    known=$(type_of "$file")
    [[ $known == "$bundle_type" ]] || fail "$(basename "$file") is of type '$known', not '$bundle_type'"
done
# So is a night in one file, its type's entry first as the night editor writes it.
python3 - "$work" "$night_bundle_type" <<'PYTHON'
import sys, zipfile
work, kind = sys.argv[1:]
with zipfile.ZipFile(f"{work}/vece.tavirna-kviz-paket", "w") as z:
    z.writestr("mimetype", kind, compress_type=zipfile.ZIP_STORED)
    z.writestr("verzija", "1\n")
    z.writestr("kviz.tavirna-kviz", 'rounds = ["01 ribar.tavirna-paket"]\n', compress_type=zipfile.ZIP_DEFLATED)
    z.write(f"{work}/ribar.tavirna-paket", "01 ribar.tavirna-paket", compress_type=zipfile.ZIP_STORED)
PYTHON
cp "$work/vece.tavirna-kviz-paket" "$work/vece-bez-imena"
for file in "$work/vece.tavirna-kviz-paket" "$work/vece-bez-imena"; do
    known=$(type_of "$file")
    [[ $known == "$night_bundle_type" ]] || fail "$(basename "$file") is of type '$known', not '$night_bundle_type'"
done

# Unpacked, the game starts from it and ends by its close box, with status 0.
"$work/root/usr/games/tavirna-melskost" &
pid=$!
form=$(window_titled "Form1") || fail "the unpacked game did not show its window"
xwininfo -id "$form" | grep -q 'Map State: IsViewable' || fail "Form1 is not mapped"
close_box "$form"
ends_with "$pid"
# So does the editor, from its module in the package's library folder.
"$work/root/usr/games/tavirna-melskost" --edit &
pid=$!
editor=$(window_titled "Nova runda - Napravi rundu") || fail "the unpacked game did not open its editor"
close_box "$editor"
ends_with "$pid"
pid=
echo "package: passed"
