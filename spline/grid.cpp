// The test function and the coefficient matrix printer.
#include "spline.h"

#include <cmath>
#include <cstdio>
#include <iostream>

double f(double x) { return std::sin(x); }

double df(double x) { return std::cos(x); }

double d2f(double x) { return -std::sin(x); }

// The entries go out through printf, the brackets and blanks through the
// output stream; the stream is synchronised with stdio, so both reach stdout
// in the order written.
void print_coeff_table(const CoeffTable& table, int N, int K) {
    for (int i = 0; i <= N - 2; ++i) {
        std::cout << "(";
        for (int k = 0; k < K; ++k) {
            std::printf("% 6.2f", table[k][i]);
            std::cout << " ";
        }
        std::cout << ")\n";
    }
}

void build_all_splines(const Grid& grid, double (&c)[TABLE_CAPACITY], CoeffTable& cubic,
                       CoeffTable& hermite, CoeffTable& parabolic) {
    solve_cubic_sweep(c, grid.N, grid.h, grid.x0);
    build_cubic_table(grid, c, cubic);
    build_hermite_table(grid, hermite);
    build_parabolic_table(grid, parabolic);
}
