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

// The function sampled at the formed points, per piece i: the values and
// slopes at x_i and at x_i + h, and for an inner node i the value at
// x_{i-1} + 2h (ahead[0] is unused); the widths, h each.
struct FormedSamples {
    std::vector<double> w, left, right, slope_left, slope_right, ahead;
};

// `fn` at the formed points of `knots` (made by formed_knots).
FormedSamples sample_formed_grid(const Function& fn, const Knots& knots);
