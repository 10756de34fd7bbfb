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

// The most bytes of a row of the matrices: "(", at most four fields each
// with its blank, ")\n".
constexpr std::size_t COEFF_ROW_MOST = 1 + 4 * (REPORT_NUMBER_MOST + 1) + 2;

// Writes the piece with coefficients a[0..degree] as a row at `out`, which
// has COEFF_ROW_MOST bytes of room, and returns the end: "(", then each
// coefficient as "% 6.2f" and a blank, then ")\n".
char* coeff_row(char* out, const double* a, int degree) {
    *out++ = '(';
    for (int k = 0; k <= degree; ++k) {
        out = write_fixed_field(out, a[k]);
        *out++ = ' ';
    }
    *out++ = ')';
    *out++ = '\n';
    return out;
}

// Writes `literal` at `out` and returns the end.
template <std::size_t N>
char* put(char* out, const char (&literal)[N]) {
    std::memcpy(out, literal, N - 1);
    return out + N - 1;
}

// The blocks of the sample points, each written at once into the report's
// text: its value block and, with a function, its error block under the
// error header. The header's bytes are taken once and written among the
// rest; where the console must write the header itself, it does so
// between the two blocks.
class SampleBlocks {
public:
    explicit SampleBlocks(bool has_function)
        : has_function_(has_function),
          error_header_(has_function ? output_bytes(Message::ERROR_HEADER) : nullptr),
          most_(BLOCK_NUMBERS * REPORT_NUMBER_MOST + BLOCK_TEXT_MOST +
                (error_header_ != nullptr ? error_header_->size() : 0)) {}

    // Writes the block of point p to `out`.
    void write(ReportText& out, const SamplePoint& p) {
        char* at = out.room(most_);
        const std::size_t x_size = static_cast<std::size_t>(write_general(x_, p.x) - x_);
        if (!has_function_) {
            at = put_short(put(at, "S3("), x_, x_size);
            at = numbers_.write(put(at, ")="), p.S[CUBIC]);
            at = put_short(put(at, "\nS3H("), x_, x_size);
            at = numbers_.write(put(at, ")="), p.S[HERMITE]);
            at = put_short(put(at, "\nS2("), x_, x_size);
            at = numbers_.write(put(at, ")="), p.S[PARABOLIC]);
            out.done(put(at, "\n\n"));
            return;
        }
        at = put_short(put(at, "F("), x_, x_size);
        at = numbers_.write(put(at, ")="), p.F);
        at = put_short(put(at, "\nS3("), x_, x_size);
        at = numbers_.write(put(at, ")="), p.S[CUBIC]);
        at = put_short(put(at, "\nS3H("), x_, x_size);
        at = numbers_.write(put(at, ")="), p.S[HERMITE]);
        at = put_short(put(at, "\nS2("), x_, x_size);
        at = numbers_.write(put(at, ")="), p.S[PARABOLIC]);
        at = put(at, "\n");
        if (error_header_ != nullptr) {
            std::memcpy(at, error_header_->data(), error_header_->size());
            at += error_header_->size();
        } else {
            out.done(at);
            out.message(Message::ERROR_HEADER);
            at = out.room(most_);
        }
        at = numbers_.write(put(at, "S3="), sample_error(p, CUBIC));
        at = numbers_.write(put(at, "\nS3H="), sample_error(p, HERMITE));
        at = numbers_.write(put(at, "\nS2="), sample_error(p, PARABOLIC));
        out.done(put(at, "\n\n"));
    }

private:
    static constexpr std::size_t BLOCK_NUMBERS = 11;    // the point four times, the seven values
    static constexpr std::size_t BLOCK_TEXT_MOST = 64;  // the labels, brackets and line ends

    bool has_function_;
    const std::string* error_header_;
    std::size_t most_;
    char x_[REPORT_NUMBER_MOST] = {};  // the point, made once for the block's lines
    GeneralNumbers numbers_;
};

}  // namespace

void print_coeff_table(const Piecewise& s) {
    ReportText out;
    for (std::size_t i = 0; i < s.pieces(); ++i) {
        out.done(coeff_row(out.room(COEFF_ROW_MOST), s.piece(i), s.degree));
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
            out.done(coeff_row(out.room(COEFF_ROW_MOST), spline.piece(i), spline.degree));
        }
    }
    out.text("\n");

    SampleReader reader(knots, splines, sweep);
    SampleBlocks blocks(sweep.has_function);
    for (std::size_t k = 0; k < points; ++k, ++done) {
        if (done % PROGRESS_STRIDE == 0) {
            progress.advance(done, total);
        }
        blocks.write(out, reader.point(k));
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
    GeneralNumbers numbers;
    char* at = out.room(3 * REPORT_NUMBER_MOST + 16);
    at = numbers.write(put(at, "S3e="), sweep.means[CUBIC]);
    at = numbers.write(put(at, "\nS3He="), sweep.means[HERMITE]);
    at = numbers.write(put(at, "\nS2e="), sweep.means[PARABOLIC]);
    out.done(put(at, "\n"));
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
