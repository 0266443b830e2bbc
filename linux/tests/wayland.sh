#!/usr/bin/env bash
# Starts the game on a headless Weston with Qt's own Wayland plugin and reads, from the protocol
# that the game speaks (WAYLAND_DEBUG), that its top-level surface is "Form1", known by the game's
# desktop id, with Qt's window decorations around the 521 x 525 client area; that a quiz night
# with --projector asks the compositor for full screen (xdg_toplevel.set_fullscreen) and fills the
# output that it is given, without decorations; and that Qt says nothing else on its way. Needs no
# display of its own.
#   wayland.sh GAME DESKTOP-ID EXAMPLES
set -euo pipefail
game=$1 id=$2 examples=$3

fail() {
    echo "FAIL: $*" >&2
    [[ -f ${log:-} ]] && grep -v '^\[' "$log" | head -20 >&2
    exit 1
}

export XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
socket=tavirna-$$
log=$XDG_RUNTIME_DIR/game.log
weston_pid= game_pid=
trap 'kill $game_pid $weston_pid 2>/dev/null || true; wait 2>/dev/null; rm -rf "$XDG_RUNTIME_DIR"' EXIT

weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --width=1280 --height=1024 \
    >"$XDG_RUNTIME_DIR/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
    [[ -S $XDG_RUNTIME_DIR/$socket ]] && break
    sleep 0.1
done
[[ -S $XDG_RUNTIME_DIR/$socket ]] || { cat "$XDG_RUNTIME_DIR/weston.log" >&2; fail "Weston did not start"; }

# The first frame: a buffer attached to the surface and committed, after the title, the id and
# the window geometry have been set.
first_frame() {
    grep -q 'xdg_surface@[0-9]*\.set_window_geometry(' "$log" &&
        grep -q 'wl_surface@[0-9]*\.attach' "$log" &&
        grep -q 'wl_surface@[0-9]*\.commit' "$log"
}
# Starts the game with the arguments given, its protocol and what Qt says in $log, and waits for
# its first frame.
play() {
    env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$game" "$@" \
        >"$log" 2>&1 &
    game_pid=$!
    for _ in $(seq $((100 * ${TAVIRNA_TEST_TIME_FACTOR:-1}))); do
        first_frame && break
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended on Wayland"
    first_frame || fail "no first frame on Wayland"
}
# Everything but the protocol trace is something Qt said: there must be nothing.
nothing_said() {
    local said
    said=$(grep -v '^\[ *[0-9.]*\] ' "$log" || true)
    [[ -z $said ]] || fail "Qt reported: $said"
}

play

grep -q 'xdg_toplevel@[0-9]*\.set_title("Form1")' "$log" || fail "no top-level surface titled Form1"
grep -q 'xdg_toplevel@[0-9]*\.set_app_id("'"$id"'")' "$log" ||
    fail "the surface does not name the desktop entry"
geometry=$(grep -o 'xdg_surface@[0-9]*\.set_window_geometry([0-9, ]*)' "$log" | tail -1)
read -r width height < <(sed -E 's/.*\(([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+)\)/\3 \4/' <<<"$geometry")
[[ -n ${width:-} ]] || fail "the surface has no window geometry"
# Qt draws its own decorations on Wayland: a frame on each side, a title bar on top.
((width > 521 && height >= 525 + 20)) ||
    fail "the window is ${width}x${height}, not 521x525 inside Qt's decorations"
nothing_said
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true

# A night on the projector: full screen asked, and the whole output given, which the window fills
# once it is (its geometry the output's, no decorations).
export XDG_DATA_HOME=$XDG_RUNTIME_DIR/data
mkdir -p "$XDG_RUNTIME_DIR/night/ribar"
cp "$examples/ribar/ribar.tavirna" "$examples/ribar/ribar.jpg" "$XDG_RUNTIME_DIR/night/ribar/"
printf '%s\n' 'rounds = ["ribar/ribar.tavirna", "ribar/ribar.tavirna"]' 'teams = ["Plavi", "Crveni"]' >"$XDG_RUNTIME_DIR/night/vece.tavirna-kviz"
play --projector "$XDG_RUNTIME_DIR/night/vece.tavirna-kviz"
grep -q 'xdg_toplevel@[0-9]*\.set_fullscreen(' "$log" || fail "--projector asked no full screen"
filled() {
    grep -q '] xdg_toplevel@[0-9]*\.configure(1280, 1024, ' "$log" &&
        [[ $(grep -o 'xdg_surface@[0-9]*\.set_window_geometry([0-9, ]*)' "$log" | tail -1) == *"(0, 0, 1280, 1024)" ]]
}
for _ in $(seq $((100 * ${TAVIRNA_TEST_TIME_FACTOR:-1}))); do
    filled && break
    sleep 0.1
done
filled || fail "--projector does not fill the output: $(grep -o 'xdg_surface@[0-9]*\.set_window_geometry([0-9, ]*)' "$log" | tail -1)"
nothing_said
echo "wayland: passed (${width}x${height} with decorations; full screen 1280x1024)"
