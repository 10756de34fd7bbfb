#!/bin/sh
# The smoothing spline's cost in a whole run: ROWS (10^6) random rows
# (sorted uniform x on [0, 10), y = sin x plus noise of deviation 0.1,
# fixed seed), `--data FILE --csv -` beside the same run with --smooth
# (lambda by generalized cross-validation) and with --smooth=LAMBDA, each
# written to /dev/null, best of RUNS (5) wall-clock times and the largest
# resident memory of each, taken in turn so that a busy machine slows all
# alike. The goal: --smooth in at most 10 times the time and 1.5 times the
# memory of the run without it.
#
#     bench/smooth_vs_plain.sh [PROGRAM] [ROWS] [RUNS]
set -eu
program=${1:-build/splines}
rows=${2:-1000000}
runs=${3:-5}
# shellcheck source=bench/measure.sh
. "$(dirname "$0")/measure.sh"
table=$(mktemp /tmp/smooth_vs_plain.XXXXXX)
trap 'rm -f "$table" "$table.time"' EXIT

# rand() holds about 31 bits: two of them make x unique among a million
# (a repeated one is dropped by sort -u).
awk -v rows="$rows" 'BEGIN {
    srand(20250101)
    pi = 3.141592653589793
    for (i = 0; i < rows; i++) {
        x = 10 * (rand() + rand() / 2147483648)
        u = rand(); v = rand()
        noise = 0.1 * sqrt(-2 * log(1 - u)) * cos(2 * pi * v)
        printf "%.17g %.17g\n", x, sin(x) + noise
    }
}' | sort -g -u -k1,1 > "$table"

# measure [OPTION...]: one run of the table with the options given; sets
# `seconds` and `kilobytes`, or ends the script if the run fails.
measure() {
    run_timed "$table.time" "$program" --data "$table" "$@" --csv -
}

best_plain=; best_gcv=; best_given=; memory_plain=0; memory_gcv=0; memory_given=0
i=0
while [ "$i" -lt "$runs" ]; do
    measure
    best_plain=$(least "$best_plain" "$seconds"); memory_plain=$(largest "$memory_plain" "$kilobytes")
    measure --smooth
    best_gcv=$(least "$best_gcv" "$seconds"); memory_gcv=$(largest "$memory_gcv" "$kilobytes")
    measure --smooth=1e-6
    best_given=$(least "$best_given" "$seconds"); memory_given=$(largest "$memory_given" "$kilobytes")
    i=$((i + 1))
done

echo "$(wc -l < "$table") rows, best of $runs runs, --csv - to /dev/null:"
awk -v p="$best_plain" -v g="$best_gcv" -v l="$best_given" \
    -v mp="$memory_plain" -v mg="$memory_gcv" -v ml="$memory_given" 'BEGIN {
    printf "  without --smooth:     %6.2f s  %7.1f MB\n", p, mp / 1024
    printf "  --smooth (GCV):       %6.2f s  %7.1f MB   %.2f x the time, %.2f x the memory\n", g, mg / 1024, g / p, mg / mp
    printf "  --smooth=1e-6:        %6.2f s  %7.1f MB   %.2f x the time, %.2f x the memory\n", l, ml / 1024, l / p, ml / mp
}'
