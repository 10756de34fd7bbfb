#include "report.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "console.h"

namespace {

// The header and the count of coefficient rows of each spline's matrix.
struct MatrixStyle {
    Message header;
    int rows;
};
const MatrixStyle MATRICES[SPLINE_COUNT] = {
    {Message::CUBIC_HEADER, 4},
    {Message::HERMITE_HEADER, 4},
    {Message::PARABOLIC_HEADER, 3},
};

// "a, b" with as many significant digits as it takes, from 6 up to 17, for
// the two ends to read apart.
std::string span_text(double a, double b) {
    char left[40];
    char right[40];
    for (int digits = 6; digits <= 17; ++digits) {
        std::snprintf(left, sizeof left, "%.*g", digits, a);
        std::snprintf(right, sizeof right, "%.*g", digits, b);
        if (std::strcmp(left, right) != 0) {
            break;
        }
    }
    return std::string(left) + ", " + right;
}

// Width of an order's column. Past the rounding floor an order can reach
// a few thousand either way (errors span the doubles); it then keeps the
// width with fewer decimals: 4.00, -123.5, -2098.
constexpr int ORDER_WIDTH = 6;

void format_order(double p, char (&order)[ORDER_WIDTH + 1]) {
    for (int decimals = 2; decimals >= 0; --decimals) {
        char text[64];
        const int length = std::snprintf(text, sizeof text, "%.*f", decimals, p);
        if (length > 0 && length <= ORDER_WIDTH) {
            std::memcpy(order, text, static_cast<std::size_t>(length) + 1);
            return;
        }
    }
    std::memcpy(order, "-", 2);  // beyond any two finite doubles' ratio
}

}  // namespace

// The entries go out through printf, the brackets and blanks through the
// output stream; the stream is synchronised with stdio, so both reach stdout
// in the order written.
void print_coeff_table(const CoeffRows& table, int N, int K) {
    for (int i = 0; i <= N - 2; ++i) {
        std::cout << "(";
        for (int k = 0; k < K; ++k) {
            std::printf("% 6.2f", table[k][i]);
            std::cout << " ";
        }
        std::cout << ")\n";
    }
}

void print_run(const Grid& grid, const SplineSet& splines, const SweepResult& sweep) {
    for (int s = 0; s < SPLINE_COUNT; ++s) {
        print_text(MATRICES[s].header);
        print_coeff_table(splines.table[s], grid.N, MATRICES[s].rows);
    }
    std::cout << "\n";

    for (int i = 0; i < sweep.count; ++i) {
        const SamplePoint& p = sweep.points[i];
        const double x = p.x;
        std::cout << "F(" << x << ")=" << p.v.F << "\n"
                  << "S3(" << x << ")=" << p.v.S[CUBIC] << "\n"
                  << "S3H(" << x << ")=" << p.v.S[HERMITE] << "\n"
                  << "S2(" << x << ")=" << p.v.S[PARABOLIC] << "\n";
        print_text(Message::ERROR_HEADER);
        std::cout << "S3=" << p.error[CUBIC] << "\n"
                  << "S3H=" << p.error[HERMITE] << "\n"
                  << "S2=" << p.error[PARABOLIC] << "\n\n";
    }

    print_text(Message::MEAN_ERROR_HEADER);
    if (!sweep.has_means) {
        print_text(Message::NO_SAMPLE_POINTS);
        return;
    }
    std::cout << "S3e=" << sweep.means[CUBIC] << "\n"
              << "S3He=" << sweep.means[HERMITE] << "\n"
              << "S2e=" << sweep.means[PARABOLIC] << "\n";
}

void print_order_study(const Grid& grid, const OrderRow* rows, int row_count) {
    print_message(Message::ORDERS_HEADER,
                  {plain(span_text(grid.x0, node_position(grid.N - 1, grid.h, grid.x0)))});
    print_text(Message::ORDERS_COLUMNS);
    for (int r = 0; r < row_count; ++r) {
        const OrderRow& row = rows[r];
        std::printf("%9d", row.intervals);
        if (row.fault != GridFault::none) {
            print_text(Message::ORDERS_REFUSED_ROW);
            continue;
        }
        std::printf(" %12.6g", row.grid.h);
        for (int spline = 0; spline < SPLINE_COUNT; ++spline) {
            char order[ORDER_WIDTH + 1] = "-";
            double p = 0.0;
            if (r > 0 && observed_order(rows[r - 1], row, spline, p)) {
                format_order(p, order);
            }
            std::printf(" %10.3e %6s", row.largest_error[spline], order);
        }
        std::printf("\n");
    }
}
