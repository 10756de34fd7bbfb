#include "orders.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "console.h"
#include "messages.h"

namespace {

// Largest |F - S| of each spline over every interval of `grid`, each
// sampled at ORDER_STUDY_SAMPLES + 1 points.
void largest_errors(const Grid& grid, const CoeffTable& cubic, const CoeffTable& hermite,
                    const CoeffTable& parabolic, double (&E)[3]) {
    E[0] = E[1] = E[2] = 0.0;
    for (int pos = 0; pos <= grid.N - 2; ++pos) {
        for (int j = 0; j <= ORDER_STUDY_SAMPLES; ++j) {
            const double x = dense_point(grid, pos, j, ORDER_STUDY_SAMPLES);
            const PointValues v = evaluate_point(grid, cubic, hermite, parabolic, pos, x);
            E[0] = std::fmax(E[0], std::fabs(v.F - v.S3));
            E[1] = std::fmax(E[1], std::fabs(v.F - v.S3H));
            E[2] = std::fmax(E[2], std::fabs(v.F - v.S2));
        }
    }
}

// Writes "a, b" with as many significant digits as it takes, from 6 up to
// 17, for the two ends to read apart.
void write_span(double a, double b) {
    char left[40];
    char right[40];
    for (int digits = 6; digits <= 17; ++digits) {
        std::snprintf(left, sizeof left, "%.*g", digits, a);
        std::snprintf(right, sizeof right, "%.*g", digits, b);
        if (std::strcmp(left, right) != 0) {
            break;
        }
    }
    std::printf("%s, %s", left, right);
}

}  // namespace

void study_orders(const Grid& grid, OrderRow (&rows)[ORDER_STUDY_ROWS]) {
    const double span = static_cast<double>(grid.N - 1) * grid.h;
    double c[TABLE_CAPACITY];
    CoeffTable cubic;
    CoeffTable hermite;
    CoeffTable parabolic;
    for (int r = 0; r < ORDER_STUDY_ROWS; ++r) {
        const int m = ORDER_STUDY_INTERVALS[r];
        OrderRow& row = rows[r];
        row.intervals = m;
        row.grid = Grid{m + 1, grid.x0, span / m};
        row.fault = check_grid(row.grid);
        if (row.fault != GridFault::none) {
            continue;
        }
        build_all_splines(row.grid, c, cubic, hermite, parabolic);
        largest_errors(row.grid, cubic, hermite, parabolic, row.largest_error);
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

void run_order_study(const Grid& grid) {
    OrderRow rows[ORDER_STUDY_ROWS];
    study_orders(grid, rows);

    print_text(ORDERS_HEADER);
    write_span(grid.x0, node_position(grid.N - 1, grid.h, grid.x0));
    print_text(ORDERS_HEADER_END);
    print_text(ORDERS_COLUMNS);
    for (int r = 0; r < ORDER_STUDY_ROWS; ++r) {
        const OrderRow& row = rows[r];
        std::printf("%9d", row.intervals);
        if (row.fault != GridFault::none) {
            print_text(ORDERS_REFUSED_ROW);
            continue;
        }
        std::printf(" %12.6g", row.grid.h);
        for (int spline = 0; spline < 3; ++spline) {
            char order[32] = "-";
            double p = 0.0;
            if (r > 0 && observed_order(rows[r - 1], row, spline, p)) {
                std::snprintf(order, sizeof order, "%.2f", p);
            }
            std::printf(" %10.3e %6s", row.largest_error[spline], order);
        }
        std::printf("\n");
    }
}
