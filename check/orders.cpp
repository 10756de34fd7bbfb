#include "orders.h"

#include <cmath>

namespace {

// Largest |F - S| of each spline over every interval of `grid`, each
// sampled at ORDER_STUDY_SAMPLES + 1 points. The sums only tell whether an
// error was not finite, which the largest (fmax passes NaN by) cannot.
void largest_errors(const Function& fn, const Grid& grid, const SplineSet& set, OrderRow& row) {
    double E[SPLINE_COUNT] = {0.0, 0.0, 0.0};
    double sum[SPLINE_COUNT] = {0.0, 0.0, 0.0};
    for (int pos = 0; pos <= grid.N - 2; ++pos) {
        for (int j = 0; j <= ORDER_STUDY_SAMPLES; ++j) {
            const double x = dense_point(grid, pos, j, ORDER_STUDY_SAMPLES);
            const PointValues v = evaluate_point(fn, grid, set, pos, x);
            for (int s = 0; s < SPLINE_COUNT; ++s) {
                const double e = std::fabs(v.F - v.S[s]);
                E[s] = std::fmax(E[s], e);
                sum[s] += e;
            }
        }
    }
    row.finite = true;
    for (int s = 0; s < SPLINE_COUNT; ++s) {
        row.largest_error[s] = E[s];
        row.finite = row.finite && std::isfinite(sum[s]);
    }
}

}  // namespace

void study_orders(const Function& fn, const Grid& grid, int row_count, OrderRow* rows) {
    const double span = static_cast<double>(grid.N - 1) * grid.h;
    GrownSplines storage;
    for (int r = 0; r < row_count; ++r) {
        const int m = order_study_intervals(r);
        OrderRow& row = rows[r];
        row.intervals = m;
        row.grid = Grid{m + 1, grid.x0, span / m};
        row.fault = check_grid(row.grid, NO_NODE_LIMIT);
        row.finite = true;
        if (row.fault != GridFault::none) {
            continue;
        }
        SplineSet set = storage.view(row.grid.N);
        build_all_splines(fn, row.grid, set);
        largest_errors(fn, row.grid, set, row);
        row.finite = row.finite && tables_finite(row.grid, set);
    }
}

// log2(a) - log2(b) is log2(a/b), without the quotient's overflow when the
// two errors lie far apart.
bool observed_order(const OrderRow& previous, const OrderRow& row, int spline, double& p) {
    if (previous.fault != GridFault::none || row.fault != GridFault::none) {
        return false;
    }
    const double before = previous.largest_error[spline];
    const double now = row.largest_error[spline];
    if (!(before > 0) || !(now > 0)) {
        return false;
    }
    p = std::log2(before) - std::log2(now);
    return true;
}
