// The cubic smoothing spline of a table of measurements: the function g
// that minimises
//
//     sum_i w_i (y_i - g(x_i))^2 + lambda * integral of g''(x)^2 dx,
//
// the weights not squared (the definition of Reinsch, of Green and Silverman
// and of SciPy's make_smoothing_spline, so that one lambda means one spline).
// It is the natural cubic spline with knots at the table's x: lambda = 0
// gives the natural interpolating spline, lambda -> infinity the weighted
// least-squares line. Everything is O(n) in time and memory: no dense matrix
// and no B-spline basis.
//
// The scale of lambda. With x multiplied by s, g'' is divided by s^2 and dx
// multiplied by s, so the same curve needs s^3 times the lambda; weights
// multiplied by c need c times the lambda; y multiplied by a leaves lambda
// as it is (both terms grow by a^2). The natural unit of lambda is therefore
// w h^3, with h a typical width and w a typical weight. Every solve works in
// units in which both are near 1: the widths are multiplied by 2^-k and the
// weights by 2^-e, k and e the middle of the binary exponents of the
// smallest and the largest of them, and lambda by 2^-(3k + e). Powers of two
// change no digit of any product or quotient, so the figures are those of
// the unscaled formulas wherever these stay inside the doubles. In these
// units the range that generalized cross-validation searches, from where
// tr A(lambda) = n - 1e-3 to where it is 2 + 1e-3, is about
//     1e-3 min_i(w_i h_i^3) / (6 n)  to  1e3 n w (L/pi)^4,
// L the span of x (the most penalised mode is a single narrow piece, the
// least the smoothest bend across the span): 1e-14 to 1e34 for 10^6 random
// rows, well inside the doubles, where the unscaled lambda of a table
// with x near 1e100 would not be.
//
// The data, for every call: x strictly increasing and finite, y finite, w
// empty (every weight 1) or one weight per row, each > 0 and finite. Bad
// data throws std::invalid_argument naming the call and the index
// ("splines::smoothing: x[2] is not greater than x[1]"); data whose spline
// cannot be held in doubles (a width that overflows, coefficients that
// overflow) throws std::range_error.
#pragma once

#include <memory>
#include <vector>

#include "splines/piecewise.h"

namespace splines {

// The smoothing spline of (x, y) with weights w at the given lambda >= 0
// (finite): the natural cubic with knots at x, one piece per pair of
// neighbours. Needs at least 2 rows; 2 rows give their line at every
// lambda.
PiecewisePolynomial smoothing(const std::vector<double>& x, const std::vector<double>& y,
                              const std::vector<double>& w, double lambda);

// The trace of the influence matrix A(lambda), g = A(lambda) y at the nodes,
// and its complement n - tr A. Neither is the difference of two nearly
// equal numbers: near interpolation n - tr A = lambda tr(B^-1 Q^T W^-1 Q),
// near the line tr A = 2 + tr(B^-1 R) (Reinsch's B, Q and R), and the
// other is taken from n.
struct InfluenceTrace {
    double trace;       // tr A(lambda): from 2 (the line) to n (interpolation)
    double complement;  // n - tr A(lambda): the residual degrees of freedom
};

// The smoothing spline of a table at one lambda, with what judges it.
struct SmoothingFit {
    PiecewisePolynomial spline;     // as smoothing() returns it
    double lambda;                  // in the table's own units
    InfluenceTrace influence;       // tr A(lambda), the effective degrees of freedom
    double weighted_rss;            // sum_i w_i (y_i - g(x_i))^2
    // V(lambda) = n * weighted_rss / (n - tr A)^2; at lambda = 0, where both
    // vanish, their limit. NaN for 2 rows, where n - tr A is 0 at every lambda.
    double gcv;
    // y_i - g(x_i), one per row, as the solve gives them (not y_i less the
    // rounded value of the spline).
    std::vector<double> residuals;
};

// The smoothing spline of (x, y) with weights w at the given lambda >= 0
// (finite), and its tr A, residuals and score. The second derivatives
// solve Reinsch's banded system, refined until the spline's first
// derivative is continuous to the rounding of its values.
SmoothingFit smoothing_fit(const std::vector<double>& x, const std::vector<double>& y,
                           const std::vector<double>& w, double lambda);

// The smoothing spline whose lambda minimises the generalized
// cross-validation score V(lambda) = n sum_i w_i (y_i - g(x_i))^2 /
// (n - tr A(lambda))^2 over the whole range of lambda: a scan of 100 points
// in log lambda from where tr A = n - 1e-3 to where it is 2 + 1e-3 (cut
// short where no larger lambda can do better, carried on beyond an end
// where V still falls there), then Brent's search about the least. Needs at
// least 3 rows. The result is smoothing_fit at the chosen lambda, bit for
// bit.
SmoothingFit smoothing_gcv(const std::vector<double>& x, const std::vector<double>& y,
                           const std::vector<double>& w);

// tr A(lambda) and n - tr A(lambda) of the nodes x with weights w (A does
// not depend on y), in O(n) from the band of the inverse of Reinsch's matrix.
// Needs at least 2 rows and a finite lambda >= 0.
InfluenceTrace trace_influence(const std::vector<double>& x, const std::vector<double>& w,
                               double lambda);

// Advanced: the same on nodes that the spline shares with the caller's
// other splines (SharedNodes of pieces.h), so that a large table's nodes
// are held once. Throws as above, and std::invalid_argument for null nodes.
SmoothingFit smoothing_fit_on_nodes(const std::shared_ptr<const std::vector<double>>& x,
                                    const std::vector<double>& y, const std::vector<double>& w,
                                    double lambda);
SmoothingFit smoothing_gcv_on_nodes(const std::shared_ptr<const std::vector<double>>& x,
                                    const std::vector<double>& y, const std::vector<double>& w);

}  // namespace splines
