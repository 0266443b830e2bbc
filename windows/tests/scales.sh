#!/usr/bin/env bash
# The captions read whole at each of Windows' scales, 100, 125, 150 and 200 %, in an English and a
# Serbian locale: the game starts under Wine at that scale (LogPixels), and OCR reads Form1's
# captions from a screenshot, as a player would read them. A letter that loses its edge reads as
# another one. Run it in an X server large enough for Form1 at 200 % (in_xvfb.sh, XVFB_SCREEN).
#   scales.sh GAME WINE_SH
set -euo pipefail
game=$1 wine_sh=$2
source "$(dirname "$0")/../../tests/xplay.sh"

work=$PWD/scales
rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX=$work/wine
wine() { "$wine_sh" "$WINEPREFIX" "$@"; }
wine cmd /c ver >/dev/null

# What OCR confuses that no lost edge causes: 1, l and I, and the blanks, which the text engine
# spaces by whole pixels at 125 % ("Pitan je1").
same_letters() { tr -d ' ' | tr '1lI|' '1111'; }

for locale in en_US.UTF-8 sr_RS.UTF-8@latin; do
    for dpi in 96 120 144 192; do
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
        wineserver -w
        LC_ALL=$locale LANG=$locale wine "$game" &
        game_pid=$!
        window=$(window_titled Form1) || fail "Form1 did not show at $dpi dpi in $locale"
        # Scaled as Windows scales it, Form1's 521 pixels wide at 100 %.
        width=$(client_size "$window")
        width=${width%x*}
        (( width >= 521 * dpi / 96 - 1 && width <= 521 * dpi / 96 + 1 )) \
            || fail "Form1 is $width pixels wide at $dpi dpi"
        sleep 2 # its first frame
        shot=$work/form1-$dpi-${locale%%.*}.png
        import -window "$window" "$shot"
        kill "$game_pid"
        wait "$game_pid" 2>/dev/null || true
        wineserver -k || true
        window_gone "$window"
        # Read larger, as OCR reads best, with the picture left out.
        read=$(convert "$shot" -crop "x$((dpi * 110 / 96))+0+$((dpi * 355 / 96))" -resize "$((300 * 96 / dpi))%" png:- \
            | tesseract - - --psm 11 2>/dev/null | same_letters)
        for caption in 'Broj poena' Pitanje1 'Tavirna melskost'; do
            grep -qF "$(same_letters <<<"$caption")" <<<"$read" \
                || fail "\"$caption\" does not read whole at $dpi dpi in $locale (OCR: $(tr '\n' ' ' <<<"$read")); see $shot"
        done
    done
done
echo "windows scales: every caption whole at 100, 125, 150 and 200 % in English and Serbian"
