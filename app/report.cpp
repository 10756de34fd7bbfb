#include "report.h"

#include <algorithm>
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
    static const char* const ORDER_NAMES[] = {"f(x)", "f'(x)", "f''(x)", "f'''(x)"};
    print_message(Message::ORDERS_UNDEFINED_ROW,
                  {plain(ORDER_NAMES[row.where.order]), plain(exact_text(row.where.x))});
}

// Piece i of `s` as a row: "(", then each coefficient as "% 6.2f" and a
// blank, then ")\n".
void coeff_row(ReportText& out, const splines::PiecewisePolynomial& s, std::size_t i) {
    out.text("(");
    for (int k = 0; k <= s.degree(); ++k) {
        out.fixed_field(s.coefficient(i, k)).text(" ");
    }
    out.text(")\n");
}

// Sample point k as its value block and, with a function, its error block.
void sample_rows(ReportText& out, SampleReader& reader, const SplineList& splines,
                 bool has_function, std::size_t k) {
    const SamplePoint p = reader.point(k);
    char x[REPORT_NUMBER_MOST];  // made once for the block's lines
    const std::size_t x_size = static_cast<std::size_t>(write_general(x, p.x) - x);
    if (has_function) {
        out.text("F(").text(x, x_size).text(")=").general(p.F).text("\n");
    }
    for (std::size_t s = 0; s < splines.size(); ++s) {
        out.name(splines[s].label).text("(").text(x, x_size).text(")=").general(p.S[s]).text("\n");
    }
    if (!has_function) {
        out.text("\n");
        return;
    }
    out.message(Message::ERROR_HEADER);
    for (std::size_t s = 0; s < splines.size(); ++s) {
        out.name(splines[s].label).text("=").general(sample_error(p, s)).text("\n");
    }
    out.text("\n");
}

// Each spline's matrix under its header, in the list's order, then an
// empty line; counted as the first rows of `total`.
void print_matrices(ReportText& out, const Knots& knots, const SplineList& splines,
                    const Progress& progress, int workers, std::size_t total) {
    const std::size_t pieces = knots.pieces();
    for (std::size_t s = 0; s < splines.size(); ++s) {
        out.message(splines[s].header);
        const splines::PiecewisePolynomial& spline = splines[s].spline;
        out.rows(pieces, workers, true,
                 [&] { return [&spline](ReportText& text, std::size_t i) { coeff_row(text, spline, i); }; },
                 progress, s * pieces, total);
    }
    out.text("\n");
}

// The mean block, after the points of a run with a function.
void print_means(ReportText& out, const SplineList& splines, const Samples& sweep) {
    out.message(Message::MEAN_ERROR_HEADER);
    if (!sweep.has_means) {
        out.message(Message::NO_SAMPLE_POINTS);
        return;
    }
    for (std::size_t s = 0; s < splines.size(); ++s) {
        out.name(splines[s].label).text("e=").general(sweep.means[s]).text("\n");
    }
}

// The names of the table's columns: x, F, each spline, |F - S| of each,
// with a prime per order of the derivative.
std::vector<std::string> table_columns(const SplineList& splines, const Samples& sweep) {
    const std::string primes(static_cast<std::size_t>(sweep.derivative), '\'');
    std::vector<std::string> columns{"x"};
    if (sweep.has_function) {
        columns.push_back("F" + primes);
    }
    for (const NamedSpline& spline : splines) {
        columns.push_back(spline.label + primes);
    }
    for (std::size_t s = 0; s < splines.size() && sweep.has_function; ++s) {
        columns.push_back("|F" + primes + "-" + splines[s].label + primes + "|");
    }
    return columns;
}

// The width of each column: TABLE_FIELD, or its name's where that is longer.
std::vector<std::size_t> table_widths(const std::vector<std::string>& columns) {
    std::vector<std::size_t> widths;
    for (const std::string& column : columns) {
        widths.push_back(std::max(TABLE_FIELD, column.size()));
    }
    return widths;
}

// Two blanks, then `text` right-aligned in `width` characters.
void table_field(ReportText& out, const char* text, std::size_t size, std::size_t width) {
    out.text("  ");
    for (std::size_t shown = size; shown < width; ++shown) {
        out.text(" ");
    }
    out.text(text, size);
}

