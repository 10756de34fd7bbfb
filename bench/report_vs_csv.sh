#!/bin/sh
# The text report of a million nodes of sin x beside `--csv -` of the same
# run, written to /dev/null and then to a file, best of RUNS each: the
# report should take at most 3 times the CSV's time.
#
#     bench/report_vs_csv.sh [PROGRAM] [RUNS]
#
# PROGRAM defaults to build/splines, RUNS to 5.
set -eu
program=${1:-build/splines}
runs=${2:-5}
# shellcheck source=bench/measure.sh
. "$(dirname "$0")/measure.sh"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "%.17g\n", i / 100000 }' > "$folder/nodes.txt"

# best TARGET [ARGUMENT...]: the best wall-clock time of `runs` runs of the
# program with the arguments given, its standard output written to TARGET,
# in seconds, left in `best_time`. A run that fails ends the script.
best() {
    target=$1
    shift
    best_time=
    k=0
    while [ "$k" -lt "$runs" ]; do
        start=$(date +%s.%N)
        "$program" "$@" > "$target" || fail "failed: $program $* > $target"
        end=$(date +%s.%N)
        elapsed=$(awk -v start="$start" -v end="$end" 'BEGIN { printf "%.3f", end - start }')
        best_time=$(least "$best_time" "$elapsed")
        k=$((k + 1))
    done
}

for target in /dev/null "$folder/out.txt"; do
    best "$target" --nodes "$folder/nodes.txt"
    report=$best_time
    best "$target" --nodes "$folder/nodes.txt" --csv -
    csv=$best_time
    if [ "$target" = /dev/null ]; then where="to /dev/null"; else where="to a file"; fi
    echo "$report $csv" | awk -v where="$where" '{ printf "%s: report %.2f s, --csv - %.2f s: %.2f times (goal: at most 3)\n", where, $1, $2, $1 / $2 }'
done
