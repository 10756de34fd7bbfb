// The report of a run: everything the stages computed, printed in the
// program's order. Nothing here computes; a refusal can therefore come
// before the first line.
#pragma once

#include "accuracy.h"
#include "orders.h"
#include "spline.h"

// Writes intervals 0..N-2 of `table` to standard output, one line per
// interval: "(", then for k = 0..K-1 entry [k][i] as "% 6.2f" and a blank,
// then ")\n". Requires N >= 2 and 1 <= K <= 4.
void print_coeff_table(const CoeffRows& table, int N, int K);

// The three matrices with their headers (cubic, Hermite, parabolic), an
// empty line, a value block and an error block per sample point, and the
// mean block.
void print_run(const Grid& grid, const SplineSet& splines, const SweepResult& sweep);

// The order study of `grid`: a header naming the span, the column titles and
// one row per refined grid.
void print_order_study(const Grid& grid, const OrderRow* rows, int row_count);
