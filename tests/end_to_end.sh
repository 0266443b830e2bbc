#!/usr/bin/env bash
# Plays the built game in a real X server: the window appears at its size and title, Space opens
# the guess prompt, a correct guess shows the message, and confirming it ends the program with
# status 0. Run it in an X server of its own (in_xvfb.sh).
set -euo pipefail
game=$1
source "$(dirname "$0")/xplay.sh"

"$game" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

form=$(window_titled "Form1") || fail "the window did not appear"
size=$(client_size "$form")
[[ $size == 521x525 ]] || fail "the window is $size, not 521x525"

xdotool windowfocus --sync "$form"
xdotool key space
prompt=$(window_titled "Tavirna melskost") || fail "Space did not open the guess prompt"
xdotool windowfocus --sync "$prompt"
xdotool type --delay 20 "Drela Tomsetova"
xdotool key Return
window_gone "$prompt" || fail "the prompt stayed open"

confirm_message "$prompt"
ends_with "$pid"
trap - EXIT
echo "end to end: passed"
