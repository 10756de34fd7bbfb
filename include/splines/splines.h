// The splines library: cubic, cubic Hermite and parabolic interpolating
// splines as owning piecewise polynomials, slope estimates for data that
// give none, and the cubic smoothing spline of noisy data (its lambda given
// or chosen by generalized cross-validation). Everything is in namespace
// splines.
//
//     #include <splines/splines.h>
//     const splines::PiecewisePolynomial s =
//         splines::cubic({0, 1, 2, 3}, {0, 1, 0, 1}, splines::CubicEnds::natural());
//     const double y = s(1.5), slope = s.derivative(1.5), area = s.integral(0, 3);
//     const splines::SmoothingFit fit = splines::smoothing_gcv(x, noisy_y, {});
//
// The per-piece entry of pieces.h is for callers that form their pieces'
// widths and end values themselves; most programs need only this header.
#pragma once

#include "splines/builders.h"
#include "splines/piecewise.h"
#include "splines/smoothing.h"
#include "splines/version.h"
