// The uniform grid: N nodes from x0 with step h, and the half-step walk
// that gives its sample points.
#pragma once

#include <cstdint>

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

// The half-step walk of the uniform grid: x0 + h/2 first, then each one
// h/2 + the one before, while x <= N*h + x0 (one step beyond the last node).
// The point is accumulated, never recomputed from a counter.
inline double first_sample_point(const Grid& grid) { return grid.x0 + grid.h * 0.5; }
inline double next_sample_point(const Grid& grid, double x) { return grid.h * 0.5 + x; }
inline double sweep_end(const Grid& grid) {
    return static_cast<double>(grid.N) * grid.h + grid.x0;
}
