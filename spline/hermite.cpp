// Cubic Hermite spline: on each interval the cubic matching f and f' at both ends.
#include "spline.h"

// With D = f(x_i + h) - f(x_i):
//     T2 = 3D/h^2 - (2f'(x_i) + f'(x_i + h))/h,
//     T3 = (f'(x_i) + f'(x_i + h))/h^2 - 2D/h^3,
// the divisions by h made one at a time. Each row has its own pass.
void build_hermite_table(const Function& fn, const Grid& grid, CoeffRows table) {
    const int N = grid.N;
    const double h = grid.h;

    for (int i = 0; i <= N - 2; ++i) {
        table[0][i] = f(fn, node_position(i, h, grid.x0));
    }
    for (int i = 0; i <= N - 2; ++i) {
        table[1][i] = df(fn, node_position(i, h, grid.x0));
    }
    for (int i = 0; i <= N - 2; ++i) {
        const double x = node_position(i, h, grid.x0);
        table[2][i] =
            (f(fn, x + h) - f(fn, x)) / h / h * 3 - (df(fn, x) * 2 + df(fn, x + h)) / h;
    }
    for (int i = 0; i <= N - 2; ++i) {
        const double x = node_position(i, h, grid.x0);
        table[3][i] = (df(fn, x) + df(fn, x + h)) / h / h +
                      (f(fn, x + h) - f(fn, x)) / h / h / h * (-2);
    }
}
