#include "tridiagonal.h"

namespace splines {

void solve_tridiagonal(const Tridiagonal& system, double before, double after, double* c) {
    const std::size_t m = system.d.size();
    std::vector<double> P(m);
    std::vector<double> Q(m);
    double P_previous = 0;
    double Q_previous = before;
    for (std::size_t i = 0; i < m; ++i) {
        const double divisor = system.l[i] * P_previous + system.d[i];
        P[i] = -system.u[i] / divisor;
        Q[i] = (system.r[i] - system.l[i] * Q_previous) / divisor;
        P_previous = P[i];
        Q_previous = Q[i];
    }
    double next = after;
    for (std::size_t j = m; j-- > 0;) {
        c[j] = P[j] * next + Q[j];
        next = c[j];
    }
}

// With alpha = l[0] (row 0, column m-1), beta = u[m-1] (row m-1, column 0)
// and gamma = -d[0], the matrix is A' + w v^T, w = (gamma, 0, .., 0, beta),
// v = (1, 0, .., 0, alpha/gamma), where A' is tridiagonal with
// d'[0] = d[0] - gamma and d'[m-1] = d[m-1] - alpha*beta/gamma. Solving
// A' y = r and A' z = w gives c = y - (v.y)/(1 + v.z) z.
void solve_cyclic(const Tridiagonal& system, double* c) {
    const std::size_t m = system.d.size();
    const double alpha = system.l[0];
    const double beta = system.u[m - 1];
    const double gamma = -system.d[0];

    Tridiagonal reduced = system;
    reduced.l[0] = 0;
    reduced.u[m - 1] = 0;
    reduced.d[0] = system.d[0] - gamma;
    reduced.d[m - 1] = system.d[m - 1] - alpha * beta / gamma;

    std::vector<double> y(m);
    solve_tridiagonal(reduced, 0, 0, y.data());
    reduced.r.assign(m, 0.0);
    reduced.r[0] = gamma;
    reduced.r[m - 1] = beta;
    std::vector<double> z(m);
    solve_tridiagonal(reduced, 0, 0, z.data());

    const double vy = y[0] + alpha / gamma * y[m - 1];
    const double vz = z[0] + alpha / gamma * z[m - 1];
    const double factor = vy / (1 + vz);
    for (std::size_t i = 0; i < m; ++i) {
        c[i] = y[i] - factor * z[i];
    }
}

}  // namespace splines
