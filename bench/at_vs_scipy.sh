#!/bin/sh
# Values at a million points of one's own: `splines --nodes NODES
# --at=@POINTS --csv -` beside NumPy and SciPy doing the same
# (bench/at_scipy.py), on a million nodes of sin x and a million points in
# no order. Each is run RUNS times, side by side, its output to /dev/null;
# the best wall-clock time and the largest resident memory of each are
# given, and how they compare: the goal is at least 10 times the speed and
# at most half the memory.
#
#     bench/at_vs_scipy.sh [PROGRAM] [RUNS]
#
# PROGRAM defaults to build/splines, RUNS to 3. Needs /usr/bin/time (GNU),
# python3-numpy and python3-scipy.
set -eu
program=${1:-build/splines}
runs=${2:-3}
here=$(dirname "$0")
# shellcheck source=bench/measure.sh
. "$here/measure.sh"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "%.17g\n", i / 100000 }' > "$folder/nodes.txt"
# Points anywhere in [0, 9.99999], the span of the nodes, in no order.
awk 'BEGIN { srand(29); for (i = 0; i < 1000000; i++) printf "%.17g\n", rand() * 9.99999 }' \
    > "$folder/points.txt"

# measure COMMAND [ARGUMENT...]: runs the command RUNS times and sets `best`
# to the best elapsed seconds, `memory` to the largest resident set in
# kilobytes.
measure() {
    k=0
    best=
    memory=0
    while [ "$k" -lt "$runs" ]; do
        run_timed "$folder/time" "$@"
        best=$(least "$best" "$seconds")
        memory=$(largest "$memory" "$kilobytes")
        k=$((k + 1))
    done
}

measure "$program" --nodes "$folder/nodes.txt" --at=@"$folder/points.txt" --csv -
ours="$best $memory"
measure /usr/bin/python3 "$here/at_scipy.py" "$folder/nodes.txt" "$folder/points.txt"
theirs="$best $memory"
echo "$ours $theirs" | awk '{
    printf "splines:     %6.2f s  %6.1f MB\n", $1, $2 / 1024
    printf "NumPy/SciPy: %6.2f s  %6.1f MB\n", $3, $4 / 1024
    printf "splines is %.1f times as fast (goal: at least 10) in %.2f of the memory (goal: at most 0.5)\n",
        $3 / $1, $2 / $4
}'
