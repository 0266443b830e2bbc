#!/usr/bin/env bash
# Takes the documents' screenshots, run by a person on purpose: no build or test writes into docs/.
# In a virtual X server: docs/start.png, the window as the game starts, docs/uncovered.png, the
# photograph uncovered by three correct answers, docs/ratio2.png, the photograph uncovered on a
# screen of device pixel ratio 2, and docs/round.png, an example round being played, its second
# question asked. Builds the game first if needed; needs xvfb, xdotool and imagemagick.
# With --web, the page's instead, docs/web-start.png and docs/web-answer.png, as its browser test
# takes them (web/test.sh, which builds the page first).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [[ ${1:-} == --web ]]; then
    "$root/web/test.sh"
    cp "$root/build/web/web/test/web-start.png" "$root/build/web/web/test/web-answer.png" "$root/docs/"
    echo "wrote docs/web-start.png and docs/web-answer.png"
    exit 0
fi
if [[ ${1:-} != --inside-x ]]; then
    cmake --preset release >/dev/null
    cmake --build --preset release --target tavirna-melskost >/dev/null
    exec xvfb-run -a -s "-screen 0 1280x1200x24 -dpi 96" "$0" --inside-x
fi

source "$root/tests/xplay.sh"
mkdir -p "$root/docs"

QT_QPA_PLATFORM=xcb "$root/build/release/tavirna-melskost" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

form=$(window_titled "Form1")
xdotool windowfocus --sync "$form"
sleep 0.3
import -window "$form" "$root/docs/start.png"

for answer in "Bresan Valmirec" "Drela Sertalic" "Hodvar Plenteric"; do
    click_question "$form"
    answer_prompt "$answer"
done
xdotool windowfocus --sync "$form"
sleep 0.3
import -window "$form" "$root/docs/uncovered.png"
kill "$pid"
wait "$pid" 2>/dev/null || true

QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 "$root/build/release/tavirna-melskost" &
pid=$!
form=$(window_titled "Form1")
for answer in "Bresan Valmirec" "Drela Sertalic" "Hodvar Plenteric"; do
    click_question "$form" 2
    answer_prompt "$answer"
done
xdotool windowfocus --sync "$form"
sleep 0.5
import -window "$form" "$root/docs/ratio2.png"
kill "$pid"
wait "$pid" 2>/dev/null || true

QT_QPA_PLATFORM=xcb "$root/build/release/tavirna-melskost" "$root/examples/ribar/ribar.tavirna" &
pid=$!
form=$(window_titled "Form1")
click_question "$form"
answer_prompt "pecaljku"
click_question "$form"
prompt=$(window_titled "Tavirna melskost")
sleep 0.5
import -window root -crop 521x525+0+0 +repage "$root/docs/round.png"
echo "wrote docs/start.png, docs/uncovered.png, docs/ratio2.png and docs/round.png"
