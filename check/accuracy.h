// Accuracy check: samples the grid in half steps and compares the three
// splines with the function. It only computes; the report prints it.
#pragma once

#include <cstdint>

#include "spline.h"

// Sums of the absolute errors over the evaluated sample points, and their count.
struct ErrorTotals {
    double sum[SPLINE_COUNT];  // S3, S3H, S2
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

// Room for the evaluated sample points of any accepted grid: the sweep
// moves by more than h/4 each step, so no interval holds more than four.
constexpr int SAMPLE_CAPACITY = 4 * TABLE_CAPACITY;

// One evaluated sample point: the function, the splines and |F - S|.
struct SamplePoint {
    double x;
    PointValues v;
    double error[SPLINE_COUNT];
};

// Everything the sweep finds, in its order, and the means.
struct SweepResult {
    SamplePoint points[SAMPLE_CAPACITY];
    int count;
    ErrorTotals totals;
    bool has_means;  // false when no sample point was evaluated
    double means[SPLINE_COUNT];
};

// Walks the sample points of `grid`; every one that lies in an interval is
// evaluated and its errors added to the totals, in the walk's order; then
// each sum is divided by the count once. Requires the tables of `set` built
// for `grid` with N <= TABLE_CAPACITY, and a grid whose sweep ends (check_grid).
void run_accuracy_sweep(const Function& fn, const Grid& grid, const SplineSet& set,
                        SweepResult& result);

// True when every value, error and mean of `result` is finite.
bool sweep_finite(const SweepResult& result);
