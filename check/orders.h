// The observed order of accuracy: the user's nodes refined again and again,
// the largest error of each spline on each refinement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "function.h"
#include "knots.h"
#include "progress.h"
#include "sampling.h"
#include "spline_list.h"

// Rows of the study: `--orders` alone gives the default, `--orders=ROWS`
// any count from ORDER_STUDY_LEAST_ROWS to ORDER_STUDY_MOST_ROWS.
constexpr int ORDER_STUDY_DEFAULT_ROWS = 4;
constexpr int ORDER_STUDY_LEAST_ROWS = 2;
constexpr int ORDER_STUDY_MOST_ROWS = 16;

// Interval count of row r on the uniform grid: 6 * 2^r.
inline int order_study_intervals(int r) { return 6 << r; }

// Each interval is sampled at this many + 1 evenly spaced points, both
// ends included.
constexpr int ORDER_STUDY_SAMPLES = 100;

// The most intervals a row of a node set's study is given: as many as the
// finest row of the uniform grid's deepest study, times 16. A finer row
// gets its row saying so instead.
constexpr std::size_t ORDER_STUDY_MOST_INTERVALS = std::size_t{16} * (6 << 15);

// What became of one refined grid.
enum class RowStatus {
    evaluated,
    grid_refused,    // the refined grid fails the program's checks
    too_large,       // more intervals than ORDER_STUDY_MOST_INTERVALS
    undefined,       // f, f' or f'' undefined at a point the row needs: `where`
    out_of_range,    // values beyond the doubles
    not_periodic,    // periodic ends, and the refined ends differ
};

// One refined grid and, when it was evaluated, the largest absolute error
// over its span of each spline of the run's list, in its order.
struct OrderRow {
    std::uint64_t intervals = 0;  // beyond the size_t of a 32-bit build in rows too large
    double h = 0.0;  // the largest interval
    RowStatus status = RowStatus::grid_refused;
    UndefinedPoint where{};              // for RowStatus::undefined
    std::vector<double> largest_error;  // set only when evaluated
};

// Threads the study uses by default: one per core the machine reports.
int order_study_threads();

// Builds `row_count` rows (1 to 16). On the uniform `grid` (not null), row r
// has m = 6 * 2^r intervals over [x0, x0 + (N-1)h]: N' = m + 1 nodes from x0
// with step ((N-1)h)/m, each checked as typed input is (but for the node
// limit). On a node set (`grid` null), row k halves every interval of
// `knots` k times. Each row's splines are built as the run's are, with the
// cubic's ends of `kind`, and sampled by up to `workers` threads; the rows
// do not depend on their number. `progress` is told of the intervals
// sampled, from one thread at a time. Where a thread cannot be started for
// want of memory its share is sampled on the calling thread, after
// `after_out_of_memory` (when given) has been called, from that thread.
// Only the splines `chosen` keeps (spline_list.h) are built and measured.
std::vector<OrderRow> study_orders(const Function& fn, const Grid* grid, const Knots& knots,
                                   EndKind kind, int row_count,
                                   int workers = order_study_threads(),
                                   const Progress& progress = {},
                                   void (*after_out_of_memory)() = nullptr,
                                   unsigned chosen = EVERY_SPLINE);

// The observed order log2(E_previous / E), or false where it is undefined:
// either error zero, or a row that was not evaluated.
bool observed_order(const OrderRow& previous, const OrderRow& row, std::size_t spline, double& p);
