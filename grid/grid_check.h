// The grids the program accepts: a node count within the limit the caller
// gives (the typed grid's reader gives TABLE_CAPACITY, the order study's
// refined grids have none), and a walk in half steps that can cross the
// grid; and the intervals of a node set. Whether the values and widths
// together keep the splines' coefficients within the doubles is the
// builders' rule (splines::scales_in_range), judged once the function is
// sampled.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "grid.h"

// What is wrong with a grid, in the order the checks are made.
enum class GridFault {
    none,
    node_count,       // N outside 2..the limit given
    start,            // x0 not a finite number
    step,             // h not a number greater than 0
    end_not_finite,   // x0 + N*h is not a finite double
    step_too_small,   // adding h/2 does not move every sample point
};

// The node limit of check_grid for grids whose storage grows with them.
constexpr int NO_NODE_LIMIT = 0x7FFFFFFF;

// True when 2 <= N <= max_nodes.
inline bool node_count_fits(int N, int max_nodes) {
    return N >= 2 && N <= max_nodes;
}

// True when h is a finite number greater than 0.
inline bool step_is_positive(double h) { return h > 0 && std::isfinite(h); }

// True when adding h/2 moves every double from the first sample point up to
// sweep_end, so that the sweep ends. Requires h > 0 and a finite sweep_end.
bool half_step_advances(const Grid& grid);

// The first check that `grid` fails, in the order of GridFault, or
// GridFault::none, with at most `max_nodes` nodes.
GridFault check_grid(const Grid& grid, int max_nodes);

// What is wrong with a node set's intervals.
enum class NodeSetFault {
    none,
    not_increasing,       // x[i+1] <= x[i]
    interval_not_finite,  // x[i+1] - x[i] overflows, though both nodes are finite
};

// Checks every interval of the nodes `x` (at least 2, all finite): each
// must have a width, a finite double above 0, for its midpoint and its
// formulas; `where` is set to the index i of the first interval
// [x[i], x[i+1]] that fails.
NodeSetFault check_node_set(const std::vector<double>& x, std::size_t& where);
