#include "accuracy.h"

#include <cmath>

int find_interval(const Grid& grid, double x) {
    for (int pos = 0; pos <= grid.N - 2; ++pos) {
        const double left = node_position(pos, grid.h, grid.x0);
        if (left <= x && x < left + grid.h) {
            return pos;
        }
    }
    return -1;
}

void run_accuracy_sweep(const Function& fn, const Grid& grid, const SplineSet& set,
                        SweepResult& result) {
    result.count = 0;
    result.totals = ErrorTotals{{0.0, 0.0, 0.0}, 0};
    // A point meant to be a node may land just beside it: the interval it
    // falls into is decided afresh for every point.
    for (double x = first_sample_point(grid); x <= sweep_end(grid) && result.count < SAMPLE_CAPACITY;
         x = next_sample_point(grid, x)) {
        const int pos = find_interval(grid, x);
        if (pos < 0) {
            continue;
        }
        SamplePoint& point = result.points[result.count++];
        point.x = x;
        point.v = evaluate_point(fn, grid, set, pos, x);
        for (int s = 0; s < SPLINE_COUNT; ++s) {
            point.error[s] = std::fabs(point.v.F - point.v.S[s]);
            result.totals.sum[s] += point.error[s];
        }
        result.totals.count += 1;
    }

    result.has_means = result.totals.count != 0;
    for (int s = 0; s < SPLINE_COUNT && result.has_means; ++s) {
        result.means[s] = result.totals.sum[s] / result.totals.count;
    }
}

bool sweep_finite(const SweepResult& result) {
    for (int i = 0; i < result.count; ++i) {
        const SamplePoint& point = result.points[i];
        if (!std::isfinite(point.v.F)) {
            return false;
        }
        for (int s = 0; s < SPLINE_COUNT; ++s) {
            if (!std::isfinite(point.v.S[s]) || !std::isfinite(point.error[s])) {
                return false;
            }
        }
    }
    for (int s = 0; s < SPLINE_COUNT && result.has_means; ++s) {
        if (!std::isfinite(result.means[s]) || !std::isfinite(result.totals.sum[s])) {
            return false;
        }
    }
    return true;
}
