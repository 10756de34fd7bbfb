#include "report.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "console.h"

std::string exact_text(double x) {
    if (x == 0) {
        return std::signbit(x) ? "-0" : "0";  // whatever the C library makes of it
    }
    char text[32];
    for (int digits = 6; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, x);
        if (std::strtod(text, nullptr) == x) {
            break;
        }
    }
    return text;
}

namespace {

// The header of each spline's matrix.
const Message MATRIX_HEADERS[SPLINE_COUNT] = {Message::CUBIC_HEADER, Message::HERMITE_HEADER,
                                              Message::PARABOLIC_HEADER};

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

// The text of a row that was not evaluated.
void print_row_status(const OrderRow& row) {
    switch (row.status) {
    case RowStatus::evaluated:
        return;
    case RowStatus::grid_refused:
        print_text(Message::ORDERS_REFUSED_ROW);
        return;
    case RowStatus::too_large:
        print_text(Message::ORDERS_TOO_LARGE_ROW);
        return;
    case RowStatus::not_periodic:
        print_text(Message::ORDERS_NOT_PERIODIC_ROW);
        return;
    case RowStatus::out_of_range:
        print_text(Message::ORDERS_OUT_OF_RANGE_ROW);
        return;
    case RowStatus::undefined:
        break;
    }
    static const char* const ORDER_NAMES[] = {"f(x)", "f'(x)", "f''(x)"};
    print_message(Message::ORDERS_UNDEFINED_ROW,
                  {plain(ORDER_NAMES[row.where.order]), plain(exact_text(row.where.x))});
}

}  // namespace

// The entries go out through printf, the brackets and blanks through the
// output stream; the stream is synchronised with stdio, so both reach stdout
// in the order written.
void print_coeff_table(const Piecewise& s) {
    const std::size_t pieces = s.pieces();
    for (std::size_t i = 0; i < pieces; ++i) {
        const double* a = s.piece(i);
        std::cout << "(";
        for (int k = 0; k <= s.degree; ++k) {
            std::printf("% 6.2f", a[k]);
            std::cout << " ";
        }
        std::cout << ")\n";
    }
}

void print_run(const Knots& knots, const SplineSet& splines, const Samples& sweep,
               const Progress& progress) {
    const std::size_t pieces = knots.pieces();
    SampleReader reader(knots, splines, sweep);
    const std::size_t total = SPLINE_COUNT * pieces + reader.size();
    for (int s = 0; s < SPLINE_COUNT; ++s) {
        progress.advance(static_cast<std::size_t>(s) * pieces, total);
        print_text(MATRIX_HEADERS[s]);
        print_coeff_table(splines.s[s]);
    }
    std::cout << "\n";

    std::size_t done = SPLINE_COUNT * pieces;
    for (std::size_t k = 0; k < reader.size(); ++k) {
        if (done++ % PROGRESS_STRIDE == 0) {
            progress.advance(done, total);
        }
        const SamplePoint p = reader.point(k);
        const double x = p.x;
        if (!sweep.has_function) {
            std::cout << "S3(" << x << ")=" << p.S[CUBIC] << "\n"
                      << "S3H(" << x << ")=" << p.S[HERMITE] << "\n"
                      << "S2(" << x << ")=" << p.S[PARABOLIC] << "\n\n";
            continue;
        }
        std::cout << "F(" << x << ")=" << p.F << "\n"
                  << "S3(" << x << ")=" << p.S[CUBIC] << "\n"
                  << "S3H(" << x << ")=" << p.S[HERMITE] << "\n"
                  << "S2(" << x << ")=" << p.S[PARABOLIC] << "\n";
        print_text(Message::ERROR_HEADER);
        std::cout << "S3=" << sample_error(p, CUBIC) << "\n"
                  << "S3H=" << sample_error(p, HERMITE) << "\n"
                  << "S2=" << sample_error(p, PARABOLIC) << "\n\n";
    }
    progress.advance(total, total);
    if (!sweep.has_function) {
        return;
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

void print_order_study(double a, double b, const std::vector<OrderRow>& rows) {
    print_message(Message::ORDERS_HEADER, {plain(span_text(a, b))});
    print_text(Message::ORDERS_COLUMNS);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const OrderRow& row = rows[r];
        std::printf("%9llu", static_cast<unsigned long long>(row.intervals));
        if (row.status != RowStatus::evaluated) {
            print_row_status(row);
            continue;
        }
        std::printf(" %12.6g", row.h);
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
