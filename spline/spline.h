// Shared types of the spline builders: the uniform grid, the test function,
// the coefficient table and its printer, and the three builders, one source
// file each (cubic.cpp, hermite.cpp, parabolic.cpp).
#pragma once

#include <cstdint>

// Size of every table dimension and work array, hence the largest node count.
constexpr int TABLE_CAPACITY = 50;

// The uniform grid typed in by the user. Node positions are never stored:
// node i is always formed as i*h + x0 (see node_position).
struct Grid {
    std::int32_t N;  // node count; the grid has N - 1 intervals
    double x0;       // position of node 0
    double h;        // distance between neighbouring nodes
};

// Coefficient table: entry [k][i] is the factor of t^k of the piece on
// interval i, S_i(x) = T[0][i] + T[1][i]*t + T[2][i]*t^2 + T[3][i]*t^3 with
// t = x - x_i. Only rows 0..3 are used; the table is never cleared, every entry
// read has been written by its builder first.
using CoeffTable = double[TABLE_CAPACITY][TABLE_CAPACITY];

// The test function and its first and second derivatives.
double f(double x);
double df(double x);
double d2f(double x);

// Position of node i: the index converted to double, times h, plus x0.
// Nothing accumulates h along the grid.
inline double node_position(int i, double h, double x0) {
    return static_cast<double>(i) * h + x0;
}

// Piece `pos` of a table at t = x - x_pos: T0 + T1*t + T2*t^2 + T3*t^3 for
// the cubic and Hermite tables, T0 + T1*t + T2*t^2 for the parabolic one.
// The terms are added left to right as written in the bodies; that order
// fixes the rounding of every value the program prints or draws.
inline double cubic_piece(const CoeffTable& T, int pos, double t) {
    return t * T[1][pos] + T[0][pos] + t * T[2][pos] * t + t * T[3][pos] * t * t;
}
inline double parabolic_piece(const CoeffTable& T, int pos, double t) {
    return t * T[1][pos] + T[0][pos] + t * T[2][pos] * t;
}

// The test function and the three splines at one point x of interval pos.
struct PointValues {
    double F;
    double S3;
    double S3H;
    double S2;
};

// Evaluates the function and the three tables at x, with t = x - x_pos
// formed from the node. Requires 0 <= pos <= N-2 and the tables filled.
inline PointValues evaluate_point(const Grid& grid, const CoeffTable& cubic,
                                  const CoeffTable& hermite, const CoeffTable& parabolic,
                                  int pos, double x) {
    const double t = x - node_position(pos, grid.h, grid.x0);
    return {f(x), cubic_piece(cubic, pos, t), cubic_piece(hermite, pos, t),
            parabolic_piece(parabolic, pos, t)};
}

// Point j of the K + 1 evenly spaced points of interval pos, both ends
// included: x_pos + j*(h/K). Requires 0 <= j <= K.
inline double dense_point(const Grid& grid, int pos, int j, int K) {
    return node_position(pos, grid.h, grid.x0) + static_cast<double>(j) * (grid.h / K);
}

// Writes intervals 0..N-2 of `table` to standard output, one line per
// interval: "(", then for k = 0..K-1 entry [k][i] as "% 6.2f" and a blank,
// then ")\n". Requires 2 <= N <= TABLE_CAPACITY and 1 <= K <= 4.
void print_coeff_table(const CoeffTable& table, int N, int K);

// Cubic spline with S''(x) = d2f(x) at both ends. Solves the tridiagonal
// system for c_i = S''(x_i)/2 into c[0..N-1]. Requires 2 <= N <= TABLE_CAPACITY
// and h > 0.
void solve_cubic_sweep(double (&c)[TABLE_CAPACITY], int N, double h, double x0);

// Fills rows 0..3 of the cubic table over columns 0..N-2 (and row 2 in
// column N-1) from the c array that solve_cubic_sweep left.
void build_cubic_table(const Grid& grid, const double (&c)[TABLE_CAPACITY],
                       CoeffTable& table);

// Cubic stage: sweep into c, fill the table, print its header and matrix.
void run_cubic_stage(const Grid& grid, double (&c)[TABLE_CAPACITY], CoeffTable& table);

// Fills rows 0..3 of the Hermite table over columns 0..N-2: on every interval
// the cubic that matches f and df at both of its ends.
void build_hermite_table(const Grid& grid, CoeffTable& table);

// Hermite stage: fill the table, print its header and matrix.
void run_hermite_stage(const Grid& grid, CoeffTable& table);

// Fills rows 0..2 of the parabolic table over columns 0..N-2: parabolas
// through both ends of each interval, slope continuous at the inner nodes and
// equal to df(x0) at the first node.
void build_parabolic_table(const Grid& grid, CoeffTable& table);

// Parabolic stage: fill the table, print its header and its three-column matrix.
void run_parabolic_stage(const Grid& grid, CoeffTable& table);

// Runs the four builders for `grid` in the stages' order, printing nothing.
void build_all_splines(const Grid& grid, double (&c)[TABLE_CAPACITY], CoeffTable& cubic,
                       CoeffTable& hermite, CoeffTable& parabolic);
