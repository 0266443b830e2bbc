#!/usr/bin/env bash
# Makes the installer with cpack -G NSIS and plays a player's install in a new Wine prefix: a
# silent install puts the game, its README, its licences, an uninstaller, a Start menu entry and
# an entry in the list of installed programs in place; the installed game starts and shows Form1;
# a silent uninstall leaves nothing of it behind. Run it in an X server of its own (in_xvfb.sh).
#   installer.sh CPACK CPackConfig.cmake WINE_SH VERSION
set -euo pipefail
cpack=$1 config=$2 wine_sh=$3 version=$4
source "$(dirname "$0")/../../tests/xplay.sh"

work=$PWD/installer
rm -rf "$work"
mkdir -p "$work/package"
"$cpack" -G NSIS --config "$config" -B "$work/package" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log" >&2; fail "cpack -G NSIS failed"; }
installer=$(find "$work/package" -maxdepth 1 -name '*.exe')
[[ -f $installer ]] || fail "cpack made no installer"

prefix=$work/wine
export WINEPREFIX=$prefix
wine() { "$wine_sh" "$prefix" "$@"; }
# The installer and uninstaller start copies of themselves: wait for every program of the prefix.
wait_all() { wineserver -w; }
# What the prefix holds, less what Wine itself changes as programs run.
listing() {
    (cd "$prefix/drive_c" && find . -path ./windows -prune -o -path '*/Temp' -prune -o -print \
        | grep -v -e '/AppData/' -e '^./users/[^/]*/Temp' | sort)
}
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavirna melskost'

wine cmd /c ver >/dev/null # the prefix, made before the first listing
wait_all
before=$(listing)

wine "$installer" /S
wait_all

dir="$prefix/drive_c/Program Files/Tavirna melskost"
for file in tavirna-melskost.exe README.txt LICENSE.txt licenses/Qt/LGPL-3.0-only.txt \
    examples/ribar/ribar.tavirna Uninstall.exe; do
    [[ -f $dir/$file ]] || fail "the installer did not install $file"
done
shortcut=$(find "$prefix/drive_c" -ipath '*/Start Menu/Programs/Tavirna melskost/Tavirna melskost.lnk')
[[ -n $shortcut ]] || fail "no Start menu entry"
entry=$(wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r') || fail "no entry in the installed programs"
grep -q "DisplayVersion.*$version" <<<"$entry" || fail "the installed programs' entry has no version $version"

wine 'C:\Program Files\Tavirna melskost\tavirna-melskost.exe' &
game=$!
window_titled Form1 >/dev/null || fail "the installed game did not show Form1"
kill "$game"
wait "$game" 2>/dev/null || true
wineserver -k || true

wine 'C:\Program Files\Tavirna melskost\Uninstall.exe' /S
wait_all
wine reg query "$uninstall_key" >/dev/null 2>&1 && fail "the installed programs' entry is still there"
after=$(listing)
left=$(comm -13 <(echo "$before") <(echo "$after"))
[[ -z $left ]] || fail "the uninstaller left behind: $left"
echo "windows installer: installed, started, uninstalled ($(basename "$installer"))"
