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

// Walks x = x0 + h/2, then x = h/2 + x while x <= N*h + x0; at every x that
// lies in an interval [x_i, x_i + h) writes F, S3, S3H and S2 and their
// absolute errors, adding the errors and 1 to `totals`. Then writes the mean
// block. Requires the three tables filled for `grid` and `totals` at zero.
void run_accuracy_sweep(const Grid& grid, const CoeffTable& cubic, const CoeffTable& hermite,
                        const CoeffTable& parabolic, ErrorTotals& totals);
