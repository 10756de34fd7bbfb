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
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "%.17g\n", i / 100000 }' > "$folder/nodes.txt"

# The best wall-clock time of `runs` runs of the program with the arguments
# given, its standard output written to `target`, in seconds.
best() {
    target=$1
    shift
    best_time=
    k=0
    while [ "$k" -lt "$runs" ]; do
        start=$(date +%s.%N)
        "$program" "$@" > "$target"
        end=$(date +%s.%N)
        best_time=$(echo "$start $end ${best_time:-}" | awk '{ t = $2 - $1; if ($3 != "" && $3 < t) t = $3; printf "%.3f", t }')
        k=$((k + 1))
    done
    echo "$best_time"
}

for target in /dev/null "$folder/out.txt"; do
    report=$(best "$target" --nodes "$folder/nodes.txt")
    csv=$(best "$target" --nodes "$folder/nodes.txt" --csv -)
    if [ "$target" = /dev/null ]; then where="to /dev/null"; else where="to a file"; fi
    echo "$report $csv" | awk -v where="$where" '{ printf "%s: report %.2f s, --csv - %.2f s: %.2f times (goal: at most 3)\n", where, $1, $2, $1 / $2 }'
done
