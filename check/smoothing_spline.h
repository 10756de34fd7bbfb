// The smoothing spline S3s of a table, as --smooth asks for it: its lambda
// chosen by generalized cross-validation or given, and what judges the
// fit. The library computes it; this stage asks for it and keeps what the
// report, the data files and the picture show.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <splines/piecewise.h>

#include "knots.h"

// How the smoothing spline's lambda was chosen.
enum class LambdaChoice {
    gcv,    // the least V(lambda) of generalized cross-validation
    given,  // as the command line gave it
};

// What the writers tell of S3s besides its pieces.
struct Smoothing {
    LambdaChoice chosen_by = LambdaChoice::gcv;
    double lambda = 0.0;
    double gcv = 0.0;  // V(lambda); NaN for 2 rows, where it is 0/0 at every lambda
    double dof = 0.0;  // tr A(lambda), the effective degrees of freedom
    // The weighted residual root mean square, sqrt(sum w_i e_i^2 / sum w_i):
    // in y's own units, the plain one with unit weights, and the same for
    // weights all multiplied by one number.
    double rms = 0.0;
    std::vector<double> residuals;  // e_i = y_i - S3s(x_i), one per row of the table
};

// Why S3s cannot be made.
enum class SmoothingFault {
    none,
    too_few_rows,  // generalized cross-validation of 2 rows: V is 0/0 at every lambda
    out_of_range,  // its coefficients, widths, weights or residuals beyond the doubles
};

// The table's rows must have at least this many for lambda to be chosen.
constexpr std::size_t GCV_LEAST_ROWS = 3;

// Builds S3s of a table (nodes `knots`, which it shares, values y, weights
// w: empty, or one per row, each above 0 and finite) with lambda by
// `choice` (given: `lambda`, finite, >= 0) into `spline`, and what judges
// it into `out`; on a fault neither is set.
SmoothingFault build_smoothing_spline(const Knots& knots, const std::vector<double>& y,
                                      const std::vector<double>& w, LambdaChoice choice,
                                      double lambda,
                                      std::optional<splines::PiecewisePolynomial>& spline,
                                      Smoothing& out);
