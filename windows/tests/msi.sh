#!/usr/bin/env bash
# Makes the MSI as build.sh does (the ZIP, then msi.sh) and plays an administrator's install in a
# new Wine prefix: msiexec /i /qn installs the game for every user with its Start menu entry, the
# type of a round file and an entry in the list of programs; the entry's target starts the game
# and an example round opens with it; msiexec /x /qn removes all of it. Run it in an X server of
# its own (in_xvfb.sh).
#   msi.sh CPACK CPackConfig.cmake WINE_SH MSI_SH WXS NAME VERSION
set -euo pipefail
cpack=$1 config=$2 wine_sh=$3 msi_sh=$4 wxs=$5 name=$6 version=$7
source "$(dirname "$0")/../../tests/xplay.sh"

source "$(dirname "$0")/packages.sh"

start_work msi
make_packages ZIP
make_msi

# The list of programs knows an MSI's product by its product code.
programs_entry() {
    local key
    for key in $(wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' 2>/dev/null | tr -d '\r' | grep -o '{[-0-9A-F]*}$'); do
        if wine reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$key" 2>/dev/null \
            | tr -d '\r' | grep "DisplayName.*$name\$" >/dev/null; then
            echo "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$key"
            return 0
        fi
    done
    return 1
}

make_prefix
# Wine's msiexec puts the Start menu entry into the user's menu even for a per-machine MSI
# (ALLUSERS=1), where Windows puts it into everyone's.
menu="$prefix/drive_c/users/${USER:-$(id -un)}/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
wine msiexec /i "$(winepath -w "$work/game.msi")" /qn || fail "msiexec /i failed"
wait_all
check_installed
opens_round
entry=$(programs_entry) || fail "no entry in the installed programs"
wine reg query "$entry" 2>/dev/null | tr -d '\r' | grep "DisplayVersion.*$version" >/dev/null \
    || fail "the installed programs' entry has no version $version"

wine msiexec /x "$(winepath -w "$work/game.msi")" /qn || fail "msiexec /x failed"
wait_all
check_nothing_left "$entry"
echo "windows msi: installed, started, removed"
