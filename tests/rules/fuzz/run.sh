#!/usr/bin/env bash
# Builds the rules' fuzzer with clang and runs it for a bounded time (60 s unless given), seeded
# with the kept inputs and the answers' dictionary. An input that breaks a promise is kept under
# tests/rules/fuzz/regressions/, for the ordinary suite to replay once it is committed, and fails
# the run.
#   run.sh [SECONDS] [PRESET]     (fuzz unless given; CI passes ci-fuzz)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
seconds=${1:-60}
preset=${2:-fuzz}
cd "$root"

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target rules_fuzz >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus" "$work/found"
cp "$here"/regressions/* "$work/corpus/"

status=0
"build/$preset/tests/rules/fuzz/rules_fuzz" -max_total_time="$seconds" -max_len=512 \
    -dict="$here/answers.dict" -artifact_prefix="$work/found/" -print_final_stats=1 \
    "$work/corpus" >"$work/log" 2>&1 || status=$?
grep -E '^(stat::number_of_executed_units|stat::new_units_added|#[0-9]+ +DONE)' "$work/log" || true
found=("$work"/found/*)
if [[ $status -ne 0 || -e ${found[0]} ]]; then
    tail -n 30 "$work/log" >&2
    for input in "${found[@]}"; do
        [[ -e $input ]] && cp "$input" "$here/regressions/" && echo "kept $(basename "$input")" >&2
    done
    echo "fuzzing: FAILED" >&2
    exit 1
fi
echo "fuzzing: no finding in ${seconds} s"
