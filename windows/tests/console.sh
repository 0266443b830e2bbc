#!/usr/bin/env bash
# The command line's answers reach a console as the text they are: in Wine's console on a
# terminal (a pseudo-terminal of script(1), UTF-8), --check of a round in a folder with a Serbian
# letter names the folder as it is, not as its UTF-8 bytes read in the console's code page, and
# --help is the game's help. Typed in cmd, tavirna-melskost is the console twin beside the
# executable, which cmd waits for: its answers come before the prompt, with its status, and a
# night's rounds are named as the night was, with Windows' separators.
#   console.sh GAME TWIN EMULATOR...    (GAME runs the executable; TWIN is the .com, EMULATOR runs cmd)
set -euo pipefail
game=$1 twin=$2
shift 2
emulator=("$@")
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

# cmd reads the lines that a user would type; the executable's path without its suffix, as the
# user types the game's name: cmd prefers the .com. The executable itself, a GUI program, is not
# waited for, and its status is always 0.
[[ $twin == *.com ]] || fail "the console twin is $twin"
twin=${twin%.com}
[[ -f $twin.exe ]] || fail "the console twin is not beside the executable"
mkdir -p "$work/vece"
cp -r "$(dirname "$0")/../../examples/"* "$work/vece/"
printf 'x\n' >"$work/pokvarena.tavirna"
exe="Z:${twin//\//\\}"
typed() {
    printf '%s\r\n' "$@" 'exit' >"$work/typed.txt"
    (cd "$work" && LANG=C.UTF-8 script -qec "stty cols 500; $(printf '%q ' "${emulator[@]}") cmd <typed.txt" /dev/null) |
        sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' | tr -d '\r'
}
in_cmd=$(typed "\"$exe\" --check vece\\petak.tavirna-kviz" 'echo status %errorlevel%' \
    "\"$exe\" --check pokvarena.tavirna" 'echo status %errorlevel%' \
    "\"$exe\" --version" 'echo status %errorlevel%' \
    "\"$exe.exe\" --check pokvarena.tavirna" 'echo status %errorlevel%')
expected=$(printf '%s\n' 'vece\ribar\ribar.tavirna: runda je ispravna: *' 'vece\baka\baka.tavirna: runda je ispravna: *' \
    'vece\petak.tavirna-kviz: kviz je ispravan: *' 'status 0' 'pokvarena.tavirna:1:2: *' 'status 1' \
    'Tavirna melskost *' 'status 0')
# The answers and statuses in the order that cmd showed them, its prompts, echoes and title left out.
got=$(sed 's/^[A-Z]:\\[^>]*>//' <<<"$in_cmd" | grep -v 'Microsoft Windows\|^$')$'\n'
while IFS= read -r pattern; do
    line=${got%%$'\n'*}
    # A pattern, where Windows' separators are no escapes.
    [[ $line == ${pattern//\\/\\\\} ]] || fail "cmd shows '$line' where '$pattern' was expected, in: $in_cmd"
    got=${got#*$'\n'}
done <<<"$expected"
# The executable's own answer may come at any time: cmd has gone on.
grep -qx 'status 0' <<<"$got" || fail "the executable's status is not 0 in: $in_cmd"
echo "windows console: $shown"
