# Sourced by the tests of Windows' packages: they make the packages in a work folder of their
# own, as build.sh does, and those that install the game into a Wine prefix of their own,
# $work/wine, as a player or an administrator would (the installer, the MSI), check what a
# Windows user gets: the files, the Start menu entry, the type of a round file, and nothing left
# after uninstalling. Uses $cpack and $config (CPack and its CPackConfig.cmake), $msi_sh, $wxs,
# $name and $msi_version for the MSI, $wine_sh (windows/wine.sh); tests/xplay.sh sourced.

# Makes the test's work folder anew: $PWD/NAME. Its home is the user's too, where Wine links the
# user's desktop, and Wine's copies of the Start menu for Linux's own are not made: nothing
# reaches the real home.
start_work() {
    work=$PWD/$1
    rm -rf "$work"
    mkdir -p "$work/package" "$work/home/Desktop"
    export HOME=$work/home
    prefix=$work/wine
    export WINEPREFIX=$prefix
    export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
    install_for everyone
}

# Where an install for everyone (Program Files, HKLM) or for the current user alone
# (%LOCALAPPDATA%\Programs, HKCU) puts the game: $installed and $installed_dir (its folder as
# Windows and as the test see it), $root (the registry's), $menu and $desktop.
install_for() {
    local user=${USER:-$(id -un)}
    if [[ $1 == everyone ]]; then
        installed='C:\Program Files\Tavirna melskost'
        root=HKLM
        menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
        desktop="$prefix/drive_c/users/Public/Desktop"
    else
        installed="C:\\users\\$user\\AppData\\Local\\Programs\\Tavirna melskost"
        root=HKCU
        menu="$prefix/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
        desktop="$prefix/drive_c/users/$user/Desktop"
    fi
    installed_dir=$prefix/drive_c/${installed#C:\\}
    installed_dir=${installed_dir//\\//}
    type_keys=("$root\\Software\\Classes\\.tavirna" "$root\\Software\\Classes\\TavirnaMelskost.Runda"
        "$root\\Software\\Classes\\.tavirna-paket" "$root\\Software\\Classes\\TavirnaMelskost.Paket"
        "$root\\Software\\Classes\\.tavirna-kviz" "$root\\Software\\Classes\\TavirnaMelskost.Kviz"
        "$root\\Software\\Classes\\.tavirna-kviz-paket" "$root\\Software\\Classes\\TavirnaMelskost.KvizPaket"
        "$root\\Software\\Classes\\TavirnaMelskost.Fotografija")
    vendor_key="$root\\Software\\The Tavirna melskost developers"
}

# Makes the packages of CPack's GENERATORS (ZIP, NSIS or both, as "ZIP;NSIS") in $work/package.
make_packages() {
    "$cpack" -G "$1" --config "$config" -B "$work/package" >"$work/cpack.log" 2>&1 \
        || { cat "$work/cpack.log" >&2; fail "cpack -G $1 failed"; }
}
# The package of that kind (zip, exe) that make_packages made.
package_file() {
    local file
    file=$(find "$work/package" -maxdepth 1 -name "*.$1")
    [[ -f $file ]] || fail "cpack made no .$1"
    echo "$file"
}
# Makes $work/game.msi from the ZIP, as build.sh does, of the build's version ($msi_version); or
# MSI of VERSION, as a test makes the versions of an upgrade from one build.
make_msi() {
    local version=${1:-$msi_version} msi=${2:-$work/game.msi}
    bash "$msi_sh" "$(package_file zip)" "$wxs" "$msi" "$name" "$version" >"$work/msi.log" 2>&1 \
        || { cat "$work/msi.log" >&2; fail "msi.sh failed"; }
}

wine() { "$wine_sh" "$prefix" "$@"; }
# Installers and uninstallers start copies of themselves: wait for every program of the prefix.
wait_all() { wineserver -w; }
# What the prefix and the home hold, less what Wine itself changes as programs run, and the
# folder that Windows keeps for the user's programs.
listing() {
    (cd "$prefix/drive_c" && find . -path ./windows -prune -o -path '*/Temp' -prune -o -print \
        | grep -v -e '/AppData/Local/Microsoft' -e '/AppData/Local/Programs$' -e '^./users/[^/]*/Temp' \
        | sort)
    find "$HOME" | sort
}

# Makes the prefix and notes what it holds before anything is installed.
make_prefix() {
    wine cmd /c ver >/dev/null
    wait_all
    before=$(listing)
}

# Runs the program as Windows starts it, waits for Form1 and ends it again.
shows_form1() {
    wine "$@" &
    local game=$!
    window_titled Form1 >/dev/null || fail "$* did not show Form1"
    kill "$game"
    wait "$game" 2>/dev/null || true
    wineserver -k || true
}

# The files that a player needs; the Start menu entry, whose own target (as the .lnk names it,
# not the path the test expects) starts the game; the types of round files and bundles.
check_installed() {
    local file text
    for file in tavirna-melskost.exe tavirna-melskost.com README.txt LICENSE.txt licenses/Qt/LGPL-3.0-only.txt \
        licenses/Qt/RELINKING.txt licenses/Qt/3rdparty/freetype/docs/FTL.TXT \
        licenses/Qt/3rdparty/libjpeg/ijg-license.txt licenses/libxlsxwriter/copyright.txt \
        licenses/libxlsxwriter/MPL-2.0.txt examples/ribar/ribar.tavirna; do
        [[ -f $installed_dir/$file ]] || fail "$file was not installed"
    done
    # The texts are Notepad's: every line ends in CR LF, and the README is the player's.
    for text in README.txt LICENSE.txt licenses/Qt/RELINKING.txt; do
        ! grep -q $'[^\r]$' "$installed_dir/$text" || fail "$text has lines without CR LF"
    done
    grep -q '^Pokretanje: tavirna-melskost.exe' "$installed_dir/README.txt" \
        || fail "README.txt is not the player's"
    # The console twin answers for the executable beside it.
    wine "$installed\\tavirna-melskost.com" --version 2>/dev/null | grep -q '^Tavirna melskost ' \
        || fail "the installed tavirna-melskost.com does not answer --version"

    local target
    target=$(shortcut_target "$menu/Tavirna melskost/Tavirna melskost.lnk") \
        || fail "no Start menu entry that names the game"
    [[ $target == "$installed\\tavirna-melskost.exe" ]] || fail "the Start menu entry starts $target"
    shows_form1 "$target"
    target=$(shortcut_target "$menu/Tavirna melskost/Napravi rundu.lnk") \
        || fail "no Start menu entry for the editor"
    [[ $target == "$installed\\tavirna-melskost.exe" ]] || fail "the editor's entry starts $target"
    strings -n 6 -el "$menu/Tavirna melskost/Napravi rundu.lnk" | grep -qx -- --edit \
        || fail "the editor's entry does not start the game with --edit"
    # The uninstaller is the list of programs' to start, not the Start menu's, in no other language.
    [[ ! -e "$menu/Tavirna melskost/Uninstall.lnk" ]] || fail "the Start menu has an entry of the uninstaller"

    wine reg query "${type_keys[0]}" 2>/dev/null | grep TavirnaMelskost.Runda >/dev/null \
        || fail "*.tavirna is not registered"
    wine reg query "${type_keys[2]}" 2>/dev/null | grep TavirnaMelskost.Paket >/dev/null \
        || fail "*.tavirna-paket is not registered"
    wine reg query "${type_keys[4]}" 2>/dev/null | grep TavirnaMelskost.Kviz >/dev/null \
        || fail "*.tavirna-kviz is not registered"
    wine reg query "${type_keys[6]}" 2>/dev/null | grep TavirnaMelskost.KvizPaket >/dev/null \
        || fail "*.tavirna-kviz-paket is not registered"
    # A photo's "Open with" offers a new round of it in the editor.
    wine reg query "$root\\Software\\Classes\\.jpg\\OpenWithProgids" 2>/dev/null | grep TavirnaMelskost.Fotografija >/dev/null \
        || fail "*.jpg is not offered to open with the editor"
    wine reg query "${type_keys[8]}\\shell\\open\\command" 2>/dev/null | grep -e '--edit' >/dev/null \
        || fail "a photo opened with the game does not start the editor"
}

# An example round and its bundle, opened as a double-click in Explorer opens them, play: Form1 would not show
# otherwise. Only for an install for everyone: Wine does not merge the user's classes
# (HKCU\Software\Classes) into HKEY_CLASSES_ROOT, as Windows does.
opens_round() {
    shows_form1 start /wait "$installed\\examples\\ribar\\ribar.tavirna"
    # And a round in one file, as the installed game packs it.
    wine "$installed\\tavirna-melskost.exe" --pack "$installed\\examples\\ribar\\ribar.tavirna" \
        'C:\ribar.tavirna-paket' >/dev/null 2>&1 || fail "the installed game did not pack a round"
    shows_form1 start /wait 'C:\ribar.tavirna-paket'
    rm -f "$prefix/drive_c/ribar.tavirna-paket"
}

# The program that a shortcut starts, as the .lnk names it.
shortcut_target() {
    [[ -f $1 ]] && strings -n 8 "$1" | grep -i -m1 '^[A-Z]:\\.*\.exe$'
}

# Nothing of the game is left, in the files or in the registry; KEY... besides the type's and
# the vendor's.
check_nothing_left() {
    local key left
    for key in "${type_keys[@]}" "$vendor_key" "$@"; do
        wine reg query "$key" >/dev/null 2>&1 && fail "uninstalling left $key"
    done
    left=$(comm -13 <(echo "$before") <(listing))
    [[ -z $left ]] || fail "uninstalling left behind: $left"
}
