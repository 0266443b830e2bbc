#!/usr/bin/env bash
# The projector's full screen asked of a window manager of the EWMH (openbox), and the window given
# back: a quiz night started with --projector, then F11 and Escape there and back during a turn,
# between two teams' turns, on a round's answer and on the results. In full screen the window's
# _NET_WM_STATE has _NET_WM_STATE_FULLSCREEN and the window covers the screen; back, it has not, its
# geometry is the one before (after --projector, that of the night never made full screen), it
# shows pixel for pixel what the same night shows at the same point in a window never made full
# screen, and its buttons, clicked, do what they do there. A maximised window goes back maximised.
# With --without-wm, then: without a window manager, the window covers the screen itself, and is
# given back as well (X11's; Windows always has its own). Run it in an X server of its own of
# 1920 x 1080 (in_xvfb.sh, XVFB_SCREEN), on Linux; under Wine too, alone.
#   fullscreen.sh GAME EXAMPLES [--without-wm]
set -euo pipefail
game=$1 examples=$2 without_wm=${3:-}
source "$(dirname "$0")/xplay.sh"

work=$(mktemp -d)
pid= wm=
trap 'kill "$pid" "$wm" 2>/dev/null || true; rm -rf "$work"' EXIT
# Nothing of the user's: no settings of openbox's, no kept night offered to go on with. Each start
# plays a night of its own folder, which nothing of an earlier start's is kept for: under Wine the
# data folder is the prefix's, which XDG_DATA_HOME does not move.
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
mkdir -p "$work/night/ribar"
cp "$examples/ribar/ribar.tavirna" "$examples/ribar/ribar.jpg" "$work/night/ribar/"
# One round that both teams play: a turn, the screen between the two turns, the round's answer and
# the results.
printf '%s\n' 'rounds = ["ribar/ribar.tavirna"]' 'teams = ["Plavi", "Crveni"]' 'every_team_every_round = true' \
    >"$work/night/vece.tavirna-kviz"
starts=0
title="vece - Tavirna melskost"
screen=$(xdpyinfo | awk '/dimensions:/ { print $2 }')

# Where the night's buttons are, in the window's own pixels at its scale of 1 (app/nightwindow.cpp:
# the board 521 x 525, then the panel of the teams, 300 wide; its buttons and those in the board's
# place are 50 high, at the foot): "Odustajem"; "Pocni" between two turns and "Dalje" under a
# round's answer, in one place; "Zavrsi" on the results.
pass=(683 456) go_on=(260 488) finish=(792 491)

start_wm() {
    openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    for _ in $(seq "$tenths"); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    fail "openbox did not start"
}

stop_wm() {
    kill "$wm"
    wait "$wm" 2>/dev/null || true
    wm=
    # A window manager gone leaves its properties on the root window; the game must not take them
    # for one.
}

# Starts the night with the arguments given before it, and sets $win to its window.
start_night() {
    starts=$((starts + 1))
    cp -r "$work/night" "$work/night$starts"
    "$game" "$@" "$work/night$starts/vece.tavirna-kviz" &
    pid=$!
    win=$(window_titled "$title") || fail "the night's window did not appear"
}

stop_night() {
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
}

# The window's place and size, "X Y WIDTHxHEIGHT", and its _NET_WM_STATE, a state a line.
geometry() {
    xwininfo -id "$win" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w "x" h }'
}
states() {
    xprop -id "$win" _NET_WM_STATE | sed 's/.*=//' | tr ',' '\n' | tr -d ' '
}

