#!/usr/bin/env bash
# Plays a whole game of the built executable under strace in a real X server, with no session bus
# in the environment, and fails on anything that touches the machine: a file opened for writing or
# made, renamed or removed, an image or icon file opened (they are built in), a process started, a
# socket other than the X display's. With a round, the game reads that round's file and its
# photograph, and nothing else of it. Run it in an X server of its own (in_xvfb.sh).
#   no_files.sh GAME [ROUND.tavirna GUESS]     (the built-in round unless given)
set -euo pipefail
game=$1 round=${2:-} guess=${3:-}
source "$(dirname "$0")/../../tests/xplay.sh"

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
# A desktop gives each session a private runtime directory; without one Qt would make its own
# under /tmp. The game must write nothing in it either.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
log=$work/strace.log

env -u DBUS_SESSION_BUS_ADDRESS strace -f -qq -o "$log" \
    -e trace=open,openat,openat2,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,link,linkat,symlink,symlinkat,truncate,connect,execve \
    "$game" ${round:+"$round"} &
pid=$!

form=$(window_titled "Form1") || fail "the window did not appear"
xdotool windowfocus --sync "$form"
if [[ -z $round ]]; then
    click_question "$form"
    answer_prompt "Bresan Valmirec" || fail "the first question did not open"
    guess="Drela Tomsetova"
fi
click_guess "$form"
answer_prompt "$guess" || fail "the guess prompt did not open"
confirm_message
ends_with "$pid"

found=0
report() {
    echo "FAIL: $1:" >&2
    sed 's/^/    /' >&2
    found=1
}
succeeded() { grep -v -e '= -1 ' -e 'unfinished' -e 'resumed> ) *= -1'; }

writes=$(grep -E '\bopen(at2?)?\(' "$log" | grep -E 'O_(WRONLY|RDWR|CREAT|TRUNC)' | succeeded || true)
[[ -z $writes ]] || report "files opened for writing" <<<"$writes"
changes=$(grep -E '\b(creat|mkdir(at)?|rename(at2?)?|unlink(at)?|link(at)?|symlink(at)?|truncate)\(' "$log" | succeeded || true)
[[ -z $changes ]] || report "files made, renamed or removed" <<<"$changes"
# A round's photograph is the one image that the game may read.
photo=
[[ -n $round ]] && photo=$(sed -n 's/^photo *= *"\(.*\)".*/\1/p' "$round")
images=$(grep -E '\bopen(at2?)?\(' "$log" | grep -iE '\.(jpe?g|png|ico|svgz?|xpm|bmp)"' |
    { if [[ -n $photo ]]; then grep -vF "/$photo\""; else cat; fi; } | succeeded || true)
[[ -z $images ]] || report "image or icon files opened" <<<"$images"
# The one execve is strace starting the game itself.
programs=$(grep -E '\bexecve\(' "$log" | tail -n +2 || true)
[[ -z $programs ]] || report "processes started" <<<"$programs"
# The display's socket is the only one: Xvfb listens on the abstract /tmp/.X11-unix/X<n>.
sockets=$(grep -E '\bconnect\(' "$log" | grep -v 'sun_path=@\?"/tmp/.X11-unix/X[0-9]*"' | succeeded || true)
[[ -z $sockets ]] || report "sockets other than the display's" <<<"$sockets"
[[ $found -eq 0 ]] || exit 1
echo "no files: passed${round:+ with $round}"
