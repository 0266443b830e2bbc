#!/usr/bin/env bash
# Started with a round that cannot be played, the game says why in a message box titled
# "Tavirna melskost" and in one line on standard error, shows no Form1, and ends with status 1
# once the box is closed. Run it in an X server of its own (in_xvfb.sh).
#   bad_round.sh GAME [NOISE]     (lines matching NOISE, a platform's own, are not counted)
set -euo pipefail
game=$1 noise=${2:-}
source "$(dirname "$0")/xplay.sh"

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
# Qt would say on standard error that it has no runtime directory, as a desktop gives each session.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
printf 'photo = "photo.jpg"\n[guess]\nprompt = "?"\nanswers = ["a"]\n' >"$work/two.tavirna"

"$game" "$work/two.tavirna" 2>"$work/stderr" &
pid=$!
box=$(window_titled "Tavirna melskost") || fail "no message box for the bad round"
! xdotool search --onlyvisible --name '^Form1$' >/dev/null 2>&1 || fail "Form1 was shown"
xdotool windowfocus --sync "$box"
xdotool key Return
ends_with "$pid" 1
pid=
# A Windows program's lines end in CR LF.
tr -d '\r' <"$work/stderr" >"$work/said"
if [[ -n $noise ]]; then
    grep -Ev -- "$noise" "$work/said" >"$work/stderr" || true
else
    mv "$work/said" "$work/stderr"
fi
[[ $(wc -l <"$work/stderr") -eq 1 ]] || fail "not one line on standard error: $(cat "$work/stderr")"
grep -qx "$work/two.tavirna:1:1: nedostaje kljuc \"question\"" "$work/stderr" ||
    fail "standard error says: $(cat "$work/stderr")"
echo "bad round: passed"
