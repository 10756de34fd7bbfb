// The splines of data given at nodes: the cubic interpolating spline with
// the end condition of the caller's choice, the cubic Hermite spline, the
// parabolic spline, and slopes estimated from the data alone.
//
// Every builder takes nodes x_0 < x_1 < ... < x_{n-1} (n >= 2) and values
// y_0 .. y_{n-1}, all finite, and returns the spline as a
// PiecewisePolynomial on those nodes; the data is only read. Bad data
// throws std::invalid_argument with a message that says what is wrong and
// names the index: sizes that differ, fewer than 2 nodes, x not strictly
// increasing, a value that is not finite, periodic ends with y_0 != y_{n-1}.
// Data whose coefficients cannot be held in doubles throws
// std::range_error: where max |y| / w^k leaves the normal doubles for a
// width w = x_{i+1} - x_i and a power k = 1 .. degree (for y of order 1,
// widths from about 1e-102 to 1e102; scales_in_range in pieces.h), where a
// width is not finite, or where a coefficient comes out infinite.
#pragma once

#include <vector>

#include "splines/piecewise.h"

namespace splines {

// The end condition of a cubic spline.
struct CubicEnds {
    enum class Kind { natural, not_a_knot, periodic, clamped, second };

    // S'' = 0 at both ends.
    static CubicEnds natural();
    // S''' continuous at x_1 and at x_{n-2}; with 3 nodes the parabola
    // through them, with 2 the line.
    static CubicEnds not_a_knot();
    // S, S' and S'' equal at both ends; needs y_0 == y_{n-1} exactly (a
    // caller with a tolerance makes them equal first).
    static CubicEnds periodic();
    // S'(x_0) = slope_left and S'(x_{n-1}) = slope_right.
    static CubicEnds clamped(double slope_left, double slope_right);
    // S''(x_0) = second_left and S''(x_{n-1}) = second_right.
    static CubicEnds second(double second_left, double second_right);

    Kind kind() const { return kind_; }
    // The two values of clamped and second ends; 0 for the others.
    double left() const { return left_; }
    double right() const { return right_; }

private:
    CubicEnds(Kind kind, double left, double right) : kind_(kind), left_(left), right_(right) {}
    Kind kind_;
    double left_;
    double right_;
};

// The cubic interpolating spline of (x, y) with the given ends: S, S' and
// S'' continuous, S(x_i) = y_i. Its quadratic coefficients c_i = S''(x_i)/2
// come from a tridiagonal system (cyclic for periodic ends), the others
// from them. The values of clamped and second ends must be finite.
PiecewisePolynomial cubic(const std::vector<double>& x, const std::vector<double>& y,
                          CubicEnds ends = CubicEnds::not_a_knot());

// The cubic Hermite spline: on every piece the cubic that takes y and the
// given slopes at both of its ends (one finite slope per node).
PiecewisePolynomial hermite(const std::vector<double>& x, const std::vector<double>& y,
                            const std::vector<double>& slopes);

// The parabolic spline, of degree 2: on every piece the parabola through
// its two end values, S' continuous at the inner nodes and S'(x_0) =
// start_slope (finite). Its slopes are passed on from node to node, so
// its rounding grows along the nodes.
PiecewisePolynomial parabolic(const std::vector<double>& x, const std::vector<double>& y,
                              double start_slope);

// The slope at every node of the parabola through it and its two
// neighbours; at an end node that of the parabola through the three nodes
// at that end; with 2 nodes the chord's. Throws as the builders do, and
// std::range_error where a slope comes out infinite.
std::vector<double> parabola_slopes(const std::vector<double>& x, const std::vector<double>& y);

// Fritsch and Carlson's slopes, which keep the Hermite spline of monotone
// data monotone: 0 at an inner node where the chords beside it differ in
// sign or one is flat, else their weighted harmonic mean; at the ends the
// parabola's slope, kept to the chord's sign and to 3 times the chord
// where the chords change sign. Throws as parabola_slopes does.
std::vector<double> monotone_slopes(const std::vector<double>& x, const std::vector<double>& y);

}  // namespace splines
