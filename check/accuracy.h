// Accuracy check: samples the grid in half steps and compares the three
// splines with the test function.
#pragma once

#include <cstdint>

#include "spline.h"

// Sums of the absolute errors over the evaluated sample points, and their count.
struct ErrorTotals {
    double cubic_sum;
    double hermite_sum;
    double parabolic_sum;
    std::int32_t count;
};

// The sample points: x0 + h/2 first, then each one h/2 + the one before,
// while x <= N*h + x0 (one step beyond the last node). The point is
// accumulated, never recomputed from a counter.
inline double first_sample_point(const Grid& grid) { return grid.x0 + grid.h * 0.5; }
inline double next_sample_point(const Grid& grid, double x) { return grid.h * 0.5 + x; }
inline double sweep_end(const Grid& grid) {
    return static_cast<double>(grid.N) * grid.h + grid.x0;
}

// Index of the first interval pos with x_pos <= x < x_pos + h, or -1 if x
// lies in none.
int find_interval(const Grid& grid, double x);

// Walks the sample points; at every one that lies in an interval writes F,
// S3, S3H and S2 and their absolute errors, adding the errors and 1 to
// `totals`. Then writes the mean block. Requires the three tables filled for
// `grid`, `totals` at zero, and a grid whose sweep ends (check_grid).
void run_accuracy_sweep(const Grid& grid, const CoeffTable& cubic, const CoeffTable& hermite,
                        const CoeffTable& parabolic, ErrorTotals& totals);

// The three mean errors S3e, S3He and S2e of `totals`, each sum divided by
// the count once; false, leaving `means` alone, when the count is 0.
bool mean_errors(const ErrorTotals& totals, double (&means)[3]);

// Room for the evaluated sample points of any accepted grid: the sweep
// moves by more than h/4 each step, so no interval holds more than four.
constexpr int SAMPLE_CAPACITY = 4 * TABLE_CAPACITY;

// The sample points that run_accuracy_sweep evaluates, in its order, into
// points[0..count-1]; returns count. Requires a grid that check_grid accepts.
int collect_sample_points(const Grid& grid, double (&points)[SAMPLE_CAPACITY]);
