// The function sampled at the points the builders are given: the values at
// the nodes, the slopes for the Hermite and parabolic splines, and what the
// cubic's end condition needs. The builders themselves never call it.
#pragma once

#include <vector>

#include "function.h"
#include "knots.h"
#include "spline_list.h"

// The cubic spline's end conditions, as --ends names them.
enum class EndKind {
    second,      // S'' given at both ends (the function's own f'')
    natural,     // S'' = 0 at both ends
    clamped,     // S' given at both ends
    not_a_knot,  // S''' continuous at the second and the next-to-last node
    periodic,    // S, S' and S'' equal at both ends
};

// Why the splines of a run cannot be built.
enum class SamplingFault {
    none,
    not_periodic,  // periodic ends, but f(a) and f(b) differ by more than allowed
    undefined,     // a value or slope at a sampled point is not finite (noted in `undefined`)
    out_of_scale,  // values and widths whose coefficients the doubles cannot hold (scales_in_range)
    out_of_range,  // the coefficients leave the doubles all the same
};

// Periodic ends accept f(a) and f(b) that differ by at most this share of
// the largest |f| and |f'|·w at the nodes (w the widths of the pieces on
// either side): the rounding of a periodic function's values at its two
// ends, far below any real difference.
constexpr double PERIODIC_TOLERANCE = 1e-9;

// Builds the three splines of `fn` on `knots` into `list` (S3, S3H, S2):
// the cubic with ends of `kind` (second: S'' = f'' at both ends; clamped:
// S' = f'), the Hermite spline from f' at every node, the parabolic from
// f'(x0). With periodic ends the spline takes f(a) at both ends. On the
// formed knots of the built-in sin x every value is taken at the points
// that grid has always used (formed_grid.h). A value that is not finite is
// noted in `undefined`; values and widths are then judged by
// splines::scales_in_range for the highest degree built. Only the splines
// `chosen` keeps (spline_list.h) are built. `list` is left empty on every
// fault.
SamplingFault build_function_splines(const Function& fn, const Knots& knots, EndKind kind,
                                     SplineList& list, UndefinedPoint& undefined,
                                     unsigned chosen = EVERY_SPLINE);

// How the Hermite and parabolic splines of a table get their slopes where
// the table has none (splines::parabola_slopes, splines::monotone_slopes).
enum class SlopeRule { parabola, monotone };

// Builds the three splines of a table into `list`: nodes `knots`, values y,
// and the slopes dy where the table gives them (else estimated by `rule`),
// for the Hermite spline at every node and for the parabolic spline at the
// first. Clamped ends take the given slopes at both ends; periodic ends
// require y.front() == y.back(). `second` needs f'' and is not for tables.
// out_of_scale as for a function; out_of_range where the slopes or
// coefficients leave the doubles all the same. Only the splines `chosen`
// keeps are built.
SamplingFault build_data_splines(const Knots& knots, const std::vector<double>& y,
                                 const std::vector<double>* dy, EndKind kind, SlopeRule rule,
                                 SplineList& list, unsigned chosen = EVERY_SPLINE);
