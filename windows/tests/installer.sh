#!/usr/bin/env bash
# Makes the installer with cpack -G NSIS and plays both of its installs in a new Wine prefix, as
# an administrator's deployment (elevated, as Wine always is) and as a pupil without rights
# (/CURRENTUSER, what a double-click does for one) get them: the installer carries the game's
# version, described in Serbian; a silent install puts the game, its README, its licences, an uninstaller, a Start menu
# entry (and a desktop shortcut only where asked for), the type of a round file and a complete
# entry in the list of installed programs in place, for everyone or for the user alone; the
# Start menu entry's own target starts the game, and an example round opened as Explorer opens it
# plays (for everyone: see opens_round); the entry's silent uninstall has removed all of it, in the files and in the registry, by
# the time it returns. Run it in an X server of its own (in_xvfb.sh).
#   installer.sh CPACK CPackConfig.cmake WINE_SH VERSION WINDRES
set -euo pipefail
cpack=$1 config=$2 wine_sh=$3 version=$4 windres=$5
source "$(dirname "$0")/../../tests/xplay.sh"

source "$(dirname "$0")/packages.sh"

start_work installer
make_packages NSIS
installer=$(package_file exe)
info=$("$windres" -i "$installer" -O rc) || fail "windres cannot read the installer"
grep -F "VALUE \"ProductVersion\", \"$version\"" <<<"$info" >/dev/null \
    || fail "the installer has no version information $version"
# Described in the game's language, for the uninstaller too, which carries the same.
grep -F 'VALUE "FileDescription", "Instalacija i uklanjanje igre Tavirna melskost"' <<<"$info" >/dev/null \
    || fail "the installer is not described in Serbian: $(grep -F FileDescription <<<"$info")"

# The list of installed programs' entry: it must hold each of VALUES ("NAME TYPE DATA").
check_entry() {
    local entry value
    entry=$(wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r' | sed 's/^ *//; s/    / /g') \
        || fail "no entry in the installed programs under $root"
    for value in "DisplayVersion REG_SZ $version" "InstallLocation REG_SZ $installed" \
        "QuietUninstallString REG_SZ \"$installed\\Uninstall.exe\" /S _?=$installed" \
        'NoModify REG_DWORD 0x1' 'NoRepair REG_DWORD 0x1' 'EstimatedSize REG_DWORD 0x'; do
        grep -qF "$value" <<<"$entry" || fail "the installed programs' entry lacks $value: $entry"
    done
}

# Uninstalls as a script or a deployment tool does: the entry's QuietUninstallString as it
# stands, run from a batch file, which waits for it. Only then is the prefix looked at. The
# uninstaller, running from the install folder, moves itself out of it (as Windows lets a running
# program do): Wine refuses that, so there it stays behind with its folder, and goes here.
uninstall_quietly() {
    local command
    command=$(wine reg query "$uninstall_key" /v QuietUninstallString 2>/dev/null | tr -d '\r' \
        | sed -n 's/^ *QuietUninstallString *REG_SZ *//p')
    [[ -n $command ]] || fail "no QuietUninstallString"
    printf '@%s\r\n' "$command" >"$prefix/drive_c/uninstall.bat"
    wine cmd /c 'C:\uninstall.bat' || fail "$command failed"
    rm "$prefix/drive_c/uninstall.bat"
    [[ ! -e $installed_dir/tavirna-melskost.exe ]] || fail "the uninstaller returned before it was done"
    rm -f "$installed_dir/Uninstall.exe"
    rmdir "$installed_dir" 2>/dev/null || fail "uninstalling left behind: $(ls -A "$installed_dir")"
    check_nothing_left "$uninstall_key"
}

make_prefix

# For everyone, as run elevated: Program Files, HKLM, no desktop shortcut unless asked for.
install_for everyone
uninstall_key="$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tavirna melskost"
wine "$installer" /S
wait_all
check_installed
opens_round
[[ -f $installed_dir/Uninstall.exe ]] || fail "the installer did not install its uninstaller"
[[ ! -e "$desktop/Tavirna melskost.lnk" ]] || fail "a silent install put a shortcut on the desktop"
check_entry
uninstall_quietly

# For the user alone, with the desktop shortcut: %LOCALAPPDATA%\Programs, HKCU, nothing of the
# machine's.
install_for me
uninstall_key="$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tavirna melskost"
wine "$installer" /S /CURRENTUSER /DESKTOP
wait_all
check_installed
[[ $(shortcut_target "$desktop/Tavirna melskost.lnk") == "$installed\\tavirna-melskost.exe" ]] \
    || fail "/DESKTOP made no desktop shortcut to the game"
check_entry
for key in 'HKLM\Software\Classes\.tavirna' 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavirna melskost'; do
    wine reg query "$key" >/dev/null 2>&1 && fail "an install for the user alone wrote $key"
done
uninstall_quietly

echo "windows installer: installed for everyone and for the user, started, uninstalled ($(basename "$installer"))"