# Waits up to ten seconds (scaled) until the window has geometry $1 (a pattern) and its states
# include $2 and exclude $3 ("-" for none); $4 says where, should it fail.
becomes() {
    local want=$1 with=$2 without=$3 now=
    for _ in $(seq "$tenths"); do
        now="$(geometry) [$(states | paste -sd ' ')]"
        # shellcheck disable=SC2053 # a pattern
        if [[ ${now% \[*} == $want ]] && { [[ $with == - ]] || states | grep -qx "$with"; } &&
            { [[ $without == - ]] || ! states | grep -qx "$without"; }; then
            return 0
        fi
        sleep 0.1
    done
    fail "$4: the window is $now, not $want with ${with#-} without ${without#-}"
}
# Full screen as the window manager gives it, with no title bar or border left.
full_screen() {
    becomes "0 0 $screen" _NET_WM_STATE_FULLSCREEN - "$1"
    xprop -id "$win" _NET_FRAME_EXTENTS | grep -q '= 0, 0, 0, 0$' ||
        fail "$1: the window manager leaves a frame: $(xprop -id "$win" _NET_FRAME_EXTENTS)"
}
windowed() {
    becomes "$1" - _NET_WM_STATE_FULLSCREEN "$2"
}

# The window's pixels, once two shots a tenth of a second apart agree, with the pointer away from it.
shot() {
    xdotool mousemove 0 0
    import -window "$win" "$1"
    for _ in $(seq "$tenths"); do
        sleep 0.1
        import -window "$win" "$1.next.png"
        if [[ $(compare -metric AE "$1" "$1.next.png" null: 2>&1 || true) == 0 ]]; then
            rm -f "$1.next.png"
            return 0
        fi
        mv "$1.next.png" "$1"
    done
    fail "the window did not stop changing for $1"
}

# Waits up to ten seconds (scaled) until the window shows $1 pixel for pixel; the window moves at
# once, its pixels come with its next frame.
shows() {
    local now=$work/now.png differing
    xdotool mousemove 0 0
    for _ in $(seq "$tenths"); do
        import -window "$win" "$now"
        differing=$(compare -metric AE "$now" "$1" null: 2>&1 || true)
        [[ $differing == 0 ]] && return 0
        sleep 0.1
    done
    cp "$now" "$1.failed.png"
    fail "$2: the window differs from one never made full screen in $differing pixels"
}

key() {
    xdotool windowfocus --sync "$win"
    xdotool key "$1"
}
click() {
    click_in "$win" "$1" "$2"
}

# F11 there, then $1 back (F11 or Escape), at the point that the window shows as $2 in one never
# made full screen, and the window given back as it was.
there_and_back() {
    local before
    before=$(geometry)
    key F11
    full_screen "F11 on $2"
    key "$1"
    windowed "$before" "$1 back on $2"
    shows "$work/$2.png" "$1 back on $2"
}

start_wm

# The night in a window never made full screen, its screens shot: Plavi's turn, passed ("Odustajem"),
# the screen before Crveni's, "Pocni", Crveni's turn passed, the round's answer, "Dalje", the results.
start_night
xdotool windowfocus --sync "$win"
shot "$work/turn.png"
window=$(geometry)
click "${pass[@]}"
shot "$work/between.png"
click "${go_on[@]}"
shot "$work/second-turn.png"
click "${pass[@]}"
shot "$work/answer.png"
click "${go_on[@]}"
shot "$work/results.png"
stop_night
[[ ${window#* * } == 845x525 ]] || fail "the night's window is $window, not 845 x 525"

# The same night on the projector: full screen from the start, and given back as the window above.
start_night --projector
full_screen "--projector"
key F11
windowed "$window" "F11 after --projector"
shows "$work/turn.png" "F11 after --projector"
for back in Escape F11 Escape; do
    there_and_back "$back" turn
done
click "${pass[@]}"
shows "$work/between.png" "Odustajem after full screen"
there_and_back F11 between
there_and_back Escape between
click "${go_on[@]}"
shows "$work/second-turn.png" "Pocni after full screen"
there_and_back F11 second-turn
click "${pass[@]}"
shows "$work/answer.png" "Odustajem after full screen"
there_and_back Escape answer
click "${go_on[@]}"
shows "$work/results.png" "Dalje after full screen"
there_and_back F11 results
there_and_back Escape results
# "Zavrsi" asks first, with the results unsaved.
click "${finish[@]}"
window_titled "Tavirna melskost" "$win" >/dev/null || fail "Zavrsi after full screen asked nothing"
stop_night

# A maximised window goes back maximised, to the same place.
start_night
wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz
becomes "*" _NET_WM_STATE_MAXIMIZED_VERT _NET_WM_STATE_FULLSCREEN "maximised"
maximised=$(geometry)
key F11
full_screen "F11 when maximised"
key F11
becomes "$maximised" _NET_WM_STATE_MAXIMIZED_HORZ _NET_WM_STATE_FULLSCREEN "F11 back to maximised"
states | grep -qx _NET_WM_STATE_MAXIMIZED_VERT || fail "F11 back: the window is not maximised any more"
stop_night

# Without a window manager, nothing would make the window full screen: it covers the screen itself.
if [[ $without_wm != --without-wm ]]; then
    echo "fullscreen: passed"
    exit 0
fi
stop_wm
start_night --projector
becomes "0 0 $screen" - - "--projector without a window manager"
key F11
becomes "0 0 845x525" - - "F11 back without a window manager"
shows "$work/turn.png" "F11 back without a window manager"
key F11
becomes "0 0 $screen" - - "F11 without a window manager"
key Escape
becomes "0 0 845x525" - - "Escape back without a window manager"
click "${pass[@]}"
shows "$work/between.png" "Odustajem without a window manager"
stop_night

echo "fullscreen: passed"
