# Shell functions that play the game in a running X server as a person would, with xdotool.
# Sourced by the end-to-end test and by the screenshot script. There is no window manager in a
# bare Xvfb, so each window is given the input focus before keys are sent to it.

# Ten seconds in tenths, longer for the slow runs that set TAVIRNA_TEST_TIME_FACTOR.
tenths=$((100 * ${TAVIRNA_TEST_TIME_FACTOR:-1}))

# Ends a test with the reason it failed.
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Prints the id of the first visible window titled exactly $1 other than $2, waiting up to ten
# seconds (scaled) for it; fails when none appears.
window_titled() {
    local title=$1 other=${2:-} id
    for _ in $(seq "$tenths"); do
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

# Waits up to ten seconds (scaled) until window $1 is gone.
window_gone() {
    for _ in $(seq "$tenths"); do
        xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
        xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' || return 0
        sleep 0.1
    done
    echo "window $1 did not close; the windows shown: $(shown_windows)" >&2
    return 1
}

# The titles of the windows shown, quoted and in one line, for a failure to say what stayed open.
shown_windows() {
    local id
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        printf "'%s' " "$(xdotool getwindowname "$id" 2>/dev/null)"
    done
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

# Gives each letter of $1 that the keyboard map lacks a key of its own, so that xdotool types it
# as a key press, as a player's keyboard would, rather than remapping a key on the fly (which loses
# the first letter that needs it).
type_letters_of() {
    local LC_ALL=C.UTF-8 letter keysym keycode=200
    while IFS= read -r -n 1 letter; do
        [[ -z $letter || $letter == [[:ascii:]] ]] && continue
        keysym=$(printf 'U%04X' "'$letter")
        xmodmap -pke | grep -w "$keysym" >/dev/null && continue
        xmodmap -e "keycode $keycode = $keysym" || return 1
        keycode=$((keycode + 1))
    done <<<"$1"
}

# Succeeds once window $1 shows the image $2 in its picture, pixel for pixel but for a rounding
# step, waiting up to ten seconds (scaled) for it.
shows_picture() {
    local shot differing
    shot=$(mktemp --suffix=.png)
    for _ in $(seq "$tenths"); do
        import -window "$1" -crop 512x345+9+9 +repage "$shot" 2>/dev/null
        differing=$(compare -metric AE -fuzz 2% "$shot" "$2" null: 2>&1 || true)
        if [[ $differing == 0 ]]; then
            rm -f "$shot"
            return 0
        fi
        sleep 0.1
    done
    echo "the picture differs from $2 in $differing pixels" >&2
    rm -f "$shot"
    return 1
}

# Confirms with Return the message box that a correct guess opens: a window titled
# "Tavirna melskost" other than $1, the prompt before it, if given.
confirm_message() {
    local message
    message=$(window_titled "Tavirna melskost" "${1:-}") || fail "no message box after a correct guess"
    xdotool windowfocus --sync "$message"
    xdotool key Return
}

# Waits up to ten seconds (scaled) for process $1, the game, to end, and fails unless it ended
# with status $2 (0 unless given).
ends_with() {
    local pid=$1 want=${2:-0} status=0
    timeout $((tenths / 10)) tail --pid="$pid" -f /dev/null || fail "the game did not end"
    wait "$pid" || status=$?
    [[ $status -eq $want ]] || fail "the game ended with status $status, not $want"
}

# Clicks at a point of window $1, given in its client coordinates.
click_in() {
    xdotool mousemove --sync --window "$1" "$2" "$3" click 1
}

# Clicks the middle of Form1 $1's question stack, whose buttons lie on one another at (17, 367),
# 100 x 50 (Form1.ui), or of its guess button, Command1, at (312, 360), 185 x 65; on a screen of
# pixel ratio $2 (1 unless given), in the screen's pixels.
click_question() {
    click_in "$1" $((67 * ${2:-1})) $((392 * ${2:-1}))
}
click_guess() {
    click_in "$1" $((404 * ${2:-1})) $((392 * ${2:-1}))
}

# Clicks the close box of window $1, as a window manager would; $CLOSE_BOX is the helper that
# sends the message.
close_box() {
    "$CLOSE_BOX" "$1"
}

# Starts a virtual X server of its own and exports its DISPLAY. Xvfb picks a free display itself
# and reports it (-displayfd), so that tests running side by side never collide. XVFB_PID is the
# server's, for the caller to stop.
start_xvfb() {
    local reported
    reported=$(mktemp)
    # -noreset keeps a keyboard map that a test sets (type_letters_of) when its last client goes.
    Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768}x24" -dpi 96 -nolisten tcp -noreset 3>"$reported" \
        2>/dev/null &
    XVFB_PID=$!
    for _ in $(seq "$tenths"); do
        [[ -s $reported ]] && break
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    [[ -s $reported ]] || { rm -f "$reported"; fail "Xvfb did not start"; }
    export DISPLAY=:$(head -n 1 "$reported")
    rm -f "$reported"
}
