// The report of a run: everything the stages computed, printed in the
// program's order. Nothing here computes; a refusal can therefore come
// before the first line.
#pragma once

#include <string>
#include <vector>

#include <splines/piecewise.h>

#include "accuracy.h"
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

// The order study over [a, b] of the splines of `list`: a header naming the
// span, the column titles and one row per refined grid.
void print_order_study(double a, double b, const SplineList& list,
                       const std::vector<OrderRow>& rows);

// x with six significant digits, as the run prints numbers, or with as
// many more as it takes to read back as x itself: a point named in a
// message must be that point, not a neighbour.
std::string exact_text(double x);
