#include "grid_check.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "accuracy.h"

namespace {

// Distance from x up to the next larger double.
double spacing_above(double x) {
    return std::nextafter(x, std::numeric_limits<double>::infinity()) - x;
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
// the end check keeps finite. What else can overflow is a power of h or of
// 1/h; with |f|, |f'|, |f''| <= 1 each is bounded as follows, D standing for
// a difference f(x + h) - f(x):
//
// Large h (h >= 1). |D| <= 2, so the sweep's right-hand sides are at most
// 4/h, and the system (diagonal 4h/3 against two off-diagonals h/3) keeps
// |c| <= max(1/2, (4/h)/(2h/3)) <= 6. The cubic table then has |T1| <= 2 + 6h
// and |T3| <= 4/h, and a piece evaluated at t < h forms terms of at most
// 6h^2 each: |S3| <= 20h^2 and its error <= 21h^2. Summed over at most 97
// sample points that is 2100h^2; the picture's value range and the order
// study stay below it. The Hermite and parabolic tables only shrink with h.
// The worst value, 2100h^2, is finite for h <= 1e150 with a margin of 1e5;
// the sweep's 4h and the picture's spans are far smaller.
//
// Small h (h < 1). The half-step check keeps every |x| below h*2^53, so the
// rounding of sin near x, like that of x + h, is at most about h, and
// |D| <= 6h at worst. The Hermite table divides D by h three times:
// |T3| <= 2/h^2 + 12/h^2 = 14/h^2. The cubic sweep gives |c| <= 18/h and
// |T3| <= 12/h^2. Evaluated at t < h, every term is again at most 24h. The
// worst value, 14/h^2, is finite for h >= 1e-150 with a margin of 1e7.
//
// Neither bound is near a grid of ordinary size; both lie near the top of the
// double range, where an overflow is possible at all.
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
    if (!half_step_advances(grid)) {
        return GridFault::step_too_small;
    }
    if (grid.h < SMALLEST_STEP) {
        return GridFault::step_below_range;
    }
    if (grid.h > LARGEST_STEP) {
        return GridFault::step_above_range;
    }
    return GridFault::none;
}
