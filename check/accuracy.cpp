#include "accuracy.h"

#include <cmath>
#include <iostream>

#include "console.h"
#include "messages.h"

int find_interval(const Grid& grid, double x) {
    for (int pos = 0; pos <= grid.N - 2; ++pos) {
        const double left = node_position(pos, grid.h, grid.x0);
        if (left <= x && x < left + grid.h) {
            return pos;
        }
    }
    return -1;
}

bool mean_errors(const ErrorTotals& totals, double (&means)[3]) {
    if (totals.count == 0) {
        return false;
    }
    means[0] = totals.cubic_sum / totals.count;
    means[1] = totals.hermite_sum / totals.count;
    means[2] = totals.parabolic_sum / totals.count;
    return true;
}

int collect_sample_points(const Grid& grid, double (&points)[SAMPLE_CAPACITY]) {
    int count = 0;
    for (double x = first_sample_point(grid); x <= sweep_end(grid) && count < SAMPLE_CAPACITY;
         x = next_sample_point(grid, x)) {
        if (find_interval(grid, x) >= 0) {
            points[count++] = x;
        }
    }
    return count;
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
        const auto [F, S3, S3H, S2] = evaluate_point(grid, cubic, hermite, parabolic, pos, x);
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
    double means[3];
    if (!mean_errors(totals, means)) {
        print_text(NO_SAMPLE_POINTS);
        return;
    }
    std::cout << "S3e=" << means[0] << "\n"
              << "S3He=" << means[1] << "\n"
              << "S2e=" << means[2] << "\n";
}
