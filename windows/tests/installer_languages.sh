#!/usr/bin/env bash
# The installer speaks the game's language: under a Serbian locale in Serbian (Latin), its own
# Shortcuts page too, and under an English one in English; no page shows the line of the tool
# that made it. Read by OCR from the installer's window as Wine draws it, on its welcome page and
# on each page up to the Shortcuts page (the licence and the folder between). In Serbian the
# install goes on to the finish page, whose offer to start the game starts it as the user's
# shell would, through Explorer: Wine runs every program elevated, so what it can show is that
# the installer does not start the game itself. Run it in an X server of its own (in_xvfb.sh).
#   installer_languages.sh CPACK CPackConfig.cmake WINE_SH
set -euo pipefail
cpack=$1 config=$2 wine_sh=$3
source "$(dirname "$0")/../../tests/xplay.sh"
source "$(dirname "$0")/packages.sh"

start_work installer_languages
make_packages NSIS
installer=$(package_file exe)
make_prefix

# What OCR reads in the window, a line.
read_window() {
    local shot=$work/$2.png
    import -window "$1" "$shot"
    convert "$shot" -resize 200% png:- | tesseract - - --psm 11 2>/dev/null | tr '\n' ' '
}

# From the Shortcuts page in WINDOW: past the pages of the folder and of the Start menu, each
# saying one of PAGES (a pattern), the install, and the finish page in LOCALE, which says FINISH
# and not OTHER; its offer to start the game, taken as it is, must start the game through
# Explorer, not from the installer.
install_and_start() {
    local window=$1 pages=$2 finish=$3 locale=$4 other=$5 shown=
    xdotool key --window "$window" Return
    for _ in $(seq 30); do
        sleep 1
        shown=$(read_window "$window" "finish-${locale%%.*}")
        grep -qF "$finish" <<<"$shown" && break
        if grep -qE "$pages" <<<"$shown"; then
            xdotool key --window "$window" Return
        fi
    done
    grep -qF "$finish" <<<"$shown" || fail "no finish page in $locale with '$finish': $shown"
    ! grep -qF "$other" <<<"$shown" || fail "the finish page in $locale shows '$other': $shown"
    ! grep -qi 'nullsoft' <<<"$shown" || fail "the finish page in $locale names Nullsoft: $shown"
    xdotool key --window "$window" Return
    window_titled Form1 >/dev/null || fail "the finish page in $locale did not start the game"
    # The trace's command lines, their quotes and backslashes unescaped, each after the thread
    # that started it.
    local started game='C:\Program Files\Tavirna melskost\tavirna-melskost.exe' explorer='C:\windows\explorer.exe'
    started=$(grep -a ':trace:process:CreateProcessInternalW' "$work/processes.log" | sed 's/\\\\/\\/g; s/\\"/"/g')
    local by_installer by_explorer
    by_installer=$(grep -F "cmdline L\"\"$explorer\" \"$game\"\"" <<<"$started" | cut -d: -f1 || true)
    by_explorer=$(grep -F "cmdline L\"\"$game\"\"" <<<"$started" | cut -d: -f1 || true)
    [[ -n $by_installer ]] || fail "the installer did not ask Explorer to start the game: $started"
    [[ -n $by_explorer && $by_explorer != "$by_installer" ]] \
        || fail "the game was not started by Explorer: $started"
}

# Each locale: its window's title, words of the welcome page and of the Shortcuts page, a word of
# the other language that must not show, and where the install goes on, words of the pages after
# the Shortcuts page (separated by ;) and of the finish page.
while IFS='|' read -r locale title welcome shortcuts other pages finish; do
    # Wine's trace of the processes that each program starts.
    LC_ALL=$locale LANG=$locale WINEDEBUG=+process wine "$installer" 2>"$work/processes.log" &
    pid=$!
    window=$(window_titled "$title") || fail "no installer window titled '$title' in $locale"
    sleep 1
    read=$(read_window "$window" "welcome-${locale%%.*}")
    grep -qF "$welcome" <<<"$read" || fail "the welcome page in $locale lacks '$welcome': $read"
    # Next, page by page, until the Shortcuts page (a key may come before a page takes it).
    for _ in 1 2 3 4 5; do
        xdotool key --window "$window" Return
        sleep 1
        shown=$(read_window "$window" "shortcuts-${locale%%.*}")
        ! grep -qF "$other" <<<"$shown" || fail "a page in $locale shows '$other': $shown"
        grep -qF "$shortcuts" <<<"$shown" && break
    done
    grep -qF "$shortcuts" <<<"$shown" || fail "no Shortcuts page in $locale with '$shortcuts': $shown"
    for text in "$read" "$shown"; do
        ! grep -qF "$other" <<<"$text" || fail "a page in $locale shows '$other': $text"
        ! grep -qi 'nullsoft' <<<"$text" || fail "a page in $locale names Nullsoft: $text"
    done
    [[ -z $finish ]] || install_and_start "$window" "${pages//;/|}" "$finish" "$locale" "$other"
    kill "$pid" 2>/dev/null || true
    wineserver -k || true
    wait "$pid" 2>/dev/null || true
    echo "windows installer in $locale: $title; $shortcuts${finish:+; $finish, started through Explorer}"
done <<'CASES'
en_US.UTF-8|Tavirna melskost Setup|Next|desktop shortcut|Napred||
sr_RS.UTF-8@latin|Tavirna melskost Instalacija|Napred|radnoj povrsini|Next|za instalaciju;Start meniju|instaliran na racunar
CASES
