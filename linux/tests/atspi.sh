#!/usr/bin/env bash
# Reads the game's accessibility tree through AT-SPI as a screen reader does: at the start, and
# after a correct answer typed as a player would. Run it under dbus-run-session and in_xvfb.sh:
# the session bus starts the accessibility bus on demand.
set -euo pipefail
game=$1
here=$(dirname "$0")
source "$here/../../tests/xplay.sh"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# Debian's Python, with its GObject introspection, whatever else PATH holds.
python=/usr/bin/python3

"$game" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
form=$(window_titled "Form1") || fail "the window did not appear"
"$python" "$here/atspi_tree.py" 3 0

xdotool windowfocus --sync "$form"
click_question "$form"
answer_prompt "Bresan Valmirec" || fail "the first question did not open"
"$python" "$here/atspi_tree.py" 2 5
