// The uniform grid of the built-in sin x, at the points it has always been
// computed at: node i formed as i*h + x0, the right end of piece i as
// x_i + h (which may miss node i + 1 in the last bit), the width of every
// piece h itself, the last node formed as (N*h + x0) - h, and the chord
// that leaves inner node i to the right ending at x_{i-1} + 2h. Those exact
// points fix the printed digits of every run of sin x: a tidy-up must not
// replace them. Every other run's pieces meet at one array of nodes.
#pragma once

#include <vector>

#include "function.h"
#include "knots.h"

// The knots of `grid` as the built-in sin x forms them; they remember the
// grid (Knots::formed).
Knots formed_knots(const Grid& grid);

// The knots of a uniform grid for `fn`: the formed ones for the built-in
// sin x, the grid's nodes for any other function.
Knots uniform_knots(const Function& fn, const Grid& grid);

// The function sampled at the formed points, per piece i: the values and
// slopes at x_i and at x_i + h, and for an inner node i the value at
// x_{i-1} + 2h (ahead[0] is unused); the widths, h each. Where the cubic's
// start end and the parabolic's start slope read the first node by itself,
// they take x0 as typed, sign of zero and all: node 0, formed as 0*h + x0,
// is +0 for a start of -0, while f''(-0) = -sin(-0) is +0 and f''(+0) is -0.
struct FormedSamples {
    std::vector<double> w, left, right, slope_left, slope_right, ahead;
    double start_second = 0.0;  // f''(x0)
    double start_slope = 0.0;   // f'(x0)
};

// `fn` at the formed points of `knots` (made by formed_knots); a value that
// is not finite is noted in `undefined`.
FormedSamples sample_formed_grid(const Function& fn, const Knots& knots, UndefinedPoint& undefined);
