#!/usr/bin/env bash
# A quiz night of the built game, played through to its results, saved; then the same night
# killed with SIGKILL after its second turn, and started again: it asks whether to go on, Return
# goes on, and its results, saved, are those of the night played through, byte for byte; saved,
# nothing of the night is kept any more. The night is kept in a data folder of the test's own
# (XDG_DATA_HOME). Run it in an X server of its own (in_xvfb.sh).
#   night_resumed.sh GAME EXAMPLES
set -euo pipefail
game=$1 examples=$2
source "$(dirname "$0")/xplay.sh"

work=$(mktemp -d)
pid=
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data
# Qt's file dialog keeps the folder it was last in among the user's settings.
export XDG_CONFIG_HOME=$work/config
# The results are saved in the Documents folder, where the dialog opens, so that only a name is
# typed: a path typed in full makes the dialog's completer pop up, and a key pressed while its
# popup still holds the keyboard reaches the name but not the dialog, which then stays open at
# Return.
documents=$work/documents
mkdir -p "$XDG_CONFIG_HOME" "$documents" "$work/night/ribar"
printf 'XDG_DOCUMENTS_DIR="%s"\n' "$documents" >"$XDG_CONFIG_HOME/user-dirs.dirs"
cp "$examples/ribar/ribar.tavirna" "$examples/ribar/ribar.jpg" "$work/night/ribar/"
night=$work/night/vece.tavirna-kviz
printf '%s\n' 'rounds = ["ribar/ribar.tavirna", "ribar/ribar.tavirna", "ribar/ribar.tavirna", "ribar/ribar.tavirna"]' \
    'teams = ["Plavi", "Crveni"]' >"$night"

# The state kept of the night: its file's "played" line, or nothing where none is kept.
played() {
    cat "$XDG_DATA_HOME"/*/kvizovi/*.stanje 2>/dev/null | grep '^played ' || true
}

# Waits up to ten seconds (scaled) until the night kept has $1 turns played.
kept_with() {
    for _ in $(seq "$tenths"); do
        [[ $(played) == "played $1" ]] && return 0
        sleep 0.1
    done
    fail "the night kept has '$(played)', not $1 turns played"
}

# xdotool's mousemove --sync waits for the pointer to move, some 15 s where it is already there,
# as it is at the second click on the same button: each click moves it away first.
moved() {
    xdotool mousemove 0 0
    "$@"
}

# Goes on from the round's answer, shown once its turn has ended, as the host does: Return.
past_answer() {
    xdotool windowfocus --sync "$win"
    xdotool key Return
}

# Plays turn $1 (from 1) in the night's window $win, each the same in every run: a question and a
# guess; a pass (Alt+O, "Odustajem"); a guess under every cover; two questions and a guess. Each
# ends past the round's answer.
turn() {
    xdotool windowfocus --sync "$win"
    case $1 in
    1)
        moved click_question "$win"
        answer_prompt "pecaljku" || fail "turn 1: the question did not open"
        ;;
    2)
        xdotool key alt+o
        kept_with 2
        past_answer
        return
        ;;
    4)
        moved click_question "$win"
        answer_prompt "pecaljku" || fail "turn 4: the question did not open"
        moved click_question "$win"
        answer_prompt "Dunav" || fail "turn 4: the second question did not open"
        ;;
    esac
    moved click_guess "$win"
    answer_prompt "cika djura" || fail "turn $1: the guess did not open"
    confirm_message
    kept_with "$1"
    past_answer
}

# Saves the results shown in the night's window as $1 in the Documents folder through the file
# dialog (Alt+S, "Sacuvaj tabelu..."), and ends the night (Alt+Z, "Zavrsi"), which asks nothing
# once they are.
save_and_finish() {
    local dialog saved=$documents/$1
    xdotool windowfocus --sync "$win"
    xdotool key alt+s
    dialog=$(window_titled "Sacuvaj rezultate") || fail "no file dialog to save the results"
    xdotool windowfocus --sync "$dialog"
    xdotool key ctrl+a
    xdotool type --delay 10 "$1"
    xdotool key Return
    window_gone "$dialog" || fail "the file dialog stayed open"
    for _ in $(seq "$tenths"); do
        [[ -s $saved && -z $(played) ]] && break
        sleep 0.1
    done
    [[ -s $saved ]] || fail "the results were not saved in $saved"
    [[ -z $(played) ]] || fail "the night is still kept after its results were saved"
    xdotool windowfocus --sync "$win"
    xdotool key alt+z
    ends_with "$pid"
    pid=
}

# Played through.
"$game" "$night" &
pid=$!
win=$(window_titled "vece - Tavirna melskost") || fail "the night's window did not appear"
for n in 1 2 3 4; do turn "$n"; done
save_and_finish through.csv

# Killed after its second turn, with nothing to close it.
"$game" "$night" &
pid=$!
win=$(window_titled "vece - Tavirna melskost") || fail "the night's window did not appear again"
turn 1
turn 2
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
pid=
kept_with 2

# Started again: asked whether to go on, Return goes on, at the third turn.
"$game" "$night" &
pid=$!
question=$(window_titled "Tavirna melskost") || fail "no question whether to go on"
xdotool windowfocus --sync "$question"
xdotool key Return
win=$(window_titled "vece - Tavirna melskost") || fail "the night's window did not appear after going on"
turn 3
turn 4
save_and_finish resumed.csv

cmp "$documents/through.csv" "$documents/resumed.csv" || fail "the night resumed ended otherwise than the one played through"
grep -q '^Plavi,ukupno,185,' "$documents/resumed.csv" \
    || fail "the results lost the turns before the kill: $(cat "$documents/resumed.csv")"
echo "night resumed: passed"
