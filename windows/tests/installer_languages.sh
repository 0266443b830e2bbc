#!/usr/bin/env bash
# The installer speaks the game's language: under a Serbian locale in Serbian (Latin), its own
# Shortcuts page too, and under an English one in English; no page shows the line of the tool
# that made it. Read by OCR from the installer's window as Wine draws it, on its welcome page and
# on each page up to the Shortcuts page (the licence and the folder between). Run it in an X
# server of its own (in_xvfb.sh).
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

# Each locale: its window's title, words of the welcome page and of the Shortcuts page, and a
# word of the other language that must not show.
while IFS='|' read -r locale title welcome shortcuts other; do
    LC_ALL=$locale LANG=$locale wine "$installer" &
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
    kill "$pid" 2>/dev/null || true
    wineserver -k || true
    wait "$pid" 2>/dev/null || true
    echo "windows installer in $locale: $title; $shortcuts"
done <<'CASES'
sr_RS.UTF-8@latin|Tavirna melskost Instalacija|Napred|radnoj povrsini|Next
en_US.UTF-8|Tavirna melskost Setup|Next|desktop shortcut|Napred
CASES
