#!/usr/bin/env bash
# Builds the fuzzers with clang and runs them side by side for a bounded time (60 s unless given):
# the rules, seeded with the kept inputs in regressions/ and the answers' dictionary, and the
# reading of a round file, seeded with the rounds in rounds/ and the example rounds. An input that
# breaks a promise is kept beside the seeds, for the ordinary suite to replay once it is
# committed, and fails the run.
#   run.sh [SECONDS] [PRESET]     (fuzz unless given; CI passes ci-fuzz)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
seconds=${1:-60}
preset=${2:-fuzz}
cd "$root"

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target rules_fuzz round_fuzz >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs fuzzer $1 with its kept inputs in $2, its dictionary $3 and the longest input $4, seeded
# also with the files after them.
fuzz() {
    local name=$1 kept=$2 dict=$3 max_len=$4
    shift 4
    mkdir -p "$work/$name/corpus" "$work/$name/found"
    cp "$kept"/* "$@" "$work/$name/corpus/"
    local status=0
    "build/$preset/tests/rules/fuzz/$name" -max_total_time="$seconds" -max_len="$max_len" \
        -rss_limit_mb=512 -timeout=5 -dict="$dict" -artifact_prefix="$work/$name/found/" \
        -print_final_stats=1 "$work/$name/corpus" >"$work/$name/log" 2>&1 || status=$?
    echo "$name:"
    grep -E '^(stat::number_of_executed_units|stat::new_units_added)' "$work/$name/log" || true
    local found=("$work/$name"/found/*)
    if [[ $status -ne 0 || -e ${found[0]} ]]; then
        tail -n 30 "$work/$name/log" >&2
        for input in "${found[@]}"; do
            [[ -e $input ]] && cp "$input" "$kept/" && echo "kept $kept/$(basename "$input")" >&2
        done
        return 1
    fi
}

fuzz rules_fuzz "$here/regressions" "$here/answers.dict" 512 >"$work/rules.out" 2>&1 &
rules=$!
fuzz round_fuzz "$here/rounds" "$here/rounds.dict" 4096 examples/*/*.tavirna >"$work/round.out" 2>&1 &
round=$!
status=0
wait "$rules" || status=1
wait "$round" || status=1
cat "$work/rules.out" "$work/round.out"
if [[ $status -ne 0 ]]; then
    echo "fuzzing: FAILED" >&2
    exit 1
fi
echo "fuzzing: no finding in ${seconds} s"
