#include "report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "console.h"
#include "report_text.h"

const char* order_name(int order) {
    static const char* const NAMES[] = {"f(x)", "f'(x)", "f''(x)", "f'''(x)"};
    return NAMES[order];
}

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
    print_message(Message::ORDERS_UNDEFINED_ROW,
                  {plain(order_name(row.where.order)), plain(exact_text(row.where.x))});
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

    // The blocks have no header line of their own.
    void header(ReportText&) const {}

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

// Each spline's matrix under its header, in the list's order, the line of
// `smoothing` where given (after S3s, the last), then an empty line; every
// piece counts one of `total` rows, from `done` on.
void print_matrices(ReportText& out, const Knots& knots, const SplineList& splines,
                    const Progress& progress, std::size_t& done, std::size_t total,
                    const Smoothing* smoothing) {
    const std::size_t pieces = knots.pieces();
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
}

// A line per spline: its label, `mark` and value(s), s the spline's index.
template <std::size_t N, class Value>
void spline_lines(ReportText& out, const SplineList& splines, const char (&mark)[N], Value value) {
    GeneralNumbers numbers;
    char* at = out.room(splines.size() * (REPORT_NUMBER_MOST + 24));
    for (std::size_t s = 0; s < splines.size(); ++s) {
        at = put(put_label(at, splines[s].label), mark);
        at = put(numbers.write(at, value(s)), "\n");
    }
    out.done(at);
}

// The mean block, after the points of a run with a function.
void print_means(ReportText& out, const SplineList& splines, const Samples& sweep) {
    out.message(Message::MEAN_ERROR_HEADER);
    if (!sweep.has_means) {
        out.message(Message::NO_SAMPLE_POINTS);
        return;
    }
    spline_lines(out, splines, "e=", [&](std::size_t s) { return sweep.means[s]; });
}

// Writes two blanks, then the `size` bytes of `text` right-aligned in
// `width` characters, at `out` and returns the end.
char* table_field(char* out, const char* text, std::size_t size, std::size_t width) {
    const std::size_t blanks = 2 + (size < width ? width - size : 0);
    std::memset(out, ' ', blanks);
    std::memcpy(out + blanks, text, size);
    return out + blanks + size;
}

// The rows of print_run_table: its columns' names, the width of each, and
// each point's row written at once into the report's text, the mark of a
// point beyond the nodes among it as the error header is among the blocks.
class TableRows {
public:
    TableRows(const SplineList& splines, const Samples& sweep)
        : splines_(splines),
          has_function_(sweep.has_function),
          mark_(output_bytes(Message::EXTRAPOLATED_MARK)) {
        const std::string primes(static_cast<std::size_t>(sweep.derivative), '\'');
        columns_.push_back("x");
        if (has_function_) {
            columns_.push_back("F" + primes);
        }
        for (const NamedSpline& spline : splines) {
            columns_.push_back(spline.label + primes);
        }
        for (std::size_t s = 0; s < splines.size() && has_function_; ++s) {
            columns_.push_back("|F" + primes + "-" + splines[s].label + primes + "|");
        }
        most_ = 1 + (mark_ != nullptr ? mark_->size() : 0);
        for (const std::string& column : columns_) {
            widths_.push_back(std::max(TABLE_FIELD, column.size()));
            most_ += 2 + std::max(widths_.back(), REPORT_NUMBER_MOST);
        }
    }

    // The header line.
    void header(ReportText& out) const {
        char* at = out.room(most_);
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            at = table_field(at, columns_[c].data(), columns_[c].size(), widths_[c]);
        }
        out.done(put(at, "\n"));
    }

    // The row of point p.
    void write(ReportText& out, const SamplePoint& p) {
        char* at = out.room(most_);
        std::size_t column = 0;
        const auto number = [&](double x) {
            char text[REPORT_NUMBER_MOST];
            const std::size_t size = static_cast<std::size_t>(numbers_.write(text, x) - text);
            at = table_field(at, text, size, widths_[column++]);
        };
        number(p.x);
        if (has_function_) {
            number(p.F);
        }
        for (std::size_t s = 0; s < splines_.size(); ++s) {
            number(p.S[s]);
        }
        for (std::size_t s = 0; s < splines_.size() && has_function_; ++s) {
            number(sample_error(p, s));
        }
        if (p.extrapolated && mark_ != nullptr) {
            std::memcpy(at, mark_->data(), mark_->size());
            at += mark_->size();
        } else if (p.extrapolated) {
            out.done(at);
            out.message(Message::EXTRAPOLATED_MARK);
            at = out.room(most_);
        }
        out.done(put(at, "\n"));
    }

