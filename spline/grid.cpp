// Storage of a grid's splines, and the four builders in the program's order.
#include <cmath>

#include "spline.h"

// Carves one block of doubles into the arrays of a set: n, then 3n, then COEFF_ROWS * n for each
// table, which adds up to `needed`. The storage grows and is not shrunk here, and each call hands
// out the same memory from its start, so a new view overlaps the previous one, and one that grows
// the storage leaves earlier pointers dangling.
SplineSet GrownSplines::view(int N) {
    const std::size_t n = static_cast<std::size_t>(N);
    const std::size_t needed = n * (4 + COEFF_ROWS * SPLINE_COUNT);
    if (storage.size() < needed) {
        storage.resize(needed);
    }
    // Read only after the resize, which may move the block.
    double* next = storage.data();
    const auto take = [&](std::size_t count) {
        double* block = next;
        next += count;
        return block;
    };
    SplineSet set{take(n), take(3 * n), {}};
    for (CoeffRows& table : set.table) {
        table = {take(COEFF_ROWS * n), static_cast<std::ptrdiff_t>(n)};
    }
    return set;
}

// The sweep comes first because the cubic table is built from the set.c handed to it.
void build_all_splines(const Function& fn, const Grid& grid, SplineSet& set) {
    solve_cubic_sweep(fn, set.c, grid.N, grid.h, grid.x0, set.work);
    build_cubic_table(fn, grid, set.c, set.table[CUBIC]);
    build_hermite_table(fn, grid, set.table[HERMITE]);
    build_parabolic_table(fn, grid, set.table[PARABOLIC]);
}

bool tables_finite(const Grid& grid, const SplineSet& set) {
    // Rows used by each table, and row 2 of the cubic one in column N-1.
    constexpr int ROWS_USED[SPLINE_COUNT] = {4, 4, 3};
    for (int s = 0; s < SPLINE_COUNT; ++s) {
        for (int k = 0; k < ROWS_USED[s]; ++k) {
            for (int i = 0; i <= grid.N - 2; ++i) {
                if (!std::isfinite(set.table[s][k][i])) {
                    return false;
                }
            }
        }
    }
    return std::isfinite(set.table[CUBIC][2][grid.N - 1]);
}
