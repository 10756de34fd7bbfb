// The sweep and the cyclic solve against a dense elimination of the same
// systems.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "dense_solve.h"
#include "tridiagonal.h"

namespace {

using splines::solve_cyclic;
using splines::solve_tridiagonal;
using splines::Tridiagonal;

// Every row's diagonal exceeds the sum of its off-diagonals by at least
// DOMINANCE_MARGIN times that sum plus a constant, so the systems are far
// from singular (condition number a few units): both solves are then
// accurate to a few roundings of the largest unknown (about 2 seen).
constexpr double DOMINANCE_MARGIN = 0.1;
constexpr double SOLVE_TOLERANCE = 8 * std::numeric_limits<double>::epsilon();

// A random diagonally dominant system of m rows: off-diagonals in [-1, 1],
// right sides in [-10, 10], each diagonal of either sign.
Tridiagonal random_system(std::mt19937_64& random, std::size_t m) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    Tridiagonal system{std::vector<double>(m), std::vector<double>(m), std::vector<double>(m),
                       std::vector<double>(m)};
    for (std::size_t i = 0; i < m; ++i) {
        system.l[i] = unit(random);
        system.u[i] = unit(random);
        const double off = std::fabs(system.l[i]) + std::fabs(system.u[i]);
        const double d = off * (1 + DOMINANCE_MARGIN) + 0.1 + std::fabs(unit(random));
        system.d[i] = unit(random) < 0 ? -d : d;
        system.r[i] = 10 * unit(random);
    }
    return system;
}

double largest_magnitude(const std::vector<double>& v) {
    double largest = 0.0;
    for (const double x : v) {
        largest = std::max(largest, std::fabs(x));
    }
    return largest;
}

TEST(Tridiagonal, sweep_agrees_with_a_dense_solve_with_known_neighbours) {
    std::mt19937_64 random(20250119);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (const std::size_t m : {1u, 2u, 3u, 5u, 17u, 200u}) {
        for (int trial = 0; trial < 5; ++trial) {
            SCOPED_TRACE(::testing::Message() << "m=" << m << " trial " << trial);
            const Tridiagonal system = random_system(random, m);
            const double before = 5 * unit(random);
            const double after = 5 * unit(random);
            // The known neighbours move to the right side.
            Matrix A(m, std::vector<double>(m, 0.0));
            std::vector<double> b = system.r;
            for (std::size_t i = 0; i < m; ++i) {
                A[i][i] = system.d[i];
                if (i > 0) {
                    A[i][i - 1] = system.l[i];
                }
                if (i + 1 < m) {
                    A[i][i + 1] = system.u[i];
                }
            }
            b[0] -= system.l[0] * before;
            b[m - 1] -= system.u[m - 1] * after;
            const std::vector<double> expected = dense_solve(A, b);

            std::vector<double> c(m);
            solve_tridiagonal(system, before, after, c.data());
            const double scale = largest_magnitude(expected);
            for (std::size_t i = 0; i < m; ++i) {
                EXPECT_NEAR(c[i], expected[i], SOLVE_TOLERANCE * scale) << "c[" << i << "]";
            }
        }
    }
}

TEST(Tridiagonal, cyclic_solve_agrees_with_a_dense_solve) {
    std::mt19937_64 random(20250120);
    for (const std::size_t m : {3u, 4u, 9u, 200u}) {
        for (int trial = 0; trial < 5; ++trial) {
            SCOPED_TRACE(::testing::Message() << "m=" << m << " trial " << trial);
            const Tridiagonal system = random_system(random, m);
            // Row 0's l multiplies the last unknown, row m-1's u the first.
            Matrix A(m, std::vector<double>(m, 0.0));
            for (std::size_t i = 0; i < m; ++i) {
                A[i][i] += system.d[i];
                A[i][(i + m - 1) % m] += system.l[i];
                A[i][(i + 1) % m] += system.u[i];
            }
            const std::vector<double> expected = dense_solve(A, system.r);

            std::vector<double> c(m);
            solve_cyclic(system, c.data());
            const double scale = largest_magnitude(expected);
            for (std::size_t i = 0; i < m; ++i) {
                EXPECT_NEAR(c[i], expected[i], SOLVE_TOLERANCE * scale) << "c[" << i << "]";
            }
        }
    }
}

}  // namespace
