#include "accuracy.h"

#include <cmath>
#include <iostream>

#include "console.h"
#include "messages.h"

namespace {

// T0 + T1*t + T2*t^2 + T3*t^3, evaluated left to right as written below:
// the order of the terms fixes the rounding of the printed values.
double cubic_piece(const CoeffTable& T, int pos, double t) {
    return t * T[1][pos] + T[0][pos] + t * T[2][pos] * t + t * T[3][pos] * t * t;
}

double parabolic_piece(const CoeffTable& T, int pos, double t) {
    return t * T[1][pos] + T[0][pos] + t * T[2][pos] * t;
}

}  // namespace

int find_interval(const Grid& grid, double x) {
    for (int pos = 0; pos <= grid.N - 2; ++pos) {
        const double left = node_position(pos, grid.h, grid.x0);
        if (left <= x && x < left + grid.h) {
            return pos;
        }
    }
    return -1;
}

void run_accuracy_sweep(const Grid& grid, const CoeffTable& cubic, const CoeffTable& hermite,
                        const CoeffTable& parabolic, ErrorTotals& totals) {
    // A point meant to be a node may land just beside it: the interval it
    // falls into is decided afresh for every point.
    for (double x = first_sample_point(grid); x <= sweep_end(grid); x = next_sample_point(grid, x)) {
        const int pos = find_interval(grid, x);
        if (pos < 0) {
            continue;
        }
        const double t = x - node_position(pos, grid.h, grid.x0);
        const double F = f(x);
        const double S3 = cubic_piece(cubic, pos, t);
        const double S3H = cubic_piece(hermite, pos, t);
        const double S2 = parabolic_piece(parabolic, pos, t);
        totals.cubic_sum += std::fabs(F - S3);
        totals.hermite_sum += std::fabs(F - S3H);
        totals.parabolic_sum += std::fabs(F - S2);

        std::cout << "F(" << x << ")=" << F << "\n"
                  << "S3(" << x << ")=" << S3 << "\n"
                  << "S3H(" << x << ")=" << S3H << "\n"
                  << "S2(" << x << ")=" << S2 << "\n";
        print_text(ERROR_HEADER);
        std::cout << "S3=" << std::fabs(F - S3) << "\n"
                  << "S3H=" << std::fabs(F - S3H) << "\n"
                  << "S2=" << std::fabs(F - S2) << "\n\n";
        totals.count += 1;
    }

    print_text(MEAN_ERROR_HEADER);
    if (totals.count == 0) {
        print_text(NO_SAMPLE_POINTS);
        return;
    }
    const double cubic_mean = totals.cubic_sum / totals.count;
    const double hermite_mean = totals.hermite_sum / totals.count;
    const double parabolic_mean = totals.parabolic_sum / totals.count;
    std::cout << "S3e=" << cubic_mean << "\n"
              << "S3He=" << hermite_mean << "\n"
              << "S2e=" << parabolic_mean << "\n";
}