private:
    const SplineList& splines_;
    bool has_function_;
    const std::string* mark_;
    std::vector<std::string> columns_;
    std::vector<std::size_t> widths_;
    std::size_t most_ = 0;
    GeneralNumbers numbers_;
};

// The matrices, then `rows`' header and one row (or block) per sample
// point, with the progress of both: every piece and every point counts one.
template <class Rows>
void print_matrices_and_points(ReportText& out, const Knots& knots, const SplineList& splines,
                               const Samples& sweep, const Progress& progress,
                               const Smoothing* smoothing, Rows& rows) {
    const std::size_t points = sweep.places.size();
    const std::size_t total = splines.size() * knots.pieces() + points;
    std::size_t done = 0;
    print_matrices(out, knots, splines, progress, done, total, smoothing);
    SampleReader reader(knots, splines, sweep);
    rows.header(out);
    for (std::size_t k = 0; k < points; ++k, ++done) {
        if (done % PROGRESS_STRIDE == 0) {
            progress.advance(done, total);
        }
        rows.write(out, reader.point(k));
    }
    progress.advance(total, total);
}

}  // namespace

void print_coeff_table(const splines::PiecewisePolynomial& s) {
    ReportText out;
    for (std::size_t i = 0; i < s.pieces(); ++i) {
        out.done(coeff_row(out.room(COEFF_ROW_MOST), s, i));
    }
}

void print_run(const Knots& knots, const SplineList& splines, const Samples& sweep,
               const Progress& progress, const Smoothing* smoothing) {
    ReportText out;
    SampleBlocks blocks(splines, sweep.has_function);
    print_matrices_and_points(out, knots, splines, sweep, progress, smoothing, blocks);
    if (sweep.has_function) {
        print_means(out, splines, sweep);
    }
}

void print_run_table(const Knots& knots, const SplineList& splines, const Samples& sweep,
                     const Progress& progress, const Smoothing* smoothing) {
    ReportText out;
    TableRows rows(splines, sweep);
    print_matrices_and_points(out, knots, splines, sweep, progress, smoothing, rows);
    if (sweep.has_function) {
        out.text("\n");
        print_means(out, splines, sweep);
    }
}

void print_integrals(const RunIntegrals& integrals, const SplineList& splines) {
    print_message(Message::INTEGRAL_HEADER,
                  {plain(exact_text(integrals.a)), plain(exact_text(integrals.b))});
    if (integrals.has_function) {
        const Integral& F = integrals.F;
        switch (F.fault) {
        case QuadratureFault::none:
            print_message(Message::INTEGRAL_F, {general(F.value), general(F.error)});
            break;
        case QuadratureFault::not_converged:
            print_message(Message::INTEGRAL_F_NOT_CONVERGED,
                          {general(F.value), general(F.tolerance),
                           general(F.error), plain(exact_text(F.where))});
            break;
        case QuadratureFault::not_finite:
            print_message(Message::INTEGRAL_F_NOT_FINITE, {plain(exact_text(F.where))});
            break;
        case QuadratureFault::out_of_range:
            print_message(Message::INTEGRAL_F_OUT_OF_RANGE, {});
            break;
        }
    }
    ReportText out;
    spline_lines(out, splines, "=", [&](std::size_t s) { return integrals.S[s]; });
    if (integrals.has_F()) {
        out.message(Message::INTEGRAL_DIFFERENCE_HEADER);
        spline_lines(out, splines, "=",
                     [&](std::size_t s) { return integrals.F.value - integrals.S[s]; });
    }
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
