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

// Writes piece i of `s` as a row at `out`, which has COEFF_ROW_MOST bytes
// of room, and returns the end: "(", then each coefficient as "% 6.2f" and
// a blank, then ")\n".
char* coeff_row(char* out, const splines::PiecewisePolynomial& s, std::size_t i) {
    *out++ = '(';
    for (int k = 0; k <= s.degree(); ++k) {
        out = write_fixed_field(out, s.coefficient(i, k));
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

// Writes the label of a spline at `out` and returns the end.
char* put_label(char* out, const char* label) {
    const std::size_t size = std::strlen(label);
    std::memcpy(out, label, size);
    return out + size;
}

// The blocks of the sample points, each written at once into the report's
// text: its value block and, with a function, its error block under the
// error header. The header's bytes are taken once and written among the
// rest; where the console must write the header itself, it does so
// between the two blocks.
class SampleBlocks {
public:
    SampleBlocks(const SplineList& splines, bool has_function)
        : splines_(splines),
          has_function_(has_function),
          error_header_(has_function ? output_bytes(Message::ERROR_HEADER) : nullptr),
          most_((2 + 3 * splines.size()) * REPORT_NUMBER_MOST + BLOCK_TEXT_MOST +
                (error_header_ != nullptr ? error_header_->size() : 0)) {}

    // Writes the block of point p to `out`.
    void write(ReportText& out, const SamplePoint& p) {
        char* at = out.room(most_);
        const std::size_t x_size = static_cast<std::size_t>(write_general(x_, p.x) - x_);
        if (has_function_) {
            at = put_short(put(at, "F("), x_, x_size);
            at = put(numbers_.write(put(at, ")="), p.F), "\n");
        }
        for (std::size_t s = 0; s < splines_.size(); ++s) {
            at = put_short(put(put_label(at, splines_[s].label), "("), x_, x_size);
            at = put(numbers_.write(put(at, ")="), p.S[s]), "\n");
        }
        if (!has_function_) {
            out.done(put(at, "\n"));
            return;
        }
        if (error_header_ != nullptr) {
            std::memcpy(at, error_header_->data(), error_header_->size());
            at += error_header_->size();
        } else {
            out.done(at);
            out.message(Message::ERROR_HEADER);
            at = out.room(most_);
        }
        for (std::size_t s = 0; s < splines_.size(); ++s) {
            at = put(put_label(at, splines_[s].label), "=");
            at = put(numbers_.write(at, sample_error(p, s)), "\n");
        }
        out.done(put(at, "\n"));
    }

private:
    // The labels (a few bytes each), brackets and line ends of one block.
    static constexpr std::size_t BLOCK_TEXT_MOST = 16 + 16 * MOST_SPLINES;

    const SplineList& splines_;
    bool has_function_;
    const std::string* error_header_;
    std::size_t most_;
    char x_[REPORT_NUMBER_MOST] = {};  // the point, made once for the block's lines
    GeneralNumbers numbers_;
};

}  // namespace

void print_coeff_table(const splines::PiecewisePolynomial& s) {
    ReportText out;
    for (std::size_t i = 0; i < s.pieces(); ++i) {
        out.done(coeff_row(out.room(COEFF_ROW_MOST), s, i));
    }
}

namespace {

// A number of the report as the stream writes it.
MessageArgument general(double x) {
    char text[REPORT_NUMBER_MOST];
    return plain(std::string(text, write_general(text, x)));
}

// The line after the smoothing spline's matrix: lambda, how it was chosen,
// V, tr A and the weighted residual root mean square.
void print_smoothing(const Smoothing& smoothing) {
    if (smoothing.chosen_by == LambdaChoice::gcv) {
        print_message(Message::SMOOTHING_BY_GCV, {general(smoothing.lambda), general(smoothing.gcv),
                                                  general(smoothing.dof), general(smoothing.rms)});
    } else if (smoothing.residuals.size() < GCV_LEAST_ROWS) {
        print_message(Message::SMOOTHING_GIVEN_TWO_ROWS, {general(smoothing.lambda)});
    } else {
        print_message(Message::SMOOTHING_GIVEN, {general(smoothing.lambda), general(smoothing.gcv),
                                                 general(smoothing.dof), general(smoothing.rms)});
    }
}

}  // namespace

void print_run(const Knots& knots, const SplineList& splines, const Samples& sweep,
               const Progress& progress, const Smoothing* smoothing) {
    ReportText out;
    const std::size_t pieces = knots.pieces();
    const std::size_t points = sweep.places.size();
    const std::size_t total = splines.size() * pieces + points;
    std::size_t done = 0;
    for (const NamedSpline& named : splines) {
        out.message(named.header);
        for (std::size_t i = 0; i < pieces; ++i, ++done) {
            if (done % PROGRESS_STRIDE == 0) {
                progress.advance(done, total);
            }
            out.done(coeff_row(out.room(COEFF_ROW_MOST), named.spline, i));
        }
    }
    if (smoothing != nullptr) {
        out.flush();
        print_smoothing(*smoothing);
    }
    out.text("\n");

    SampleReader reader(knots, splines, sweep);
    SampleBlocks blocks(splines, sweep.has_function);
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
    char* at = out.room(splines.size() * (REPORT_NUMBER_MOST + 24));
    for (std::size_t s = 0; s < splines.size(); ++s) {
        at = put(put_label(at, splines[s].label), "e=");
        at = put(numbers.write(at, sweep.means[s]), "\n");
    }
    out.done(at);
}

void print_order_study(double a, double b, const SplineList& list,
                       const std::vector<OrderRow>& rows) {
    print_message(Message::ORDERS_HEADER, {plain(span_text(a, b))});
    // The interval count and the step, then each spline's E and p.
    print_text(Message::ORDERS_COLUMNS);
    for (const NamedSpline& spline : list) {
        std::printf(" %10s %6s", ("E_" + std::string(spline.label)).c_str(),
                    ("p_" + std::string(spline.label)).c_str());
    }
    std::printf("\n");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const OrderRow& row = rows[r];
        std::printf("%9llu", static_cast<unsigned long long>(row.intervals));
        if (row.status != RowStatus::evaluated) {
            print_row_status(row);
            continue;
        }
        std::printf(" %12.6g", row.h);
        for (std::size_t spline = 0; spline < list.size(); ++spline) {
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
