#!/usr/bin/env bash
# Runs a Windows program under Wine in a prefix of its own, made on first use with the fonts that a
# Windows machine has: CTest's emulator for the Windows build, and a way to start the game.
#   windows/wine.sh PREFIX PROGRAM [ARGUMENTS...]
set -euo pipefail
WINEPREFIX=$(realpath -m "$1")
export WINEPREFIX
shift
export WINEDEBUG=${WINEDEBUG:--all}
# A new prefix offers to download Mono and Gecko; nothing here needs them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

make_prefix() {
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wine wineboot --init
    # A new prefix registers no font for Qt, which then falls back to a serif one. These are the
    # ones that Windows dialogs use.
    local fonts=$WINEPREFIX/drive_c/windows/Fonts
    mkdir -p "$fonts"
    cp /usr/share/wine/fonts/tahoma*.ttf /usr/share/wine/fonts/ms_sans_serif.ttf \
        /usr/share/wine/fonts/sserife.fon "$fonts/"
    # Text smoothed as Windows smooths it unless told otherwise, with ClearType; Wine's own default,
    # greyscale, makes Qt's font engine lose the edges of letters at 125 and 150 %.
    wine reg add 'HKCU\Control Panel\Desktop' /v FontSmoothing /t REG_SZ /d 2 /f
    wine reg add 'HKCU\Control Panel\Desktop' /v FontSmoothingType /t REG_DWORD /d 2 /f
    # Wine's window management stays as it is: with Managed=N Wine would draw its own frames
    # inside the X windows, whose sizes the tests read as the client's. The Qt tests that would be
    # slow under it (every window waiting for a window manager) run offscreen.
    wineserver -w
    touch "$WINEPREFIX/.made"
}

mkdir -p "$(dirname "$WINEPREFIX")"
{
    flock 9
    [[ -f $WINEPREFIX/.made ]] || make_prefix >"$WINEPREFIX.log" 2>&1 \
        || { cat "$WINEPREFIX.log" >&2; exit 1; }
} 9>"$WINEPREFIX.lock"

# Wine hands a program no Unix variable whose name begins with QT_, but passes WINEQT_X as QT_X.
for name in $(compgen -e); do
    if [[ $name == QT_* ]]; then
        export "WINE$name=${!name}"
    fi
done
# Without a console, QTest and qDebug write through OutputDebugString, which nobody reads here.
export WINEQT_FORCE_STDERR_LOGGING=1
# Qt's offscreen platform reads its fonts from this folder on Windows.
export WINEQT_QPA_FONTDIR=${WINEQT_QPA_FONTDIR:-'C:\windows\Fonts'}
exec wine "$@"
