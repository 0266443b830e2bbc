#!/usr/bin/env bash
# Makes the installer with cpack -G NSIS and plays a player's install in a new Wine prefix: the
# installer carries the game's version; a silent install puts the game, its README, its
# licences, an uninstaller, a Start menu entry, the type of a round file and a complete entry in
# the list of installed programs in place; the Start menu entry's own target starts the game, and
# an example round opened as Explorer opens it plays; a silent uninstall leaves nothing of it
# behind, in the files or in the registry. Run it in an X server of its own (in_xvfb.sh).
#   installer.sh CPACK CPackConfig.cmake WINE_SH VERSION WINDRES
set -euo pipefail
cpack=$1 config=$2 wine_sh=$3 version=$4 windres=$5
source "$(dirname "$0")/../../tests/xplay.sh"

work=$PWD/installer
rm -rf "$work"
mkdir -p "$work/package"
"$cpack" -G NSIS --config "$config" -B "$work/package" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log" >&2; fail "cpack -G NSIS failed"; }
installer=$(find "$work/package" -maxdepth 1 -name '*.exe')
[[ -f $installer ]] || fail "cpack made no installer"
"$windres" -i "$installer" -O rc | grep -q "VALUE \"ProductVersion\", \"$version\"" \
    || fail "the installer has no version information $version"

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
vendor_key='HKLM\Software\The Tavirna melskost developers'
type_key='HKLM\Software\Classes\.tavirna'
# Runs the program as Windows starts it, waits for Form1 and ends it again.
shows_form1() {
    wine "$@" &
    local game=$!
    window_titled Form1 >/dev/null || fail "$* did not show Form1"
    kill "$game"
    wait "$game" 2>/dev/null || true
    wineserver -k || true
}

wine cmd /c ver >/dev/null # the prefix, made before the first listing
wait_all
before=$(listing)

wine "$installer" /S
wait_all

dir="$prefix/drive_c/Program Files/Tavirna melskost"
for file in tavirna-melskost.exe README.txt LICENSE.txt licenses/Qt/LGPL-3.0-only.txt \
    licenses/Qt/RELINKING.txt examples/ribar/ribar.tavirna Uninstall.exe; do
    [[ -f $dir/$file ]] || fail "the installer did not install $file"
done
# The texts for a player are Notepad's: every line ends in CR LF, and the README is the player's.
for text in README.txt LICENSE.txt licenses/Qt/RELINKING.txt; do
    ! grep -q $'[^\r]$' "$dir/$text" || fail "$text has lines without CR LF"
done
grep -q '^Pokretanje: tavirna-melskost.exe' "$dir/README.txt" || fail "README.txt is not the player's"
shortcut=$(find "$prefix/drive_c" -ipath '*/Start Menu/Programs/Tavirna melskost/Tavirna melskost.lnk')
[[ -n $shortcut ]] || fail "no Start menu entry"
entry=$(wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r') || fail "no entry in the installed programs"
for value in "DisplayVersion REG_SZ $version" 'InstallLocation REG_SZ C:\Program Files\Tavirna melskost' \
    'QuietUninstallString REG_SZ "C:\Program Files\Tavirna melskost\Uninstall.exe" /S' \
    'NoModify REG_DWORD 0x1' 'NoRepair REG_DWORD 0x1' 'EstimatedSize REG_DWORD 0x'; do
    grep -qF "$value" <<<"$(sed 's/^ *//; s/    / /g' <<<"$entry")" \
        || fail "the installed programs' entry lacks $value: $entry"
done

# The shortcut's own target, as the .lnk names it, not the path the test expects.
target=$(strings -n 8 "$shortcut" | grep -i -m1 '^[A-Z]:\\.*\.exe$') || fail "the Start menu entry names no program"
[[ $target == 'C:\Program Files\Tavirna melskost\tavirna-melskost.exe' ]] \
    || fail "the Start menu entry starts $target"
shows_form1 "$target"

wine reg query "$type_key" 2>/dev/null | grep -q TavirnaMelskost.Runda || fail "*.tavirna is not registered"
# Opened as a double-click in Explorer opens it: the round plays, or Form1 would not show.
shows_form1 start /wait 'C:\Program Files\Tavirna melskost\examples\ribar\ribar.tavirna'

wine 'C:\Program Files\Tavirna melskost\Uninstall.exe' /S
wait_all
for key in "$uninstall_key" "$vendor_key" "$type_key" 'HKLM\Software\Classes\TavirnaMelskost.Runda'; do
    wine reg query "$key" >/dev/null 2>&1 && fail "the uninstaller left $key"
done
after=$(listing)
left=$(comm -13 <(echo "$before") <(echo "$after"))
[[ -z $left ]] || fail "the uninstaller left behind: $left"
echo "windows installer: installed, started, uninstalled ($(basename "$installer"))"
