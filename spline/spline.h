// Shared types of the spline builders: the uniform grid, the coefficient
// tables and where one grid's builders leave their work, and the three
// builders, one source file each (cubic.cpp, hermite.cpp, parabolic.cpp).
// The builders only compute; the report in app/ prints what they left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "function.h"

// Size of every table dimension and work array of the typed grid, hence its
// largest node count. The order study's refined grids are not bound by it.
constexpr int TABLE_CAPACITY = 50;

// The uniform grid. Node positions are never stored: node i is formed as
// i*h + x0 (node_position). The builders form the right end of interval i
// as x_i + h and the last node as (N*h + x0) - h, and those exact points fix
// the printed digits: a tidy-up must not replace them by (i+1)*h + x0.
struct Grid {
    std::int32_t N;  // node count; the grid has N - 1 intervals
    double x0;       // position of node 0
    double h;        // distance between neighbouring nodes
};

// Coefficient table of the typed grid: entry [k][i] is the factor of t^k of
// the piece on interval i, S_i(x) = T[0][i] + T[1][i]*t + T[2][i]*t^2 +
// T[3][i]*t^3 with t = x - x_i. Only rows 0..3 are used; the table is never
// cleared, every entry read has been written by its builder first.
using CoeffTable = double[TABLE_CAPACITY][TABLE_CAPACITY];

// Rows 0..3 of a coefficient table, each with room for the grid's N
// columns, row k starting `stride` entries after row k-1: a CoeffTable's
// rows, or rows of any length for a refined grid.
constexpr int COEFF_ROWS = 4;
struct CoeffRows {
    double* first;
    std::ptrdiff_t stride;
    double* operator[](int k) const { return first + k * stride; }
};

inline CoeffRows rows_of(CoeffTable& table) { return {table[0], TABLE_CAPACITY}; }

// The three splines, in the order the program builds and prints them.
enum Spline { CUBIC, HERMITE, PARABOLIC, SPLINE_COUNT };

// Where the builders of one grid leave their work.
struct SplineSet {
    double* c;      // N entries: c_i = S''(x_i)/2 of the cubic spline
    double* work;   // 3N entries: the sweep's r, P and Q
    CoeffRows table[SPLINE_COUNT];
};

// Storage for the typed grid, N <= TABLE_CAPACITY, in fixed arrays.
struct FixedSplines {
    double c[TABLE_CAPACITY];
    double work[3 * TABLE_CAPACITY];
    CoeffTable table[SPLINE_COUNT];

    SplineSet view() {
        return {c, work, {rows_of(table[CUBIC]), rows_of(table[HERMITE]),
                          rows_of(table[PARABOLIC])}};
    }
};

// Storage for a grid of any node count, grown as needed and reused.
struct GrownSplines {
    std::vector<double> storage;

    // Room for N nodes; the view stays valid until the next call.
    SplineSet view(int N);
};

// Position of node i: the index converted to double, times h, plus x0.
// Nothing accumulates h along the grid.
inline double node_position(int i, double h, double x0) {
    return static_cast<double>(i) * h + x0;
}

// Piece `pos` of a table at t = x - x_pos: T0 + T1*t + T2*t^2 + T3*t^3 for
// the cubic and Hermite tables, T0 + T1*t + T2*t^2 for the parabolic one.
// The terms are added left to right as written in the bodies; that order
// fixes the rounding of every value the program prints or draws.
inline double cubic_piece(const CoeffRows& T, int pos, double t) {
    return t * T[1][pos] + T[0][pos] + t * T[2][pos] * t + t * T[3][pos] * t * t;
}
inline double parabolic_piece(const CoeffRows& T, int pos, double t) {
    return t * T[1][pos] + T[0][pos] + t * T[2][pos] * t;
}

// The function and the three splines at one point x.
struct PointValues {
    double F;
    double S[SPLINE_COUNT];
};

// Evaluates the function and the three tables at x of interval pos, with
// t = x - x_pos formed from the node. Requires 0 <= pos <= N-2 and the
// tables filled.
inline PointValues evaluate_point(const Function& fn, const Grid& grid, const SplineSet& set,
                                  int pos, double x) {
    const double t = x - node_position(pos, grid.h, grid.x0);
    return {f(fn, x),
            {cubic_piece(set.table[CUBIC], pos, t), cubic_piece(set.table[HERMITE], pos, t),
             parabolic_piece(set.table[PARABOLIC], pos, t)}};
}

// Point j of the K + 1 evenly spaced points of interval pos, both ends
// included: x_pos + j*(h/K). Requires 0 <= j <= K.
inline double dense_point(const Grid& grid, int pos, int j, int K) {
    return node_position(pos, grid.h, grid.x0) + static_cast<double>(j) * (grid.h / K);
}

// Cubic spline with S''(x) = d2f(x) at both ends. Solves the tridiagonal
// system for c_i = S''(x_i)/2 into c[0..N-1], using work[0..3N-1].
// Requires N >= 2 and h > 0.
void solve_cubic_sweep(const Function& fn, double* c, int N, double h, double x0, double* work);

// Fills rows 0..3 of the cubic table over columns 0..N-2 (and row 2 in
// column N-1) from the c array that solve_cubic_sweep left.
void build_cubic_table(const Function& fn, const Grid& grid, const double* c, CoeffRows table);

// Fills rows 0..3 of the Hermite table over columns 0..N-2: on every interval
// the cubic that matches f and f' at both of its ends.
void build_hermite_table(const Function& fn, const Grid& grid, CoeffRows table);

// Fills rows 0..2 of the parabolic table over columns 0..N-2: parabolas
// through both ends of each interval, slope continuous at the inner nodes and
// equal to f'(x0) at the first node.
void build_parabolic_table(const Function& fn, const Grid& grid, CoeffRows table);

// Runs the four builders for `grid` in the program's order: the sweep, then
// the cubic, Hermite and parabolic tables. Requires N >= 2, h > 0 and `set`
// with room for N nodes.
void build_all_splines(const Function& fn, const Grid& grid, SplineSet& set);

// True when every entry that the builders wrote for `grid` is finite.
bool tables_finite(const Grid& grid, const SplineSet& set);
