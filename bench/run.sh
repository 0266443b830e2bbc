#!/usr/bin/env bash
# Builds the release preset and prints the benchmarks' figures: start-up of the game against the
# smallest comparable Qt window (and of the same two built for Windows, under Wine, where there are
# both), and of a round of one's own against the built-in round, under Xvfb
# and on the offscreen platform, then response times, the cost of a long game, a quiz night and the
# hostile files. --quick runs each briefly, as a smoke test that they still work.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

#   run.sh [--quick] [PRESET]     (release unless given; CI passes ci-release)
args=("$@")
runs=51 games=200 wrong=10000
if [[ ${1:-} == --quick ]]; then
    runs=1 games=2 wrong=20
    shift
fi
preset=${1:-release}

if [[ ${BENCH_INSIDE_X:-} != 1 ]]; then
    scripts/install-packages.sh packages.txt tests/packages.txt
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" --target startup startup_game startup_baseline latency hostile \
        night phones_bench tavirna-melskost >/dev/null
    export BENCH_INSIDE_X=1
    exec bash tests/in_xvfb.sh "$0" "${args[@]}"
fi

bench=build/$preset/bench
# Qt wants a private runtime directory; without one it warns at every start and makes its own.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
# Neither program gets a session bus, as in a bare X server; the game would say so to libdbus by itself,
# and the baseline would otherwise wait for libdbus to start one.
export DBUS_SESSION_BUS_ADDRESS=disabled:
# The offscreen platform says at every window that it cannot pass size hints on: not a fault.
quiet() { "$@" 2> >(grep -v 'does not support propagateSizeHints' >&2); }

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
# The same two programs built for Windows (windows/build.sh ci-windows, or BENCH_WINDOWS_BUILD),
# under Wine, in the same rounds as the pair on Linux under Xvfb. Their prefix is the benchmark's
# own, made by wine.sh with the fonts that a Windows machine has, and its server is kept running
# meanwhile, as Windows is before a program starts.
windows_bench=${BENCH_WINDOWS_BUILD:-build/ci-windows}/bench
under_wine=()
if [[ ! -f $windows_bench/startup_game.exe || ! -f $windows_bench/startup_baseline.exe ]]; then
    echo "under Wine: skipped, no Windows build in ${windows_bench%/bench} (windows/build.sh ci-windows)"
elif ! wine=$(command -v wine); then
    echo "under Wine: skipped, no wine (windows/packages.txt)"
else
    WINEPREFIX=$root/build/$preset/bench/wine
    export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
    windows/wine.sh "$WINEPREFIX" cmd /c exit
    wineserver -w # the server that the prefix was made with, before one that stays
    wineserver -p
    trap 'wineserver -k; rm -rf "$XDG_RUNTIME_DIR"' EXIT
    under_wine=(-- wine-game="$wine $root/$windows_bench/startup_game.exe"
        wine-baseline="$wine $root/$windows_bench/startup_baseline.exe")
fi
QT_QPA_PLATFORM=xcb quiet "$bench/startup" --runs "$runs" \
    game="$bench/startup_game" baseline="$bench/startup_baseline" "${under_wine[@]}"
QT_QPA_PLATFORM=offscreen quiet "$bench/startup" --runs "$runs" \
    game="$bench/startup_game" baseline="$bench/startup_baseline"
# A round of one's own (a photograph of 1600 x 1200, its covers made as it opens) against the
# built-in round.
for platform in xcb offscreen; do
    QT_QPA_PLATFORM=$platform quiet "$bench/startup" --runs "$runs" \
        round="$bench/startup_game $root/examples/ribar/ribar.tavirna" built-in="$bench/startup_game"
done
for platform in xcb offscreen; do
    QT_QPA_PLATFORM=$platform quiet "$bench/latency" --games "$games" --wrong "$wrong"
done
# A quiz night of 50 rounds: from a round's end to the next round's first frame, and memory.
quiet "$bench/night" "$root/examples" --rounds "$((games < 50 ? 5 : 50))"
# A night with phones: an answer sent on a phone to the board redrawn, and the host's memory.
quiet "$bench/phones" "$root/examples" --answers "$((games < 50 ? 9 : 200))"
# Every hostile photo and round of the tests' kind, checked by the game: time and peak memory.
quiet "$bench/hostile" "build/$preset/tavirna-melskost"
