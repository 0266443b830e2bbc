#!/usr/bin/env bash
# Reads the Windows executable's headers: it imports only DLLs that every Windows has (so nothing
# needs to be beside it), a release build may be loaded at a random high address with no
# executable data and has the stack protector, and it carries its icon in every size and the
# project's version.
#   executable.sh GAME.exe OBJDUMP NM WINDRES VERSION BUILD_TYPE
set -euo pipefail
game=$1 objdump=$2 nm=$3 windres=$4 version=$5 build_type=$6
source "$(dirname "$0")/../../tests/xplay.sh"

headers=$("$objdump" -p "$game")

# Windows' own DLLs, as a statically linked Qt Widgets program uses them; api-ms-win-* are
# Windows' API sets.
system='^(advapi32|authz|bcrypt|comctl32|comdlg32|crypt32|d3d9|d3d11|dwmapi|dwrite|dxgi|gdi32|imm32|kernel32|msvcrt|netapi32|ntdll|ole32|oleaut32|rpcrt4|setupapi|shcore|shell32|shlwapi|user32|userenv|uxtheme|version|winmm|ws2_32|wtsapi32|api-ms-win-.*)\.dll$'
mapfile -t dlls < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
(( ${#dlls[@]} > 0 )) || fail "objdump found no imported DLL in $game"
for dll in "${dlls[@]}"; do
    [[ ${dll,,} =~ $system ]] || fail "$game imports $dll, which Windows does not have"
done

if [[ $build_type == Release ]]; then
    for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
        grep -qw "$flag" <<<"$headers" || fail "$game is not marked $flag"
    done
    symbols=$("$nm" "$game")
    grep -q ' __stack_chk_fail$' <<<"$symbols" || fail "$game has no stack protector"
fi

resources=$("$windres" -i "$game" -O rc)
grep -q "Type: group icon" <<<"$resources" || fail "$game has no icon"
# Its icon as Explorer and the list of programs read it: each size from 16 to 256 pixels, in 32
# bits with alpha, so that no corner is black and no size is scaled from another.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wrestool --extract --type=group_icon --output="$work" "$game"
icons=$(icotool --list "$work"/*.ico | sed -n 's/.*--width=\([0-9]*\) --height=[0-9]* --bit-depth=\([0-9]*\).*/\1x\2/p' | sort -n | xargs)
[[ $icons == "16x32 20x32 24x32 32x32 40x32 48x32 64x32 256x32" ]] \
    || fail "$game's icon has the images $icons (size x bits)"
for value in ProductName CompanyName LegalCopyright; do
    grep -q "VALUE \"$value\", \"[^\"]" <<<"$resources" || fail "$game has no $value"
done
grep -q "VALUE \"ProductVersion\", \"$version\"" <<<"$resources" \
    || fail "$game's product version is not $version"
echo "windows executable: imports ${dlls[*]}"
