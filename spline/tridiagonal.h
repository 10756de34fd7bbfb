// Tridiagonal solves for the cubic spline, apart from where their rows come
// from: the forward sweep with back substitution, and the cyclic system of
// periodic ends by Sherman-Morrison on top of it. O(m) time, no matrix.
#pragma once

#include <cstddef>
#include <vector>

namespace splines {

// The rows i = 0 .. m-1 of
//     l[i]*c[i-1] + d[i]*c[i] + u[i]*c[i+1] = r[i]
// with c[-1] = before and c[m] = after known (pass 0 where a row has no such
// neighbour, l[0] = 0 or u[m-1] = 0).
struct Tridiagonal {
    std::vector<double> l, d, u, r;
};

// Solves `system` for c[0..m-1] by the sweep c[i] = P[i]*c[i+1] + Q[i]:
// P[-1] = 0, Q[-1] = before; with m_i = l[i]*P[i-1] + d[i],
// P[i] = -u[i]/m_i, Q[i] = (r[i] - l[i]*Q[i-1])/m_i; then
// c[i] = P[i]*c[i+1] + Q[i] from c[m] = after down to i = 0. Requires a
// system whose divisors do not vanish (diagonally dominant). m >= 1.
void solve_tridiagonal(const Tridiagonal& system, double before, double after, double* c);

// Solves the cyclic system: rows as above, with row 0's l[0] multiplying
// c[m-1] and row m-1's u[m-1] multiplying c[0]. Requires m >= 3 and a
// diagonally dominant system.
void solve_cyclic(const Tridiagonal& system, double* c);

}  // namespace splines
