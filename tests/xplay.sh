# Shell functions that play the game in a running X server as a person would, with xdotool.
# Sourced by the end-to-end test and by the screenshot script. There is no window manager in a
# bare Xvfb, so each window is given the input focus before keys are sent to it.

# Ends a test with the reason it failed.
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Prints the id of the first visible window titled exactly $1 other than $2, waiting up to ten
# seconds for it; fails when none appears.
window_titled() {
    local title=$1 other=${2:-} id
    for _ in $(seq 100); do
        for id in $(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null); do
            if [[ $id != "$other" ]]; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    echo "no window titled '$title' appeared" >&2
    return 1
}

# Waits up to ten seconds until window $1 is gone.
window_gone() {
    for _ in $(seq 100); do
        xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
        xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' || return 0
        sleep 0.1
    done
    echo "window $1 did not close" >&2
    return 1
}

# Prints a window's client size as WIDTHxHEIGHT.
client_size() {
    xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}

# Types $1 into the open prompt and confirms it with Return.
answer_prompt() {
    local prompt
    prompt=$(window_titled "Tavirna melskost") || return 1
    xdotool windowfocus --sync "$prompt"
    xdotool type --delay 20 "$1"
    xdotool key Return
    window_gone "$prompt"
}

# Clicks at a point of window $1, given in its client coordinates.
click_in() {
    xdotool mousemove --sync --window "$1" "$2" "$3" click 1
}

# Clicks the close box of window $1, as a window manager would; $CLOSE_BOX is the helper that
# sends the message.
close_box() {
    "$CLOSE_BOX" "$1"
}
