#include "report.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "console.h"
#include "report_text.h"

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

// Piece i of `s` as a row: "(", then each coefficient as "% 6.2f" and a
// blank, then ")\n".
void coeff_row(ReportText& out, const Piecewise& s, std::size_t i) {
    const double* a = s.piece(i);
    out.text("(");
    for (int k = 0; k <= s.degree; ++k) {
        out.fixed_field(a[k]).text(" ");
    }
    out.text(")\n");
}

// Sample point k as its value block and, with a function, its error block.
void sample_rows(ReportText& out, SampleReader& reader, bool has_function, std::size_t k) {
    const SamplePoint p = reader.point(k);
    char x[REPORT_NUMBER_MOST];  // made once for the block's lines
    const std::size_t x_size = static_cast<std::size_t>(write_general(x, p.x) - x);
    if (!has_function) {
        out.text("S3(").text(x, x_size).text(")=").general(p.S[CUBIC]).text("\n");
        out.text("S3H(").text(x, x_size).text(")=").general(p.S[HERMITE]).text("\n");
        out.text("S2(").text(x, x_size).text(")=").general(p.S[PARABOLIC]).text("\n\n");
        return;
    }
    out.text("F(").text(x, x_size).text(")=").general(p.F).text("\n");
    out.text("S3(").text(x, x_size).text(")=").general(p.S[CUBIC]).text("\n");
    out.text("S3H(").text(x, x_size).text(")=").general(p.S[HERMITE]).text("\n");
    out.text("S2(").text(x, x_size).text(")=").general(p.S[PARABOLIC]).text("\n");
    out.message(Message::ERROR_HEADER);
    out.text("S3=").general(sample_error(p, CUBIC)).text("\n");
    out.text("S3H=").general(sample_error(p, HERMITE)).text("\n");
    out.text("S2=").general(sample_error(p, PARABOLIC)).text("\n\n");
}

}  // namespace

void print_coeff_table(const Piecewise& s) {
    ReportText out;
    for (std::size_t i = 0; i < s.pieces(); ++i) {
        coeff_row(out, s, i);
    }
}

void print_run(const Knots& knots, const SplineSet& splines, const Samples& sweep,
               const Progress& progress) {
    ReportText out;
    const std::size_t pieces = knots.pieces();
    const std::size_t points = sweep.places.size();
    const std::size_t total = SPLINE_COUNT * pieces + points;
    std::size_t done = 0;
    for (int s = 0; s < SPLINE_COUNT; ++s) {
        out.message(MATRIX_HEADERS[s]);
        const Piecewise& spline = splines.s[s];
        for (std::size_t i = 0; i < pieces; ++i, ++done) {
            if (done % PROGRESS_STRIDE == 0) {
                progress.advance(done, total);
            }
            coeff_row(out, spline, i);
        }
    }
    out.text("\n");

    SampleReader reader(knots, splines, sweep);
    for (std::size_t k = 0; k < points; ++k, ++done) {
        if (done % PROGRESS_STRIDE == 0) {
            progress.advance(done, total);
        }
        sample_rows(out, reader, sweep.has_function, k);
    }
    progress.advance(total, total);
    if (!sweep.has_function) {
        return;
    }

    out.message(Message::MEAN_ERROR_HEADER);
    if (!sweep.has_means) {
        out.message(Message::NO_SAMPLE_POINTS);
        return;
    }
    out.text("S3e=").general(sweep.means[CUBIC]).text("\n");
    out.text("S3He=").general(sweep.means[HERMITE]).text("\n");
    out.text("S2e=").general(sweep.means[PARABOLIC]).text("\n");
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
