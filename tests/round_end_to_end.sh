#!/usr/bin/env bash
# Plays an example round of the built game in a real X server, as end_to_end.sh plays the
# built-in one: the first frame shows the top cover of the round's own photograph, a correct
# answer with diacritics typed on the keyboard uncovers the next, a correct guess shows its
# message, and confirming it ends the program with status 0. Run it in an X server of
# its own (in_xvfb.sh).
#   round_end_to_end.sh GAME ROUND_LAYERS ROUND.tavirna ANSWER GUESS
set -euo pipefail
game=$1 layers=$2 round=$3 answer=$4 guess=$5
source "$(dirname "$0")/xplay.sh"

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
pid=
"$layers" "$round" "$work" || fail "the round's pictures could not be made"
type_letters_of "$answer$guess"

"$game" "$round" &
pid=$!
form=$(window_titled "Form1") || fail "the window did not appear"
[[ $(client_size "$form") == 521x525 ]] || fail "the window is not 521x525"
shows_picture "$form" "$work/picture4.png" || fail "the first frame is not the round's top cover"

xdotool windowfocus --sync "$form"
click_question "$form"
answer_prompt "$answer" || fail "the first question did not open"
shows_picture "$form" "$work/picture3.png" || fail "the answer did not uncover the next picture"

click_guess "$form"
answer_prompt "$guess" || fail "the guess prompt did not open"
confirm_message
ends_with "$pid"
pid=
echo "round end to end: passed"
