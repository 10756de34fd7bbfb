// Slopes at the nodes estimated from the nodes and values alone, for the
// Hermite spline and the parabolic spline's start of data that give none.
// With h_k = x_{k+1} - x_k and the chords' slopes delta_k =
// (y_{k+1} - y_k) / h_k; with 2 nodes both slopes are the chord's.
#include <cmath>
#include <stdexcept>
#include <string>

#include "checks.h"
#include "splines/builders.h"

namespace splines {

namespace {

// The slope at x_0 of the parabola through (x_0, y_0), (x_1, y_1) and
// (x_2, y_2), with h0 = x_1 - x_0, h1 = x_2 - x_1 and their chords'
// slopes delta0, delta1:
//   p(x) = y_0 + delta0 (x - x_0) + c (x - x_0)(x - x_1),
//   c = (delta1 - delta0) / (h0 + h1),
//   p'(x_0) = delta0 - c h0 = ((2 h0 + h1) delta0 - h0 delta1) / (h0 + h1).
// Read from the other end (h0 the last interval, delta0 its chord, h1 and
// delta1 the interval before) it gives the slope at the last node.
double end_slope(double h0, double h1, double delta0, double delta1) {
    return ((2 * h0 + h1) * delta0 - h0 * delta1) / (h0 + h1);
}

int sign(double v) { return (v > 0) - (v < 0); }

// Fritsch and Carlson's end slope: the parabola's, set to 0 where its sign
// is not the chord's, and to 3 delta0 where the chords differ in sign and
// it is larger than that in magnitude.
double monotone_end_slope(double h0, double h1, double delta0, double delta1) {
    const double d = end_slope(h0, h1, delta0, delta1);
    if (sign(d) != sign(delta0)) {
        return 0.0;
    }
    if (sign(delta0) != sign(delta1) && std::fabs(d) > std::fabs(3 * delta0)) {
        return 3 * delta0;
    }
    return d;
}

double chord(const double* x, const double* y, std::size_t k) {
    return (y[k + 1] - y[k]) / (x[k + 1] - x[k]);
}

// At an inner node the slope of the parabola through it and its two
// neighbours, (h_k delta_{k-1} + h_{k-1} delta_k) / (h_{k-1} + h_k); at an
// end node that of the parabola through the three nodes at that end.
void parabola_rule(const double* x, const double* y, std::size_t n, double* d) {
    if (n == 2) {
        d[0] = d[1] = chord(x, y, 0);
        return;
    }
    for (std::size_t k = 1; k + 1 < n; ++k) {
        const double h_before = x[k] - x[k - 1];
        const double h_after = x[k + 1] - x[k];
        // p'(x_k) of the parabola through nodes k-1, k, k+1.
        d[k] = (h_after * chord(x, y, k - 1) + h_before * chord(x, y, k)) / (h_before + h_after);
    }
    d[0] = end_slope(x[1] - x[0], x[2] - x[1], chord(x, y, 0), chord(x, y, 1));
    d[n - 1] = end_slope(x[n - 1] - x[n - 2], x[n - 2] - x[n - 3], chord(x, y, n - 2), chord(x, y, n - 3));
}

// Fritsch and Carlson's rule: 0 at an inner node where the chords beside it
// differ in sign or one is flat, else their weighted harmonic mean; at the
// ends the parabola's slope, kept to the chord's sign and to 3 times the
// chord where the chords change sign.
void monotone_rule(const double* x, const double* y, std::size_t n, double* d) {
    if (n == 2) {
        d[0] = d[1] = chord(x, y, 0);
        return;
    }
    for (std::size_t k = 1; k + 1 < n; ++k) {
        const double h_before = x[k] - x[k - 1];
        const double h_after = x[k + 1] - x[k];
        const double delta_before = chord(x, y, k - 1);
        const double delta_after = chord(x, y, k);
        // delta_before * delta_after <= 0, told by the signs, which a
        // product of two tiny chords could lose to underflow.
        if (sign(delta_before) * sign(delta_after) <= 0) {
            d[k] = 0.0;
            continue;
        }
        // The weighted harmonic mean of the chords:
        //   w1 = 2 h_k + h_{k-1}, w2 = h_k + 2 h_{k-1},
        //   d_k = (w1 + w2) / (w1 / delta_{k-1} + w2 / delta_k).
        const double w1 = 2 * h_after + h_before;
        const double w2 = h_after + 2 * h_before;
        d[k] = (w1 + w2) / (w1 / delta_before + w2 / delta_after);
    }
    d[0] = monotone_end_slope(x[1] - x[0], x[2] - x[1], chord(x, y, 0), chord(x, y, 1));
    d[n - 1] = monotone_end_slope(x[n - 1] - x[n - 2], x[n - 2] - x[n - 3], chord(x, y, n - 2),
                                  chord(x, y, n - 3));
}

using Rule = void (*)(const double*, const double*, std::size_t, double*);

// The slopes of `rule` for checked data, each finite.
std::vector<double> estimated(const char* call, Rule rule, const std::vector<double>& x,
                              const std::vector<double>& y) {
    detail::check_nodes(call, x);
    detail::check_values(call, "y", x, y);
    detail::widths_of(call, x);
    std::vector<double> d(x.size());
    rule(x.data(), y.data(), x.size(), d.data());
    for (std::size_t k = 0; k < d.size(); ++k) {
        if (!std::isfinite(d[k])) {
            detail::beyond_doubles(call, "the slope at " + detail::indexed("x", k) +
                                             " leaves the doubles");
        }
    }
    return d;
}

}  // namespace

std::vector<double> parabola_slopes(const std::vector<double>& x, const std::vector<double>& y) {
    return estimated("parabola_slopes", parabola_rule, x, y);
}

std::vector<double> monotone_slopes(const std::vector<double>& x, const std::vector<double>& y) {
    return estimated("monotone_slopes", monotone_rule, x, y);
}

}  // namespace splines
