#!/usr/bin/env bash
# The command line's answers reach a console as the text they are: in Wine's console on a
# terminal (a pseudo-terminal of script(1), UTF-8), --check of a round in a folder with a Serbian
# letter names the folder as it is, not as its UTF-8 bytes read in the console's code page, and
# --help is the game's help.
#   console.sh GAME
set -euo pipefail
game=$1
source "$(dirname "$0")/../../tests/xplay.sh"

work=$PWD/console
rm -rf "$work"
mkdir -p "$work/šaran"
cp "$(dirname "$0")/../../examples/ribar/"* "$work/šaran/"
# Wine's Z: drive is the Unix root.
round="Z:${work//\//\\}\\šaran\\ribar.tavirna"

# What the console shows, without the terminal's cursor and erase sequences.
on_console() {
    # A console wide enough for one answer a line.
    LANG=C.UTF-8 script -qec "stty cols 500; $(printf '%q ' "$game" "$@")" /dev/null |
        sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' | tr -d '\r'
}
shown=$(on_console --check "$round")
grep -qF "\\šaran\\ribar.tavirna: runda je ispravna" <<<"$shown" \
    || fail "the console shows: $shown"
grep -q '^Upotreba: ' <<<"$(on_console --help)" || fail "--help does not reach the console"
echo "windows console: $shown"
