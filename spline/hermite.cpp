// Cubic Hermite spline: on each interval the cubic matching f and f' at both ends.
#include "spline.h"

#include "console.h"
#include "messages.h"

// With D = f(x_i + h) - f(x_i):
//     T2 = 3D/h^2 - (2f'(x_i) + f'(x_i + h))/h,
//     T3 = (f'(x_i) + f'(x_i + h))/h^2 - 2D/h^3,
// the divisions by h made one at a time. Each row has its own pass.
void build_hermite_table(const Grid& grid, CoeffTable& table) {
    const int N = grid.N;
    const double h = grid.h;

    for (int i = 0; i <= N - 2; ++i) {
        table[0][i] = f(node_position(i, h, grid.x0));
    }
    for (int i = 0; i <= N - 2; ++i) {
        table[1][i] = df(node_position(i, h, grid.x0));
    }
    for (int i = 0; i <= N - 2; ++i) {
        const double x = node_position(i, h, grid.x0);
        table[2][i] = (f(x + h) - f(x)) / h / h * 3 - (df(x) * 2 + df(x + h)) / h;
    }
    for (int i = 0; i <= N - 2; ++i) {
        const double x = node_position(i, h, grid.x0);
        table[3][i] = (df(x) + df(x + h)) / h / h + (f(x + h) - f(x)) / h / h / h * (-2);
    }
}

void run_hermite_stage(const Grid& grid, CoeffTable& table) {
    build_hermite_table(grid, table);
    print_text(HERMITE_HEADER);
    print_coeff_table(table, grid.N, 4);
}
