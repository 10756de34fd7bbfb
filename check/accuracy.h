// Accuracy check: the sample points of a run, the function and the three
// splines at each, their errors and the means. It only computes; the
// report, the picture and the data files print it.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "function.h"
#include "spline.h"

// A sample point and the piece it is evaluated on.
struct SamplePlace {
    double x;
    std::size_t piece;
};

// The half-step walk of the uniform grid: x0 + h/2 first, then each one
// h/2 + the one before, while x <= N*h + x0 (one step beyond the last node).
// The point is accumulated, never recomputed from a counter.
inline double first_sample_point(const Grid& grid) { return grid.x0 + grid.h * 0.5; }
inline double next_sample_point(const Grid& grid, double x) { return grid.h * 0.5 + x; }
inline double sweep_end(const Grid& grid) {
    return static_cast<double>(grid.N) * grid.h + grid.x0;
}

// Index of the first piece with x_pos <= x < right_end(pos), or -1 if x
// lies in none. Every comparison is made afresh, in increasing order.
int find_interval(const Knots& knots, double x);

// The points a run prints, in order. Given the uniform `walk` grid (whose
// walk check_grid has accepted), the half-step walk over `knots`, keeping
// each point that lies in a piece; otherwise each midpoint
// x_i + (x_{i+1} - x_i)/2 and each inner node, computed from the nodes:
// 2n - 3 points for n nodes.
std::vector<SamplePlace> sample_places(const Knots& knots, const Grid* walk);

// One sample point: the function (when there is one) and the three splines.
struct SamplePoint {
    double x;
    double F;
    double S[SPLINE_COUNT];
};

// |F - S| of spline s, as every writer shows it.
inline double sample_error(const SamplePoint& p, int s) { return std::fabs(p.F - p.S[s]); }

// Everything the sampling finds, in its order, and the means.
struct Samples {
    std::vector<SamplePoint> points;
    bool has_function = false;
    bool has_means = false;           // a function, and at least one point
    double means[SPLINE_COUNT] = {};  // each sum of errors divided once by the count
};

// Evaluates the splines at `places`, and the function when `fn` is given;
// the errors are summed in the points' order and each sum is divided by the
// count once.
Samples evaluate_samples(const Function* fn, const Knots& knots, const SplineSet& set,
                         const std::vector<SamplePlace>& places);

// True when every value, error and mean of `samples` is finite.
bool samples_finite(const Samples& samples);
