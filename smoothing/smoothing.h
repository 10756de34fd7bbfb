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
// data throws std::invalid_argument naming the index; data whose spline
// cannot be held in doubles (a width that overflows, coefficients that
// overflow) throws std::range_error.
#pragma once

#include <cstddef>
#include <vector>

namespace splines {

// The trace of the influence matrix A(lambda), g = A(lambda) y at the nodes,
// and its complement n - tr A. Neither is the difference of two nearly
// equal numbers: near interpolation n - tr A = lambda tr(B^-1 Q^T W^-1 Q),
// near the line tr A = 2 + tr(B^-1 R) (B, Q, R as in reinsch.h), and the
// other is taken from n.
struct InfluenceTrace {
    double trace;       // tr A(lambda): from 2 (the line) to n (interpolation)
    double complement;  // n - tr A(lambda): the residual degrees of freedom
};

// The smoothing spline of a table at one lambda.
struct SmoothingFit {
    double lambda = 0.0;
    std::vector<double> values;        // g(x_i), one per row
    std::vector<double> second;        // g''(x_i), one per row, 0 at both ends
    std::vector<double> coefficients;  // 4 per piece: a[4i + k] the factor of (x - x_i)^k
    std::vector<double> residuals;     // y_i - g(x_i), one per row
    InfluenceTrace influence{};        // tr A(lambda) and n - tr A(lambda)
    double weighted_rss = 0.0;         // sum_i w_i (y_i - g(x_i))^2
    // V(lambda) = n * weighted_rss / (n - tr A)^2; at lambda = 0, where both
    // vanish, their limit. NaN for 2 rows, where n - tr A is 0 at every lambda.
    double gcv = 0.0;
};

// The smoothing spline of (x, y) with weights w at the given lambda >= 0
// (finite). Needs at least 2 rows; 2 rows give their line at every lambda.
// The second derivatives solve Reinsch's banded system, refined until the
// spline's first derivative is continuous to the rounding of its values.
SmoothingFit smoothing_fit(const std::vector<double>& x, const std::vector<double>& y,
                           const std::vector<double>& w, double lambda);

// tr A(lambda) and n - tr A(lambda) of the nodes x with weights w (A does
// not depend on y), in O(n) from the band of the inverse of Reinsch's matrix.
// Needs at least 2 rows and a finite lambda >= 0.
InfluenceTrace trace_influence(const std::vector<double>& x, const std::vector<double>& w,
                               double lambda);

// The smoothing spline whose lambda minimises the generalized
// cross-validation score V(lambda) = n sum_i w_i (y_i - g(x_i))^2 /
// (n - tr A(lambda))^2 over the whole range of lambda: a scan of 100 points
// in log lambda from where tr A = n - 1e-3 to where it is 2 + 1e-3 (cut
// short where no larger lambda can do better, carried on beyond an end
// where V still falls there), then Brent's search about the least. Needs at
// least 3 rows.
struct GcvFit {
    SmoothingFit fit;
    double lambda;  // the chosen lambda (also fit.lambda)
    double score;   // V at that lambda (also fit.gcv)
    double trace;   // tr A at that lambda (also fit.influence.trace)
};
GcvFit smoothing_gcv(const std::vector<double>& x, const std::vector<double>& y,
                     const std::vector<double>& w);

}  // namespace splines
