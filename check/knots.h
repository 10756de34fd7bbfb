// The nodes of a run: the uniform grid typed in (or given as arguments),
// its Chebyshev nodes, a node set, and the pieces between them as the
// program samples them.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <splines/pieces.h>

#include "grid.h"

// The pieces of a run. Piece i starts at node x()[i] and is a polynomial
// in t = x - x_i; a point belongs to piece i when x_i <= point < right_end(i).
//
// Wherever the pieces meet, the right end of piece i is the next node and
// its width the difference of the two. The uniform grid of the built-in
// sin x keeps the points it has always been computed at (formed_grid.h):
// its knots remember the grid they were formed from, and a piece's right
// end is x_i + h and its width h.
//
// The nodes are held once, shared with the splines built on them.
struct Knots {
    splines::SharedNodes nodes = std::make_shared<const std::vector<double>>();
    Grid formed{0, 0.0, 0.0};  // the grid of the formed points; N = 0 where the pieces meet

    const std::vector<double>& x() const { return *nodes; }
    std::size_t pieces() const { return nodes->size() - 1; }
    bool is_formed() const { return formed.N > 0; }
    double right_end(std::size_t i) const {
        return is_formed() ? x()[i] + formed.h : x()[i + 1];
    }
    double width(std::size_t i) const { return is_formed() ? formed.h : x()[i + 1] - x()[i]; }
};

// Knots on the nodes `x`, whose pieces meet.
Knots node_set_knots(std::vector<double> x);

// The knots of the uniform grid for a typed function: every node i*h + x0,
// the pieces meeting at them.
Knots grid_knots(const Grid& grid);

// The width of every piece of `knots`, as the builders take them.
std::vector<double> piece_widths(const Knots& knots);

// The N Chebyshev-Lobatto nodes on [a, b] = [x0, x0 + (N-1)h]:
// x_k = c + r*sin(pi*(2k - N + 1)/(2N - 2)), c = (a + b)/2, r = (b - a)/2,
// with x_0 = a and x_{N-1} = b exactly. The sine's argument is odd in k
// about the middle, so the nodes are symmetric about c to the last bit.
// Requires N >= 2.
std::vector<double> chebyshev_nodes(const Grid& grid);
