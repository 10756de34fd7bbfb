// The observed order of accuracy: the span of the user's grid refined to
// 6, 12, 24 and 48 intervals, the largest error of each spline on each.
#pragma once

#include <iterator>

#include "grid_check.h"
#include "spline.h"

// Interval counts of the refined grids, one row each.
constexpr int ORDER_STUDY_INTERVALS[] = {6, 12, 24, 48};
constexpr int ORDER_STUDY_ROWS = static_cast<int>(std::size(ORDER_STUDY_INTERVALS));

// Each interval is sampled at this many + 1 evenly spaced points, both
// ends included.
constexpr int ORDER_STUDY_SAMPLES = 100;

// One refined grid and, when its checks pass, the largest absolute error
// of S3, S3H and S2 over its span.
struct OrderRow {
    int intervals;
    Grid grid;
    GridFault fault;         // GridFault::none for a grid that was evaluated
    double largest_error[3];  // S3, S3H, S2; set only when fault is none
};

// Builds the rows for the span [x0, x0 + (N-1)h] of `grid`: N' = m + 1
// nodes from x0 with step ((N-1)h)/m, each checked as typed input is, its
// splines built by the program's builders and evaluated as the sweep does.
// Requires a grid that check_grid accepts.
void study_orders(const Grid& grid, OrderRow (&rows)[ORDER_STUDY_ROWS]);

// The observed order log2(E_previous / E), or false where it is undefined:
// either error zero, or a previous row that was not evaluated.
bool observed_order(const OrderRow& previous, const OrderRow& row, int spline, double& p);

// Writes the study of `grid` to standard output: a header naming the span,
// the column titles and one row per refined grid (see study_orders).
void run_order_study(const Grid& grid);
