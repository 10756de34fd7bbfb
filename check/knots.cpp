/*
 * Makes node vectors and wraps them as Knots, moved into shared const storage with formed.N left
 * at 0, so that neighbouring pieces meet at the nodes.
 */
#include "knots.h"

#include <cmath>
#include <utility>

Knots node_set_knots(std::vector<double> x) {
    Knots knots;
    knots.nodes = std::make_shared<const std::vector<double>>(std::move(x));
    return knots;
}

Knots grid_knots(const Grid& grid) {
    std::vector<double> x(static_cast<std::size_t>(grid.N));
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = node_position(static_cast<int>(i), grid.h, grid.x0);
    }
    return node_set_knots(std::move(x));
}

std::vector<double> piece_widths(const Knots& knots) {
    // Needs at least one node: pieces() subtracts 1 from an unsigned size.
    std::vector<double> w(knots.pieces());
    for (std::size_t i = 0; i < w.size(); ++i) {
        w[i] = knots.width(i);
    }
    return w;
}

std::vector<double> chebyshev_nodes(const Grid& grid) {
    const int N = grid.N;
    const double a = grid.x0;
    const double b = node_position(N - 1, grid.h, grid.x0);
    const double c = (a + b) / 2;
    const double r = (b - a) / 2;
    const double pi = std::acos(-1.0);
    std::vector<double> x(static_cast<std::size_t>(N));
    for (int k = 0; k < N; ++k) {
        // For N = 5 the numerators are -4, -2, 0, 2, 4 over 8, so the sine runs from -1 to 1.
        x[static_cast<std::size_t>(k)] =
            c + r * std::sin(pi * static_cast<double>(2 * k - N + 1) / static_cast<double>(2 * N - 2));
    }
    // Rounding in c + r*sin may miss the ends, so they are set outright.
    x.front() = a;
    x.back() = b;
    return x;
}
