// The function sampled at the points the builders are given: the values at
// the nodes, the slopes for the Hermite and parabolic splines, and what the
// cubic's end condition needs. The builders themselves never call it.
#pragma once

#include <vector>

#include "function.h"
#include "spline.h"

// Why a function's splines cannot be built on a node set.
enum class SamplingFault {
    none,
    not_periodic,  // periodic ends, but f(a) and f(b) differ by more than allowed
};

// Periodic ends accept f(a) and f(b) that differ by at most this share of
// the largest |f| and |f'|·w at the nodes (w the widths of the pieces on
// either side): the rounding of a periodic function's values at its two
// ends, far below any real difference.
constexpr double PERIODIC_TOLERANCE = 1e-9;

// Builds the three splines of `fn` on `knots`: the cubic with ends of
// `kind` (second: S'' = f'' at both ends; clamped: S' = f'), the Hermite
// spline from f' at every node, the parabolic from f'(x0). With periodic
// ends the spline takes f(a) at both ends. On the uniform grid of sin x
// (knots.fixed_step > 0) every value is taken at the points that grid has
// always used. Values that are not finite are left in the coefficients and
// noted in fn.undefined, as every evaluation of fn notes them.
SamplingFault build_function_splines(const Function& fn, const Knots& knots, EndKind kind,
                                     SplineSet& set);

// How the Hermite and parabolic splines of a table get their slopes where
// the table has none (slopes.h).
enum class SlopeRule { parabola, monotone };

// Builds the three splines of a table: nodes `knots`, values y, and the
// slopes dy where the table gives them (else estimated by `rule`), for the
// Hermite spline at every node and for the parabolic spline at the first.
// Clamped ends take the given slopes at both ends; periodic ends require
// y.front() == y.back(). `second` needs f'' and is not for tables.
SplineSet build_data_splines(const Knots& knots, const std::vector<double>& y,
                             const std::vector<double>* dy, EndKind kind, SlopeRule rule);
