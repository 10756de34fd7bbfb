#include "grid_check.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Distance from x up to the next larger double.
double spacing_above(double x) {
    return std::nextafter(x, std::numeric_limits<double>::infinity()) - x;
}

// True when the nodes i*h + x0 strictly increase, and so does the last node
// in both its forms, (N-1)*h + x0 and (N*h + x0) - h. A step that moves
// every sample point by half of itself moves the nodes by all of it; this
// holds it to that even where h is within a rounding of the spacing.
bool nodes_increase(const Grid& grid) {
    double previous = node_position(0, grid.h, grid.x0);
    for (int i = 1; i + 1 < grid.N; ++i) {
        const double x = node_position(i, grid.h, grid.x0);
        if (!(x > previous)) {
            return false;
        }
        previous = x;
    }
    const double last = node_position(grid.N - 1, grid.h, grid.x0);
    const double formed_last = sweep_end(grid) - grid.h;
    return last > previous && formed_last > previous;
}

}  // namespace

// Rounding to nearest, x + h/2 comes out at least one spacing u above x
// exactly when h/2 > u/2; at h/2 == u/2 the tie goes to the even neighbour
// and leaves every even x where it is. The spacing shrinks towards zero and
// grows away from it, so over [first point, end] it is widest at one of the
// two ends. (Where u is the least subnormal, u*0.5 rounds to 0 and the test
// reads h/2 > 0, which is then the exact condition.)
bool half_step_advances(const Grid& grid) {
    const double half_step = grid.h * 0.5;
    const double widest = std::max(spacing_above(first_sample_point(grid)),
                                   spacing_above(sweep_end(grid)));
    return half_step > widest * 0.5;
}

// Every position formed from the grid lies between x0 and x0 + N*h, which
// the end check keeps finite, and the half-step check lets the walk end.
// No bound on h by itself is kept: whether h is too small or too large
// depends on the values too (a coefficient of order k is of the size of
// max|y| / h^k), which the run judges once it has sampled the function.
GridFault check_grid(const Grid& grid, int max_nodes) {
    if (!node_count_fits(grid.N, max_nodes)) {
        return GridFault::node_count;
    }
    if (!std::isfinite(grid.x0)) {
        return GridFault::start;
    }
    if (!step_is_positive(grid.h)) {
        return GridFault::step;
    }
    if (!std::isfinite(sweep_end(grid))) {
        return GridFault::end_not_finite;
    }
    if (!half_step_advances(grid) || !nodes_increase(grid)) {
        return GridFault::step_too_small;
    }
    return GridFault::none;
}

NodeSetFault check_node_set(const std::vector<double>& x, std::size_t& where) {
    for (std::size_t i = 0; i + 1 < x.size(); ++i) {
        where = i;
        if (!(x[i + 1] > x[i])) {
            return NodeSetFault::not_increasing;
        }
        if (!std::isfinite(x[i + 1] - x[i])) {
            return NodeSetFault::interval_not_finite;
        }
    }
    return NodeSetFault::none;
}
