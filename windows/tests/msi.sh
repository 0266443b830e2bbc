#!/usr/bin/env bash
# Makes the MSI as build.sh does (the ZIP, then msi.sh) and plays an administrator's install in a
# new Wine prefix: msiexec /i /qn installs the game for every user with its Start menu entry, the
# type of a round file and an entry in the list of programs; the entry's target starts the game
# and an example round opens with it; msiexec /x /qn removes all of it. Then a school's
# deployment of versions over each other, two versions and a rebuild made by the test from the
# same files: one entry in the list of programs after every order, the folder that the
# administrator chose kept by the upgrade, and an older version refused with a message in the
# installer's language. Run it in an X server of its own (in_xvfb.sh).
#   msi.sh CPACK CPackConfig.cmake WINE_SH MSI_SH WXS NAME MSI_VERSION
set -euo pipefail
cpack=$1 config=$2 wine_sh=$3 msi_sh=$4 wxs=$5 name=$6 msi_version=$7
source "$(dirname "$0")/../../tests/xplay.sh"

source "$(dirname "$0")/packages.sh"

start_work msi
make_packages ZIP
make_msi

# The entries of the list of programs that name the game, for everyone and for the user, each as
# KEY|VERSION|FOLDER.
programs_entries() {
    local root
    for root in HKLM HKCU; do
        { wine reg query "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s 2>/dev/null || true; } \
            | tr -d '\r' | awk -F '    ' -v name="$name" '
                /^HKEY_/ { if (found) print key "|" version "|" folder
                           key = $0; found = 0; version = ""; folder = "" }
                $2 == "DisplayName" && $4 == name { found = 1 }
                $2 == "DisplayVersion" { version = $4 }
                $2 == "InstallLocation" { folder = $4 }
                END { if (found) print key "|" version "|" folder }'
    done
}
# The one entry of the list of programs, which must be of VERSION and name FOLDER (as Windows
# writes it, with or without the last backslash): $entry, its key.
one_entry() {
    local entries count
    entries=$(programs_entries)
    count=$(grep -c . <<<"$entries" || true)
    [[ $count == 1 ]] || fail "$3: $count entries in the list of programs: $entries"
    IFS='|' read -r entry entry_version entry_folder <<<"$entries"
    [[ $entry_version == "$1" ]] || fail "$3: the entry is of version $entry_version, not $1"
    [[ ${entry_folder%\\} == "${2%\\}" ]] || fail "$3: the entry's InstallLocation is '$entry_folder', not '$2'"
}

make_prefix
# Wine's msiexec puts the Start menu entry into the user's menu even for a per-machine MSI
# (ALLUSERS=1), where Windows puts it into everyone's.
menu="$prefix/drive_c/users/${USER:-$(id -un)}/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
wine msiexec /i "$(winepath -w "$work/game.msi")" /qn || fail "msiexec /i failed"
wait_all
check_installed
opens_round
one_entry "$msi_version" "$installed" "an install"
wine msiexec /x "$(winepath -w "$work/game.msi")" /qn || fail "msiexec /x failed"
wait_all
check_nothing_left "$entry"
echo "windows msi: installed, started, removed"

# Two versions of the build's files and a rebuild of the newer one, which has the same version and
# a product code of its own, as every build has.
make_msi 2.0.0 "$work/older.msi"
make_msi 2.1.0 "$work/newer.msi"
make_msi 2.1.0 "$work/rebuilt.msi"
msi() { winepath -w "$work/$1.msi"; }
# Installs as an administrator's script does, silently: msiexec /i MSI [PROPERTY=VALUE...].
deploy() {
    local package=$1
    shift
    wine msiexec /i "$(msi "$package")" "$@" /qn || fail "msiexec /i $package.msi $* failed"
    wait_all
}
# The folder that the school keeps its programs in, which is there before the game.
mkdir -p "$prefix/drive_c/Programi"
before=$(listing)
chosen='C:\Programi\Tavirna melskost'
chosen_dir=$prefix/drive_c/Programi/Tavirna\ melskost
program_files="$prefix/drive_c/Program Files/Tavirna melskost"
# The game is in the chosen folder and nowhere else, and its Start menu entry starts it there.
installed_at() {
    [[ -f $chosen_dir/tavirna-melskost.exe ]] || fail "$1: the game is not in $chosen"
    [[ ! -e $program_files ]] || fail "$1: the game is in Program Files too"
    local target
    target=$(shortcut_target "$menu/Tavirna melskost/Tavirna melskost.lnk") || fail "$1: no Start menu entry"
    [[ $target == "$chosen\\tavirna-melskost.exe" ]] || fail "$1: the Start menu entry starts $target"
}

deploy older INSTALLDIR="$chosen"
one_entry 2.0.0 "$chosen" "the older version into a folder of its own"
installed_at "the older version"
deploy newer
one_entry 2.1.0 "$chosen" "the newer version over the older one"
installed_at "the upgrade"
newer_entry=$entry

# The older version over the newer one is refused, with a message in Serbian, or in English
# where the user's language is English; nothing changes. The message box is Wine's, whose text
# Wine's trace of message boxes gives whole; its title is Wine's own.
while IFS='|' read -r locale message; do
    LC_ALL=$locale LANG=$locale WINEDEBUG=+msgbox wine msiexec /i "$(msi older)" /qb \
        2>"$work/refused.log" &
    pid=$!
    box=$(window_titled "Install Failed") || fail "no message box in $locale for the older version"
    grep -a 'MSGBOX_OnInit' "$work/refused.log" | grep -qF "$message" \
        || fail "the refusal in $locale does not say '$message': $(grep -a MSGBOX_OnInit "$work/refused.log")"
    xdotool key --window "$box" Return
    status=0
    wait "$pid" || status=$?
    # 1603, ERROR_INSTALL_FAILURE, of which Wine's exit status keeps the low byte.
    [[ $status == $((1603 % 256)) ]] || fail "the older version over the newer one in $locale ended with $status"
    wait_all
    one_entry 2.1.0 "$chosen" "the older version refused in $locale"
    [[ $entry == "$newer_entry" ]] || fail "the refused older version changed the entry"
done <<'CASES'
sr_RS.UTF-8@latin|Novija verzija igre Tavirna melskost je vec instalirana.
en_US.UTF-8|A newer version of Tavirna melskost is already installed.
CASES
installed_at "the refused older version"

# The same version rebuilt replaces the one installed; the same MSI again changes nothing.
deploy rebuilt
one_entry 2.1.0 "$chosen" "the rebuilt newer version over the newer one"
[[ $entry != "$newer_entry" ]] || fail "the rebuilt newer version did not replace the newer one"
installed_at "the rebuild"
rebuilt_entry=$entry
deploy rebuilt
one_entry 2.1.0 "$chosen" "the same MSI twice"
[[ $entry == "$rebuilt_entry" ]] || fail "the same MSI twice changed the entry"

# Removed from the folder that it was put into.
wine msiexec /x "$(msi rebuilt)" /qn || fail "msiexec /x rebuilt.msi failed"
wait_all
check_nothing_left "$entry" "$newer_entry"
echo "windows msi: older, newer, older refused in Serbian and English, rebuilt, again: one entry in $chosen"
