// Parabolic (quadratic) interpolating spline with S'(x_0) = f'(x_0).
#include "spline.h"

// Slopes by recurrence, b_k = 2(y_k - y_{k-1})/h - b_{k-1}, which keeps S'
// continuous at node k; then a_k = (b_{k+1} - b_k)/(2h) on all intervals but
// the last, whose a is chosen so that its parabola ends on f(x_{N-1}).
// No slope is formed for the last node.
void build_parabolic_table(const Function& fn, const Grid& grid, CoeffRows table) {
    const int N = grid.N;
    const double h = grid.h;

    for (int i = 0; i <= N - 2; ++i) {
        table[0][i] = f(fn, node_position(i, h, grid.x0));
    }
    table[1][0] = df(fn, grid.x0);
    for (int k = 1; k <= N - 2; ++k) {
        const double x = node_position(k - 1, h, grid.x0);
        table[1][k] = (f(fn, x + h) - f(fn, x)) * 2 / h - table[1][k - 1];
    }
    for (int k = 0; k <= N - 3; ++k) {
        table[2][k] = (table[1][k + 1] - table[1][k]) * 0.5 / h;
    }
    const double x = node_position(N - 2, h, grid.x0);
    table[2][N - 2] = (f(fn, x + h) - f(fn, x)) / h / h - table[1][N - 2] / h;
}
