# Sourced by the tests of Windows' packages: they make the packages in a work folder of their
# own, as build.sh does, and those that install the game into a Wine prefix of their own,
# $work/wine, as a player or an administrator would (the installer, the MSI), check what a
# Windows user gets: the files, the Start menu entry, the type of a round file, and nothing left
# after uninstalling. Uses $cpack and $config (CPack and its CPackConfig.cmake), $msi_sh, $wxs and
# $name for the MSI, $wine_sh (windows/wine.sh); tests/xplay.sh sourced.

# Makes the test's work folder anew: $PWD/NAME.
start_work() {
    work=$PWD/$1
    rm -rf "$work"
    mkdir -p "$work/package"
    prefix=$work/wine
    export WINEPREFIX=$prefix
    installed_dir="$prefix/drive_c/Program Files/Tavirna melskost"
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
# Makes $work/game.msi from the ZIP, as build.sh does.
make_msi() {
    bash "$msi_sh" "$(package_file zip)" "$wxs" "$work/game.msi" "$name" >"$work/msi.log" 2>&1 \
        || { cat "$work/msi.log" >&2; fail "msi.sh failed"; }
}

wine() { "$wine_sh" "$prefix" "$@"; }
# Installers and uninstallers start copies of themselves: wait for every program of the prefix.
wait_all() { wineserver -w; }
# What the prefix holds, less what Wine itself changes as programs run.
listing() {
    (cd "$prefix/drive_c" && find . -path ./windows -prune -o -path '*/Temp' -prune -o -print \
        | grep -v -e '/AppData/' -e '^./users/[^/]*/Temp' | sort)
}
installed='C:\Program Files\Tavirna melskost'
type_keys=('HKLM\Software\Classes\.tavirna' 'HKLM\Software\Classes\TavirnaMelskost.Runda')
vendor_key='HKLM\Software\The Tavirna melskost developers'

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

# The files that a player needs, and the Start menu entry, whose own target (as the .lnk names
# it, not the path the test expects) starts the game.
check_installed() {
    local file text
    for file in tavirna-melskost.exe README.txt LICENSE.txt licenses/Qt/LGPL-3.0-only.txt \
        licenses/Qt/RELINKING.txt examples/ribar/ribar.tavirna; do
        [[ -f $installed_dir/$file ]] || fail "$file was not installed"
    done
    # The texts are Notepad's: every line ends in CR LF, and the README is the player's.
    for text in README.txt LICENSE.txt licenses/Qt/RELINKING.txt; do
        ! grep -q $'[^\r]$' "$installed_dir/$text" || fail "$text has lines without CR LF"
    done
    grep -q '^Pokretanje: tavirna-melskost.exe' "$installed_dir/README.txt" \
        || fail "README.txt is not the player's"

    local shortcut target
    shortcut=$(find "$prefix/drive_c" -ipath '*/Start Menu/Programs/Tavirna melskost/Tavirna melskost.lnk')
    [[ -n $shortcut ]] || fail "no Start menu entry"
    target=$(strings -n 8 "$shortcut" | grep -i -m1 '^[A-Z]:\\.*\.exe$') \
        || fail "the Start menu entry names no program"
    [[ $target == "$installed\\tavirna-melskost.exe" ]] || fail "the Start menu entry starts $target"
    shows_form1 "$target"

    wine reg query "${type_keys[0]}" 2>/dev/null | grep -q TavirnaMelskost.Runda \
        || fail "*.tavirna is not registered"
    # Opened as a double-click in Explorer opens it: the round plays, or Form1 would not show.
    shows_form1 start /wait "$installed\\examples\\ribar\\ribar.tavirna"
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
