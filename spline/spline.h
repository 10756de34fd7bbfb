// Shared types of the spline builders: the pieces a spline is made of, the
// data the builders are given, the coefficients they return, and the one
// routine that evaluates them. The builders only compute from their data:
// they never call the function, print or know a capacity; the caller samples
// the function (check/sampling.h) or reads a table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The largest node count of the typed grid. Only the grid's reader knows it;
// node sets, tables and the order study's refined grids are not bound by it.
constexpr int TABLE_CAPACITY = 50;

// The uniform grid: N nodes from x0 with step h. Node i is formed as
// i*h + x0 (node_position); nothing accumulates h along the grid.
struct Grid {
    std::int32_t N;  // node count; the grid has N - 1 intervals
    double x0;       // position of node 0
    double h;        // distance between neighbouring nodes
};

// Position of node i: the index converted to double, times h, plus x0.
inline double node_position(int i, double h, double x0) {
    return static_cast<double>(i) * h + x0;
}

// The pieces of a run's splines. Piece i starts at node x[i] and is a
// polynomial in t = x - x[i]; a point belongs to piece i when
// x[i] <= point < right_end(i).
//
// Wherever the pieces meet, the right end of piece i is the next node and
// its width the difference of the two. The uniform grid of the built-in
// sin x keeps the points it has always been computed at (fixed_step = h):
// the right end of piece i formed as x[i] + h, the width h itself, and its
// last node formed as (N*h + x0) - h. Those exact points fix the printed
// digits of every run of sin x: a tidy-up must not replace them.
struct Knots {
    std::vector<double> x;    // the nodes, strictly increasing; at least 2
    double fixed_step = 0.0;  // h on the uniform grid of sin x, else 0

    std::size_t pieces() const { return x.size() - 1; }
    double right_end(std::size_t i) const {
        return fixed_step > 0.0 ? x[i] + fixed_step : x[i + 1];
    }
    double width(std::size_t i) const {
        return fixed_step > 0.0 ? fixed_step : x[i + 1] - x[i];
    }
};

// The width of every piece of `knots`, as the builders take them.
std::vector<double> piece_widths(const Knots& knots);

// The knots of the uniform grid: nodes i*h + x0. With `formed_ends` (the
// built-in sin x) the right ends are x_i + h and the last node is
// (N*h + x0) - h; otherwise every node is i*h + x0 and the pieces meet.
Knots uniform_knots(const Grid& grid, bool formed_ends);

// The N Chebyshev-Lobatto nodes on [a, b] = [x0, x0 + (N-1)h]:
// x_k = c + r*sin(pi*(2k - N + 1)/(2N - 2)), c = (a + b)/2, r = (b - a)/2,
// with x_0 = a and x_{N-1} = b exactly. The sine's argument is odd in k
// about the middle, so the nodes are symmetric about c to the last bit.
// Requires N >= 2.
std::vector<double> chebyshev_nodes(const Grid& grid);

// The three splines, in the order the program builds and prints them.
enum Spline { CUBIC, HERMITE, PARABOLIC, SPLINE_COUNT };

// A spline of degree 3 (the cubic and the Hermite spline) or 2 (the
// parabolic) with degree + 1 coefficients per piece: a[(degree + 1) * i + k]
// is the factor of t^k on piece i. A million pieces of the parabolic spline
// take 24 MB, not the 32 of a cubic's.
struct Piecewise {
    int degree = 3;
    std::vector<double> a;

    std::size_t coeffs() const { return static_cast<std::size_t>(degree) + 1; }
    std::size_t pieces() const { return a.size() / coeffs(); }
    const double* piece(std::size_t i) const { return a.data() + coeffs() * i; }
};

// The value of piece i at t = x - x_i: a0 + a1 t + a2 t^2 (+ a3 t^3). The
// terms are added left to right as written; that order fixes the rounding
// of every value the program prints or draws.
inline double piece_value(const Piecewise& s, std::size_t i, double t) {
    if (s.degree == 3) {
        const double* a = s.a.data() + 4 * i;
        return t * a[1] + a[0] + t * a[2] * t + t * a[3] * t * t;
    }
    const double* a = s.a.data() + 3 * i;
    return t * a[1] + a[0] + t * a[2] * t;
}

// The slope of piece i at t: a1 + 2 a2 t (+ 3 a3 t^2).
inline double piece_slope(const Piecewise& s, std::size_t i, double t) {
    const double* a = s.piece(i);
    if (s.degree == 3) {
        return a[1] + 2.0 * a[2] * t + 3.0 * a[3] * t * t;
    }
    return a[1] + 2.0 * a[2] * t;
}

// The piece that holds x: the last i with x[i] <= x, found by bisection,
// clamped to the first and last piece. Requires knots whose pieces meet.
std::size_t find_piece(const Knots& knots, double x);

// The spline's value and slope at any x, on the piece find_piece gives.
double spline_value(const Piecewise& s, const Knots& knots, double x);
double spline_slope(const Piecewise& s, const Knots& knots, double x);

// What every builder reads, per piece i = 0 .. pieces-1: its width w[i] and
// the values at its left and right ends. Where the pieces meet, y_right[i]
// is y_left[i + 1] (a node set passes y and y + 1).
//
// y_ahead, for inner node i = 1 .. pieces-1: the value at the far end of the
// chord that leaves node i to the right, one width beyond the right end of
// piece i-1. Null where the pieces meet (it is then y_right[i]); the uniform
// grid of sin x forms it at x_{i-1} + 2h.
struct PieceValues {
    std::size_t pieces;
    const double* w;
    const double* y_left;
    const double* y_right;
    const double* y_ahead = nullptr;
};

// The cubic spline's end conditions.
enum class EndKind {
    second,      // S'' given at both ends (the function's own f'')
    natural,     // S'' = 0 at both ends
    clamped,     // S' given at both ends
    not_a_knot,  // S''' continuous at the second and the next-to-last node
    periodic,    // S, S' and S'' equal at both ends
};

// The kind and the values it needs: S'' at both ends for `second`, S' for
// `clamped`; the other kinds need none.
struct CubicEnds {
    EndKind kind;
    double left = 0.0;
    double right = 0.0;
};

// Cubic interpolating spline of the data with the given ends. Quadratic
// coefficients c_i = S''(x_i)/2 from a tridiagonal system (cyclic for
// `periodic`, which requires y_right[pieces-1] == y_left[0]); the other rows
// follow from them. Requires pieces >= 1 and every width > 0.
Piecewise build_cubic(const PieceValues& data, const CubicEnds& ends);

// Cubic Hermite spline: on every piece the cubic that matches the values
// and the slopes d_left[i], d_right[i] at both of its ends.
Piecewise build_hermite(const PieceValues& data, const double* d_left, const double* d_right);

// Parabolic spline: parabolas through both ends of every piece, the slope
// continuous at the inner nodes and equal to `start_slope` at the first.
Piecewise build_parabolic(const PieceValues& data, double start_slope);

// The three splines of one run, in the order of Spline.
struct SplineSet {
    Piecewise s[SPLINE_COUNT];
};

// True when every coefficient of every piece is finite.
bool coefficients_finite(const SplineSet& set);
