// Cubic interpolating spline, end conditions S''(x_0) = f''(x_0) and
// S''(x_{N-1}) = f''(x_{N-1}), quadratic coefficients by a tridiagonal sweep.
#include "spline.h"

namespace {

// The double nearest one third: the formulas multiply by it, never divide by 3.
constexpr double ONE_THIRD = 1.0 / 3.0;

}  // namespace

// With c_i = S''(x_i)/2, continuity of S' at inner node i gives
//
//     a*c[i-1] + b*c[i] + a*c[i+1] = r[i],    i = 1 .. N-2,
//     a = h/3,  b = 4h/3,
//     r[i] = (y[i+1] - y[i])/h - (y[i] - y[i-1])/h,
//
// with c[0] and c[N-1] fixed by the end conditions. Forward sweep
// c[i] = P[i]*c[i+1] + Q[i], then back substitution from c[N-1].
void solve_cubic_sweep(const Function& fn, double* c, int N, double h, double x0, double* work) {
    double* const r = work;
    double* const P = work + N;
    double* const Q = work + 2 * N;

    // The last node as (N*h + x0) - h, not (N-1)*h + x0: the two can differ
    // in the last bit, and this one fixes the printed digits.
    c[0] = d2f(fn, x0) * 0.5;
    c[N - 1] = d2f(fn, (static_cast<double>(N) * h + x0) - h) * 0.5;

    for (int i = 1; i <= N - 2; ++i) {
        const double p = node_position(i - 1, h, x0);
        r[i] = (f(fn, p + 2 * h) - f(fn, p + h)) / h - (f(fn, p + h) - f(fn, p)) / h;
    }

    const double a = h * ONE_THIRD;
    const double b = (4 * h) * ONE_THIRD;

    P[0] = 0;
    Q[0] = c[0];
    for (int i = 1; i <= N - 2; ++i) {
        const double m = a * P[i - 1] + b;  // at least b - a > 0 for h > 0
        P[i] = -a / m;
        Q[i] = (r[i] - a * Q[i - 1]) / m;
    }

    for (int j = N - 2; j >= 1; --j) {
        c[j] = P[j] * c[j + 1] + Q[j];
    }
}

// b_i = (y_{i+1} - y_i)/h - (c_{i+1} + 2c_i)*h/3,  d_i = (c_{i+1} - c_i)/(3h).
// Row 2 keeps c in column N-1 as well, for rows 1 and 3 of the last interval.
void build_cubic_table(const Function& fn, const Grid& grid, const double* c, CoeffRows table) {
    const int N = grid.N;
    const double h = grid.h;

    for (int i = 0; i <= N - 2; ++i) {
        table[0][i] = f(fn, node_position(i, h, grid.x0));
    }
    for (int i = 0; i <= N - 1; ++i) {
        table[2][i] = c[i];
    }
    for (int i = 0; i <= N - 2; ++i) {
        const double x = node_position(i, h, grid.x0);
        table[1][i] =
            (f(fn, x + h) - f(fn, x)) / h - (table[2][i + 1] + 2 * table[2][i]) * ONE_THIRD * h;
    }
    for (int i = 0; i <= N - 2; ++i) {
        table[3][i] = (table[2][i + 1] - table[2][i]) * ONE_THIRD / h;
    }
}
