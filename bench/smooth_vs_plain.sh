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
program=${1:-build/splines}
rows=${2:-1000000}
runs=${3:-5}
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

# One run: "seconds kilobytes".
measure() {
    /usr/bin/time -f "%e %M" -o "$table.time" "$program" --data "$table" "$@" --csv - > /dev/null ||
        { echo "failed: $program --data $table $* --csv -" >&2; exit 1; }
    cat "$table.time"
}

best_plain=; best_gcv=; best_given=; memory_plain=0; memory_gcv=0; memory_given=0
i=0
while [ "$i" -lt "$runs" ]; do
    set -- $(measure); t_plain=$1; m_plain=$2
    set -- $(measure --smooth); t_gcv=$1; m_gcv=$2
    set -- $(measure --smooth=1e-6); t_given=$1; m_given=$2
    best_plain=$(awk -v a="$best_plain" -v b="$t_plain" 'BEGIN { print (a == "" || b < a) ? b : a }')
    best_gcv=$(awk -v a="$best_gcv" -v b="$t_gcv" 'BEGIN { print (a == "" || b < a) ? b : a }')
    best_given=$(awk -v a="$best_given" -v b="$t_given" 'BEGIN { print (a == "" || b < a) ? b : a }')
    [ "$m_plain" -gt "$memory_plain" ] && memory_plain=$m_plain
    [ "$m_gcv" -gt "$memory_gcv" ] && memory_gcv=$m_gcv
    [ "$m_given" -gt "$memory_given" ] && memory_given=$m_given
    i=$((i + 1))
done

echo "$(wc -l < "$table") rows, best of $runs runs, --csv - to /dev/null:"
awk -v p="$best_plain" -v g="$best_gcv" -v l="$best_given" \
    -v mp="$memory_plain" -v mg="$memory_gcv" -v ml="$memory_given" 'BEGIN {
    printf "  without --smooth:     %6.2f s  %7.1f MB\n", p, mp / 1024
    printf "  --smooth (GCV):       %6.2f s  %7.1f MB   %.2f x the time, %.2f x the memory\n", g, mg / 1024, g / p, mg / mp
    printf "  --smooth=1e-6:        %6.2f s  %7.1f MB   %.2f x the time, %.2f x the memory\n", l, ml / 1024, l / p, ml / mp
}'
