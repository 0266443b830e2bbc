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

source "$(dirname "$0")/packages.sh"

start_work installer
make_packages NSIS
installer=$(package_file exe)
"$windres" -i "$installer" -O rc | grep -q "VALUE \"ProductVersion\", \"$version\"" \
    || fail "the installer has no version information $version"

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavirna melskost'

make_prefix
wine "$installer" /S
wait_all

check_installed
[[ -f $installed_dir/Uninstall.exe ]] || fail "the installer did not install its uninstaller"
[[ -z $(find "$prefix/drive_c" -ipath '*/Desktop/Tavirna melskost.lnk') ]] \
    || fail "a silent install put a shortcut on the desktop"
entry=$(wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r') || fail "no entry in the installed programs"
for value in "DisplayVersion REG_SZ $version" 'InstallLocation REG_SZ C:\Program Files\Tavirna melskost' \
    'QuietUninstallString REG_SZ "C:\Program Files\Tavirna melskost\Uninstall.exe" /S' \
    'NoModify REG_DWORD 0x1' 'NoRepair REG_DWORD 0x1' 'EstimatedSize REG_DWORD 0x'; do
    grep -qF "$value" <<<"$(sed 's/^ *//; s/    / /g' <<<"$entry")" \
        || fail "the installed programs' entry lacks $value: $entry"
done

wine 'C:\Program Files\Tavirna melskost\Uninstall.exe' /S
wait_all
check_nothing_left "$uninstall_key"
echo "windows installer: installed, started, uninstalled ($(basename "$installer"))"
