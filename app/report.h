// The report of a run: everything the stages computed, printed in the
// program's order. Nothing here computes; a refusal can therefore come
// before the first line.
#pragma once

#include <string>
#include <vector>

#include <splines/piecewise.h>

#include "accuracy.h"
#include "integrals.h"
#include "knots.h"
#include "orders.h"
#include "progress.h"
#include "smoothing_spline.h"
#include "spline_list.h"

// Writes every piece of `s` to standard output, one line per piece: "(",
// then for k = 0..degree coefficient k as "% 6.2f" and a blank, then ")\n".
void print_coeff_table(const splines::PiecewisePolynomial& s);

// Each spline's matrix under its header, in the list's order (cubic,
// Hermite, parabolic, and the smoothing spline, followed by the line of
// `smoothing` where given), an empty line, then per sample point a value
// block and, with a function, an error block, and with a function the mean
// block. The splines and samples are those made on `knots`. `progress` is
// told of the lines written: every piece and every sample point counts one.
void print_run(const Knots& knots, const SplineList& splines, const Samples& samples,
               const Progress& progress = {}, const Smoothing* smoothing = nullptr);

// The same run with the sample points as one table: each spline's matrix
// under its header, an empty line, a header line naming the columns (x,
// F with a function, each spline, and with a function |F - S| of each;
// primes for the samples' derivative: F', S3'', |F'''-S3'''|), one row per
// point in the sweep's %g form, each field right-aligned after two blanks
// in TABLE_FIELD characters or its column's name's where that is longer (a
// longer number widens its field), a point beyond the nodes marked at the
// row's end; then an empty line and, with a function, the mean block as
// print_run writes it; the line of `smoothing` after S3s's matrix as there.
void print_run_table(const Knots& knots, const SplineList& splines, const Samples& samples,
                     const Progress& progress = {}, const Smoothing* smoothing = nullptr);

// The width of a field of print_run_table's rows: "-1.23457e-05".
constexpr std::size_t TABLE_FIELD = 12;

// The integral lines: a header naming the ends, then F (with its error
// estimate, or what kept the quadrature from its tolerance) and each
// spline's integral, and where F has a value, the differences F - S.
void print_integrals(const RunIntegrals& integrals, const SplineList& splines);

// The order study over [a, b] of the splines of `list`: a header naming the
// span, the column titles and one row per refined grid.
void print_order_study(double a, double b, const SplineList& list,
                       const std::vector<OrderRow>& rows);

// x with six significant digits, as the run prints numbers, or with as
// many more as it takes to read back as x itself: a point named in a
// message must be that point, not a neighbour.
std::string exact_text(double x);

// The name of f's derivative of `order` (0 to 3) as the messages write it:
// "f(x)", "f'(x)", "f''(x)", "f'''(x)".
const char* order_name(int order);
