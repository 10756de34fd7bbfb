// The observed order of accuracy: the span of the user's grid refined to
// 6, 12, 24, ... intervals, the largest error of each spline on each.
#pragma once

#include "grid_check.h"
#include "spline.h"

// Rows of the study: `--orders` alone gives the default, `--orders=ROWS`
// any count from ORDER_STUDY_LEAST_ROWS to ORDER_STUDY_MOST_ROWS.
constexpr int ORDER_STUDY_DEFAULT_ROWS = 4;
constexpr int ORDER_STUDY_LEAST_ROWS = 2;
constexpr int ORDER_STUDY_MOST_ROWS = 16;

// Interval count of row r: 6 * 2^r.
inline int order_study_intervals(int r) { return 6 << r; }

// Each interval is sampled at this many + 1 evenly spaced points, both
// ends included.
constexpr int ORDER_STUDY_SAMPLES = 100;

// One refined grid and, when its checks pass, the largest absolute error
// of S3, S3H and S2 over its span.
struct OrderRow {
    int intervals;
    Grid grid;
    GridFault fault;                     // GridFault::none for a grid that was evaluated
    double largest_error[SPLINE_COUNT];  // set only when fault is none
    bool finite;                         // every value and error of the row was finite
};

// Threads the study uses by default: one per core the machine reports.
int order_study_threads();

// Builds rows[0..row_count-1] for the span [x0, x0 + (N-1)h] of `grid`:
// N' = m + 1 nodes from x0 with step ((N-1)h)/m, each checked as typed input
// is (but for the node limit), its splines built by the program's builders
// and sampled by up to `workers` threads; the rows do not depend on their
// number. Requires a grid that check_grid accepts and 1 <= row_count <= 16.
void study_orders(const Function& fn, const Grid& grid, int row_count, OrderRow* rows,
                  int workers = order_study_threads());

// The observed order log2(E_previous / E), or false where it is undefined:
// either error zero, or a previous row that was not evaluated.
bool observed_order(const OrderRow& previous, const OrderRow& row, int spline, double& p);
