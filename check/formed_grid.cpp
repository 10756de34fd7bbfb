/*
 * Chooses and builds the nodes of a uniform grid, then samples a function on them. Sampling takes
 * h and x0 from the grid stored in the knots, not from node differences, so it needs knots that
 * formed_knots made.
 */
#include "formed_grid.h"

#include <utility>

Knots formed_knots(const Grid& grid) {
    const std::size_t n = static_cast<std::size_t>(grid.N);
    std::vector<double> x(n);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        x[i] = node_position(static_cast<int>(i), grid.h, grid.x0);
    }
    // Set apart from the loop, since i*h + x0 can round differently; grid.N must be at least 1
    // here.
    x[n - 1] = sweep_end(grid) - grid.h;
    Knots knots = node_set_knots(std::move(x));
    knots.formed = grid;
    return knots;
}

Knots uniform_knots(const Function& fn, const Grid& grid) {
    return fn.closed_sin ? formed_knots(grid) : grid_knots(grid);
}

FormedSamples sample_formed_grid(const Function& fn, const Knots& knots, UndefinedPoint& undefined) {
    const std::size_t pieces = knots.pieces();
    const double h = knots.formed.h;
    FormedSamples s;
    s.start_second = d2f(fn, knots.formed.x0, undefined);
    s.start_slope = df(fn, knots.formed.x0, undefined);
    s.w.assign(pieces, h);
    s.left.resize(pieces);
    s.right.resize(pieces);
    s.slope_left.resize(pieces);
    s.slope_right.resize(pieces);
    s.ahead.resize(pieces);
    const std::vector<double>& x = knots.x();
    for (std::size_t i = 0; i < pieces; ++i) {
        s.left[i] = f(fn, x[i], undefined);
        s.right[i] = f(fn, x[i] + h, undefined);
        s.slope_left[i] = df(fn, x[i], undefined);
        s.slope_right[i] = df(fn, x[i] + h, undefined);
        // Piece 0 has no node before it, so ahead[0] keeps the zero from resize.
        if (i > 0) {
            s.ahead[i] = f(fn, x[i - 1] + 2 * h, undefined);
        }
    }
    return s;
}
