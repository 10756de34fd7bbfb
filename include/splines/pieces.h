// Advanced: the builders of builders.h on pieces whose widths and end
// values the caller forms itself. The calls of builders.h take nodes and
// values and come here with the widths x_{i+1} - x_i and each node's value
// on both of its sides; a caller that samples a function at points of its
// own (the right end of a piece as x_i + h, say, which may differ from the
// next node in the last bit) says those points' values here. Most programs
// need builders.h only.
#pragma once

#include <memory>
#include <vector>

#include "splines/builders.h"
#include "splines/piecewise.h"

namespace splines {

// Nodes that the splines built on them share: one copy however many.
using SharedNodes = std::shared_ptr<const std::vector<double>>;

// What the builders read of piece i = 0 .. n-2 of the nodes x_0 .. x_{n-1}:
// the width w_i that its formulas divide by and the values at its two
// ends. Where the pieces meet, w_i = x_{i+1} - x_i and right[i] is
// left[i + 1]. The arrays hold n - 1 values each and are only read during
// the call.
//
// ahead[i], for inner node i = 1 .. n-2: the value at the far end of the
// chord that leaves node i to the right, (ahead[i] - right[i-1]) / w_i,
// which the cubic spline's row of node i reads. Null where it is right[i]
// (ahead[0] is never read).
struct PieceValues {
    SharedNodes nodes;
    const double* widths;
    const double* left;
    const double* right;
    const double* ahead = nullptr;
};

// True when the coefficients of a spline of `degree` (0 to 3) on `pieces`
// can be held in doubles, judged by the scale of each order: for k = 1 ..
// degree, max |y| / w^k must lie among the normal doubles (DBL_MIN to
// DBL_MAX) for every width w, where max |y| is the largest |value| of left,
// right and ahead; values that are all 0 pass. A coefficient that is
// rounding noise may still come out subnormal; the scale of its order may
// not. Each scale is divided out step by step, so the check itself leaves
// the doubles only where the scale does. Throws as the builders do for bad
// data or a degree outside 0 to 3.
bool scales_in_range(const PieceValues& pieces, int degree);

// The cubic spline of `pieces` with `ends`, as cubic() builds it. Periodic
// ends need right[n-2] == left[0] exactly, and ahead[n-2] too where given.
// Throws as cubic() does: std::invalid_argument for null or bad nodes, a
// width that is not a finite number above 0, a value that is not finite;
// std::range_error where scales_in_range(pieces, 3) does not hold or a
// coefficient comes out infinite. The Hermite and parabolic builders throw
// alike (the parabolic for degree 2).
PiecewisePolynomial cubic_on_pieces(const PieceValues& pieces, const CubicEnds& ends);

// The Hermite spline of `pieces`, with the slopes slope_left[i] and
// slope_right[i] at the two ends of piece i (n - 1 each).
PiecewisePolynomial hermite_on_pieces(const PieceValues& pieces, const double* slope_left,
                                      const double* slope_right);

// The parabolic spline of `pieces`, S' = start_slope at x_0.
PiecewisePolynomial parabolic_on_pieces(const PieceValues& pieces, double start_slope);

}  // namespace splines
