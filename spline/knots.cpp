// The knots of the uniform grid and of the Chebyshev nodes, and the one
// routine that finds a piece and evaluates a spline on it.
#include <cmath>

#include "spline.h"

// Needs N >= 1, as the last knot is written apart from the loop. `formed_ends` picks how that knot
// is rounded and whether fixed_step is recorded.
Knots uniform_knots(const Grid& grid, bool formed_ends) {
    Knots knots;
    const std::size_t n = static_cast<std::size_t>(grid.N);
    knots.x.resize(n);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        knots.x[i] = node_position(static_cast<int>(i), grid.h, grid.x0);
    }
    if (formed_ends) {
        // Equal to x0 + (N-1)h in exact arithmetic, but rounded in another order, so its last bits
        // may differ from node_position's.
        knots.x[n - 1] = (static_cast<double>(grid.N) * grid.h + grid.x0) - grid.h;
        knots.fixed_step = grid.h;
    } else {
        knots.x[n - 1] = node_position(grid.N - 1, grid.h, grid.x0);
    }
    return knots;
}

std::vector<double> piece_widths(const Knots& knots) {
    std::vector<double> w(knots.pieces());
    for (std::size_t i = 0; i < w.size(); ++i) {
        w[i] = knots.width(i);
    }
    return w;
}

// The sine's argument runs evenly from -pi/2 to pi/2, so the nodes ascend and crowd towards both
// ends: N = 5 gives c - r, c - 0.707r, c, c + 0.707r, c + r. Needs N >= 2, since the divisor 2N -
// 2 is 0 at N = 1.
std::vector<double> chebyshev_nodes(const Grid& grid) {
    const int N = grid.N;
    const double a = grid.x0;
    const double b = node_position(N - 1, grid.h, grid.x0);
    const double c = (a + b) / 2;
    const double r = (b - a) / 2;
    const double pi = std::acos(-1.0);
    std::vector<double> x(static_cast<std::size_t>(N));
    for (int k = 0; k < N; ++k) {
        x[static_cast<std::size_t>(k)] =
            c + r * std::sin(pi * static_cast<double>(2 * k - N + 1) / static_cast<double>(2 * N - 2));
    }
    // c - r and c + r may round off the ends, so both are set exactly.
    x.front() = a;
    x.back() = b;
    return x;
}

// Bisection that never tests the two outer knots: an x left of them gives piece 0, and one at or
// beyond the last knot gives the last piece. With knots 0, 1, 2, 3, 4 and x = 2.5, mid = 2 raises
// lo to 2, mid = 3 lowers hi to 3, and piece 2 is returned.
std::size_t find_piece(const Knots& knots, double x) {
    std::size_t lo = 0;
    std::size_t hi = knots.pieces();  // x[lo] <= x < x[hi], once x is inside
    while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (knots.x[mid] <= x) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return lo;
}

double spline_value(const Piecewise& s, const Knots& knots, double x) {
    const std::size_t i = find_piece(knots, x);
    return piece_value(s, i, x - knots.x[i]);
}

double spline_slope(const Piecewise& s, const Knots& knots, double x) {
    const std::size_t i = find_piece(knots, x);
    return piece_slope(s, i, x - knots.x[i]);
}

bool coefficients_finite(const SplineSet& set) {
    for (const Piecewise& s : set.s) {
        for (const double a : s.a) {
            if (!std::isfinite(a)) {
                return false;
            }
        }
    }
    return true;
}