// Sample point k as a row of the table, its fields `widths` wide.
void table_row(ReportText& out, SampleReader& reader, std::size_t splines, bool has_function,
               const std::vector<std::size_t>& widths, std::size_t k) {
    const SamplePoint p = reader.point(k);
    std::size_t column = 0;
    const auto number = [&](double x) {
        char text[REPORT_NUMBER_MOST];
        const std::size_t size = static_cast<std::size_t>(write_general(text, x) - text);
        table_field(out, text, size, widths[column++]);
    };
    number(p.x);
    if (has_function) {
        number(p.F);
    }
    for (std::size_t s = 0; s < splines; ++s) {
        number(p.S[s]);
    }
    for (std::size_t s = 0; s < splines && has_function; ++s) {
        number(sample_error(p, s));
    }
    if (p.extrapolated) {
        out.message(Message::EXTRAPOLATED_MARK);
    }
    out.text("\n");
}

}  // namespace

void print_coeff_table(const splines::PiecewisePolynomial& s) {
    ReportText out;
    for (std::size_t i = 0; i < s.pieces(); ++i) {
        coeff_row(out, s, i);
    }
}

void print_run(const Knots& knots, const SplineList& splines, const Samples& sweep,
               const Progress& progress, int workers) {
    ReportText out;
    const std::size_t pieces = knots.pieces();
    const std::size_t points = sweep.places.size();
    const std::size_t count = splines.size();
    const std::size_t total = count * pieces + points;
    print_matrices(out, knots, splines, progress, workers, total);

    // Threads side by side need the error header as bytes of their own.
    const bool side_by_side = !sweep.has_function || output_bytes(Message::ERROR_HEADER) != nullptr;
    out.rows(points, workers, side_by_side,
             [&] {
                 return [reader = SampleReader(knots, splines, sweep), &splines,
                         &sweep](ReportText& text, std::size_t k) mutable {
                     sample_rows(text, reader, splines, sweep.has_function, k);
                 };
             },
             progress, count * pieces, total);
    progress.advance(total, total);
    if (sweep.has_function) {
        print_means(out, splines, sweep);
    }
}

void print_run_table(const Knots& knots, const SplineList& splines, const Samples& sweep,
                     const Progress& progress, int workers) {
    ReportText out;
    const std::size_t pieces = knots.pieces();
    const std::size_t points = sweep.places.size();
    const std::size_t count = splines.size();
    const std::size_t total = count * pieces + points;
    print_matrices(out, knots, splines, progress, workers, total);
    const std::vector<std::string> columns = table_columns(splines, sweep);
    const std::vector<std::size_t> widths = table_widths(columns);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        table_field(out, columns[c].data(), columns[c].size(), widths[c]);
    }
    out.text("\n");
    // Threads side by side need the mark as bytes of their own.
    const bool side_by_side = output_bytes(Message::EXTRAPOLATED_MARK) != nullptr;
    out.rows(points, workers, side_by_side,
             [&] {
                 return [reader = SampleReader(knots, splines, sweep), count, &sweep,
                         &widths](ReportText& text, std::size_t k) mutable {
                     table_row(text, reader, count, sweep.has_function, widths, k);
                 };
             },
             progress, count * pieces, total);
    progress.advance(total, total);
    if (sweep.has_function) {
        out.text("\n");
        print_means(out, splines, sweep);
    }
}

void print_integrals(const RunIntegrals& integrals, const SplineList& splines) {
    print_message(Message::INTEGRAL_HEADER,
                  {plain(exact_text(integrals.a)), plain(exact_text(integrals.b))});
    ReportText out;
    const auto number = [](double x) {
        char text[REPORT_NUMBER_MOST];
        return std::string(text, write_general(text, x));
    };
    if (integrals.has_function) {
        const Integral& F = integrals.F;
        out.flush();
        switch (F.fault) {
        case QuadratureFault::none:
            print_message(Message::INTEGRAL_F, {plain(number(F.value)), plain(number(F.error))});
            break;
        case QuadratureFault::not_converged:
            print_message(Message::INTEGRAL_F_NOT_CONVERGED,
                          {plain(number(F.value)), plain(number(F.tolerance)),
                           plain(number(F.error)), plain(exact_text(F.where))});
            break;
        case QuadratureFault::not_finite:
            print_message(Message::INTEGRAL_F_NOT_FINITE, {plain(exact_text(F.where))});
            break;
        case QuadratureFault::out_of_range:
            print_message(Message::INTEGRAL_F_OUT_OF_RANGE, {});
            break;
        }
    }
    for (std::size_t s = 0; s < splines.size(); ++s) {
        out.name(splines[s].label).text("=").general(integrals.S[s]).text("\n");
    }
    if (!integrals.has_F()) {
        return;
    }
    out.message(Message::INTEGRAL_DIFFERENCE_HEADER);
    for (std::size_t s = 0; s < splines.size(); ++s) {
        out.name(splines[s].label).text("=").general(integrals.F.value - integrals.S[s]).text("\n");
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
