#!/usr/bin/env bash
# Builds the fuzzers with clang and runs them side by side for a bounded time (60 s unless given):
# the rules, seeded with the kept inputs in regressions/ and the answers' dictionary; the reading
# of a round file, seeded with the rounds in rounds/ and the example rounds, up to a length past
# the 64 KiB that a round may have; the reading of a night's file, seeded with nights/ and the
# example night; the reading of a table of rounds, seeded with tables/, up to a length past the
# 1 MiB that a table may have; and the checking and decoding of a photograph, seeded with the
# small photos in tests/photo_fuzz/photos/; and the reading of a round and of a night in one
# file, seeded with the bundles in tests/bundle_fuzz/bundles/; and a line from a team's phone,
# seeded with phones/, up to a length past the 512 bytes that a line may have. An input that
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
cmake --build --preset "$preset" --target rules_fuzz round_fuzz night_fuzz table_fuzz photo_fuzz bundle_fuzz phone_fuzz >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs fuzzer $1 with its kept inputs in $2, its dictionary $3 (or none), the longest input $4
# and the memory limit $5 in MB, seeded also with the files after them.
fuzz() {
    local name=$1 kept=$2 dict=$3 max_len=$4 rss=$5
    shift 5
    mkdir -p "$work/$name/corpus" "$work/$name/found"
    cp "$kept"/* "$@" "$work/$name/corpus/"
    local status=0
    local options=(-max_total_time="$seconds" -max_len="$max_len" -rss_limit_mb="$rss" -timeout=5
        -artifact_prefix="$work/$name/found/" -print_final_stats=1)
    [[ -n $dict ]] && options+=(-dict="$dict")
    "$(find "build/$preset/tests" -name "$name" -type f -perm -u+x | head -n 1)" "${options[@]}" \
        "$work/$name/corpus" >"$work/$name/log" 2>&1 || status=$?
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

fuzz rules_fuzz "$here/regressions" "$here/answers.dict" 512 512 >"$work/rules.out" 2>&1 &
rules=$!
fuzz round_fuzz "$here/rounds" "$here/rounds.dict" 65600 512 examples/*/*.tavirna \
    >"$work/round.out" 2>&1 &
round=$!
fuzz night_fuzz "$here/nights" "$here/nights.dict" 65600 512 examples/*.tavirna-kviz \
    >"$work/night.out" 2>&1 &
night=$!
fuzz table_fuzz "$here/tables" "$here/tables.dict" 1048700 512 >"$work/table.out" 2>&1 &
table=$!
# A photo may take the decoder 256 MiB, and AddressSanitizer more besides.
fuzz photo_fuzz "$root/tests/photo_fuzz/photos" "" 65536 2048 >"$work/photo.out" 2>&1 &
photo=$!
fuzz bundle_fuzz "$root/tests/bundle_fuzz/bundles" "" 65536 512 >"$work/bundle.out" 2>&1 &
bundle=$!
fuzz phone_fuzz "$here/phones" "$here/phones.dict" 600 512 >"$work/phone.out" 2>&1 &
phone=$!
status=0
wait "$rules" || status=1
wait "$round" || status=1
wait "$night" || status=1
wait "$table" || status=1
wait "$photo" || status=1
wait "$bundle" || status=1
wait "$phone" || status=1
cat "$work/rules.out" "$work/round.out" "$work/night.out" "$work/table.out" "$work/photo.out" "$work/bundle.out" "$work/phone.out"
if [[ $status -ne 0 ]]; then
    echo "fuzzing: FAILED" >&2
    exit 1
fi
echo "fuzzing: no finding in ${seconds} s"
