// The smoothing spline against dense computations done another way: the
// natural spline from its slopes (not its second derivatives), the penalty
// integral of the cardinal natural splines, the penalised sum minimised and
// the influence matrix formed in full; and the refusals of bad data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <splines/smoothing.h>

#include "dense_solve.h"

namespace {

using splines::InfluenceTrace;
using splines::SmoothingFit;
using Vector = std::vector<double>;

// The dense references compute in long double (64 digits of mantissa on
// x86, 11 bits more than double), so that their own rounding, enlarged by
// the condition of W + lambda K near the line, stays below the tolerances.
using Real = long double;
using RealVector = std::vector<Real>;
using RealMatrix = std::vector<RealVector>;

// The dense references solve systems of condition about 1e6 at most on
// these tables; the O(n) solve agrees with them to a few of its roundings.
constexpr double DENSE_TOLERANCE = 1e-9;
// A line is a smoothing spline at every lambda: only the roundings of its
// values remain (a few units of the last digit of the largest |y|).
constexpr double LINE_TOLERANCE = 1e-13;

// The nodes of a table whose widths vary by up to `spread` times, from x0.
Vector uneven_nodes(std::mt19937_64& random, std::size_t n, double spread, double x0 = -1.0) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Vector x(n);
    x[0] = x0;
    for (std::size_t i = 1; i < n; ++i) {
        x[i] = x[i - 1] + std::pow(spread, unit(random)) * 0.3;
    }
    return x;
}

Vector noisy_values(std::mt19937_64& random, const Vector& x, double noise) {
    std::normal_distribution<double> normal(0.0, noise);
    Vector y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        y[i] = std::sin(x[i]) + 0.5 * x[i] + normal(random);
    }
    return y;
}

Vector random_weights(std::mt19937_64& random, std::size_t n) {
    std::uniform_real_distribution<double> unit(0.2, 5.0);
    Vector w(n);
    for (double& wi : w) {
        wi = unit(random);
    }
    return w;
}

double largest_magnitude(const Vector& v) {
    double largest = 0.0;
    for (const double a : v) {
        largest = std::max(largest, std::fabs(a));
    }
    return largest;
}

// ---- The dense references ------------------------------------------------

// The natural interpolating cubic through (x, y) by its slopes m: with
// delta_i the chords, continuity of S'' at inner node i,
//     m_{i-1}/h_{i-1} + 2 (1/h_{i-1} + 1/h_i) m_i + m_{i+1}/h_i
//         = 3 (delta_{i-1}/h_{i-1} + delta_i/h_i),
// and S'' = 0 at the ends, 2 m_0 + m_1 = 3 delta_0 and
// m_{n-2} + 2 m_{n-1} = 3 delta_{n-2}, solved in full.
RealVector natural_slopes(const Vector& x, const RealVector& y) {
    const std::size_t n = x.size();
    RealMatrix A(n, RealVector(n, 0.0L));
    RealVector b(n, 0.0L);
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) {
            const Real h = Real(x[i]) - Real(x[i - 1]);
            const Real delta = (y[i] - y[i - 1]) / h;
            A[i][i - 1] += 1 / h;
            A[i][i] += 2 / h;
            b[i] += 3 * delta / h;
        }
        if (i + 1 < n) {
            const Real h = Real(x[i + 1]) - Real(x[i]);
            const Real delta = (y[i + 1] - y[i]) / h;
            A[i][i + 1] += 1 / h;
            A[i][i] += 2 / h;
            b[i] += 3 * delta / h;
        }
    }
    return dense_solve(A, b);
}

RealVector real(const Vector& v) {
    return RealVector(v.begin(), v.end());
}

// S'' at both ends of piece i of the cubic with values y and slopes m:
// (6 delta - 4 m_i - 2 m_{i+1})/h at the left, (-6 delta + 2 m_i + 4 m_{i+1})/h
// at the right.
void piece_curvatures(const Vector& x, const RealVector& y, const RealVector& m, std::size_t i,
                      Real& left, Real& right) {
    const Real h = Real(x[i + 1]) - Real(x[i]);
    const Real delta = (y[i + 1] - y[i]) / h;
    left = (6 * delta - 4 * m[i] - 2 * m[i + 1]) / h;
    right = (-6 * delta + 2 * m[i] + 4 * m[i + 1]) / h;
}

// K with integral S''^2 = g^T K g for the natural spline through values g:
// K_jk = integral of phi_j'' phi_k'', phi_j the natural spline through the
// unit vector e_j. S'' is linear on a piece, so the integral over it of
// p'' q'' is h (pL qL/3 + (pL qR + pR qL)/6 + pR qR/3).
RealMatrix penalty_matrix(const Vector& x) {
    const std::size_t n = x.size();
    std::vector<RealVector> left(n, RealVector(n - 1)), right(n, RealVector(n - 1));
    for (std::size_t j = 0; j < n; ++j) {
        RealVector e(n, 0.0L);
        e[j] = 1;
        const RealVector m = natural_slopes(x, e);
        for (std::size_t i = 0; i + 1 < n; ++i) {
            piece_curvatures(x, e, m, i, left[j][i], right[j][i]);
        }
    }
    RealMatrix K(n, RealVector(n, 0.0L));
    for (std::size_t j = 0; j < n; ++j) {
        for (std::size_t k = 0; k < n; ++k) {
            for (std::size_t i = 0; i + 1 < n; ++i) {
                const Real h = Real(x[i + 1]) - Real(x[i]);
                K[j][k] += h * (left[j][i] * left[k][i] / 3 +
                                (left[j][i] * right[k][i] + right[j][i] * left[k][i]) / 6 +
                                right[j][i] * right[k][i] / 3);
            }
        }
    }
    return K;
}

Vector unit_weights_if_empty(const Vector& w, std::size_t n) {
    return w.empty() ? Vector(n, 1.0) : w;
}

// W + lambda K.
RealMatrix normal_matrix(const RealMatrix& K, const Vector& w, double lambda) {
    RealMatrix A = K;
    for (std::size_t j = 0; j < A.size(); ++j) {
        for (Real& a : A[j]) {
            a *= lambda;
        }
        A[j][j] += w[j];
    }
    return A;
}

// The minimum of sum w (y - g)^2 + lambda g^T K g: (W + lambda K) g = W y.
RealVector dense_values(const RealMatrix& K, const Vector& y, const Vector& w_given, double lambda) {
    const std::size_t n = y.size();
    const Vector w = unit_weights_if_empty(w_given, n);
    RealVector b(n);
    for (std::size_t j = 0; j < n; ++j) {
        b[j] = Real(w[j]) * y[j];
    }
    return dense_solve(normal_matrix(K, w, lambda), b);
}

// tr A and n - tr A of A = (W + lambda K)^-1 W, the second as the trace of
// I - A = (W + lambda K)^-1 lambda K (so that it does not cancel either).
InfluenceTrace dense_traces(const RealMatrix& K, const Vector& w_given, double lambda) {
    const std::size_t n = K.size();
    const Vector w = unit_weights_if_empty(w_given, n);
    const RealMatrix A = normal_matrix(K, w, lambda);
    Real trace = 0, complement = 0;
    for (std::size_t j = 0; j < n; ++j) {
        RealVector column(n, 0.0L);
        column[j] = w[j];
        trace += dense_solve(A, column)[j];
        for (std::size_t i = 0; i < n; ++i) {
            column[i] = lambda * K[i][j];
        }
        complement += dense_solve(A, column)[j];
    }
    return InfluenceTrace{static_cast<double>(trace), static_cast<double>(complement)};
}

// V = n sum w (y - g)^2 / (n - tr A)^2.
double dense_score(const RealMatrix& K, const Vector& y, const Vector& w_given, double lambda) {
    const std::size_t n = y.size();
    const Vector w = unit_weights_if_empty(w_given, n);
    const RealVector g = dense_values(K, y, w_given, lambda);
    Real rss = 0;
    for (std::size_t i = 0; i < n; ++i) {
        rss += w[i] * (y[i] - g[i]) * (y[i] - g[i]);
    }
    const Real complement = dense_traces(K, w_given, lambda).complement;
    return static_cast<double>(static_cast<Real>(n) * rss / (complement * complement));
}

// Coefficient k of piece i.
double coefficient(const SmoothingFit& fit, std::size_t i, int k) {
    return fit.spline.coefficient(i, k);
}

// The coefficients of piece i, a0 first.
Vector fit_coefficients(const SmoothingFit& fit, std::size_t i) { return fit.spline.coefficients(i); }

// g(x_i) = y_i - e_i, as the fit has them.
Vector values_of(const SmoothingFit& fit, const Vector& y) {
    Vector g(y.size());
    for (std::size_t i = 0; i < y.size(); ++i) {
        g[i] = y[i] - fit.residuals[i];
    }
    return g;
}

// g''(x_i) at an inner node or the first: twice the piece's quadratic
// coefficient (exact, a power of two).
double second_at_node(const SmoothingFit& fit, std::size_t i) { return 2.0 * coefficient(fit, i, 2); }

// The spline's value, slope, second and third derivative on piece i at t.
double piece_derivative(const SmoothingFit& fit, std::size_t i, double t, int k) {
    const double a[4] = {coefficient(fit, i, 0), coefficient(fit, i, 1), coefficient(fit, i, 2),
                         coefficient(fit, i, 3)};
    switch (k) {
    case 0: return a[0] + t * (a[1] + t * (a[2] + t * a[3]));
    case 1: return a[1] + t * (2.0 * a[2] + t * 3.0 * a[3]);
    case 2: return 2.0 * a[2] + 6.0 * a[3] * t;
    default: return 6.0 * a[3];
    }
}

// The typical lambda of a table, w h^3 with h its mean width.
double natural_lambda(const Vector& x) {
    const double h = (x.back() - x.front()) / static_cast<double>(x.size() - 1);
    return h * h * h;
}

void expect_relative(double actual, double expected, double tolerance, const std::string& what) {
    EXPECT_NEAR(actual, expected, tolerance * std::fabs(expected)) << what;
}

// ---- The tests -------------------------------------------------------------

TEST(SmoothingSpline, zero_lambda_gives_the_natural_interpolating_spline) {
    std::mt19937_64 random(30);
    for (const std::size_t n : {3u, 4u, 7u, 25u}) {
        SCOPED_TRACE(::testing::Message() << n << " rows");
        const Vector x = uneven_nodes(random, n, 20.0);
        const Vector y = noisy_values(random, x, 0.3);
        const SmoothingFit fit = splines::smoothing_fit(x, y, random_weights(random, n), 0.0);
        EXPECT_EQ(values_of(fit, y), y);
        const RealVector m = natural_slopes(x, real(y));
        double slope_scale = 0.0, curvature_scale = 0.0;
        Vector second(n);
        for (std::size_t i = 0; i + 1 < n; ++i) {
            Real left = 0, right = 0;
            piece_curvatures(x, real(y), m, i, left, right);
            second[i] = static_cast<double>(left);
            slope_scale = std::max(slope_scale, std::fabs(static_cast<double>(m[i])));
            curvature_scale = std::max(curvature_scale, std::fabs(second[i]));
        }
        for (std::size_t i = 0; i + 1 < n; ++i) {
            EXPECT_NEAR(coefficient(fit, i, 1), static_cast<double>(m[i]), DENSE_TOLERANCE * slope_scale)
                << "piece " << i;
            EXPECT_NEAR(second_at_node(fit, i), second[i], DENSE_TOLERANCE * curvature_scale) << "node " << i;
        }
        // Natural: g'' = 0 at both ends, the last from the last piece's
        // quadratic and cubic coefficients (2 a2 + 6 a3 h, to their rounding).
        EXPECT_EQ(second_at_node(fit, 0), 0.0);
        const double h_last = x[n - 1] - x[n - 2];
        EXPECT_NEAR(piece_derivative(fit, n - 2, h_last, 2), 0.0, 1e-15 * curvature_scale);
        EXPECT_EQ(fit.influence.trace, static_cast<double>(n));
        EXPECT_EQ(fit.influence.complement, 0.0);
        EXPECT_EQ(fit.weighted_rss, 0.0);
    }
}

// The weighted least-squares line: slope sum w (x - xm)(y - ym) /
// sum w (x - xm)^2 about the weighted means xm, ym.
TEST(SmoothingSpline, a_very_large_lambda_gives_the_weighted_least_squares_line) {
    std::mt19937_64 random(31);
    const std::size_t n = 40;
    const Vector x = uneven_nodes(random, n, 10.0);
    const Vector y = noisy_values(random, x, 0.5);
    const Vector w = random_weights(random, n);
    double sw = 0.0, swx = 0.0, swy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        sw += w[i];
        swx += w[i] * x[i];
        swy += w[i] * y[i];
    }
    const double xm = swx / sw, ym = swy / sw;
    double sxy = 0.0, sxx = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        sxy += w[i] * (x[i] - xm) * (y[i] - ym);
        sxx += w[i] * (x[i] - xm) * (x[i] - xm);
    }
    const double slope = sxy / sxx;
    // At 1e16 times the table's own lambda the spline is the line to about
    // 1e-13 of it (tr A - 2 falls as 1/lambda); at 1e300 the solve works
    // with the penalty alone.
    for (const double factor : {1e16, 1e300}) {
        SCOPED_TRACE(::testing::Message() << "lambda " << factor << " w h^3");
        const SmoothingFit fit = splines::smoothing_fit(x, y, w, factor * natural_lambda(x));
        const Vector g = values_of(fit, y);
        double largest_second = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_NEAR(g[i], ym + slope * (x[i] - xm), 1e-12) << "row " << i;
            largest_second = std::max(largest_second, std::fabs(fit.spline.derivative(x[i], 2)));
        }
        EXPECT_NEAR(fit.influence.trace, 2.0, 1e-10);
        EXPECT_NEAR(largest_second, 0.0, 1e-12);
    }
}

TEST(SmoothingSpline, data_on_a_line_is_reproduced_at_any_lambda) {
    std::mt19937_64 random(32);
    const Vector x = uneven_nodes(random, 30, 1e4, 100.0);
    Vector y(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        y[i] = 3.0 - 2.0 * x[i];
    }
    const Vector w = random_weights(random, x.size());
    const double scale = largest_magnitude(y);
    for (const double lambda : {0.0, 1e-9, 1e-3, 1.0, 1e3, 1e9, 1e30, 1e300}) {
        SCOPED_TRACE(::testing::Message() << "lambda " << lambda);
        const SmoothingFit fit = splines::smoothing_fit(x, y, w, lambda);
        const Vector g = values_of(fit, y);
        for (std::size_t i = 0; i < x.size(); ++i) {
            EXPECT_NEAR(g[i], y[i], LINE_TOLERANCE * scale) << "row " << i;
            EXPECT_NEAR(coefficient(fit, i < x.size() - 1 ? i : i - 1, 1), -2.0, LINE_TOLERANCE * scale);
        }
    }
}

// Tables of 3 to 30 rows with widths and weights of several sizes, at lambda
// from near interpolation to near the line: each trace to 1e-9 of itself.
TEST(SmoothingSpline, traces_agree_with_a_dense_influence_matrix) {
    std::mt19937_64 random(33);
    for (const std::size_t n : {3u, 4u, 5u, 11u, 30u}) {
        for (const bool weighted : {false, true}) {
            const Vector x = uneven_nodes(random, n, 30.0);
            const Vector w = weighted ? random_weights(random, n) : Vector{};
            for (const double factor : {1e-6, 1e-2, 1.0, 1e2, 1e6}) {
                SCOPED_TRACE(::testing::Message() << n << " rows, weighted " << weighted
                                                  << ", lambda " << factor << " w h^3");
                const double lambda = factor * natural_lambda(x);
                const InfluenceTrace expected = dense_traces(penalty_matrix(x), w, lambda);
                const InfluenceTrace t = splines::trace_influence(x, w, lambda);
                expect_relative(t.trace, expected.trace, DENSE_TOLERANCE, "tr A");
                expect_relative(t.complement, expected.complement, DENSE_TOLERANCE, "n - tr A");
                EXPECT_NEAR(t.trace + t.complement, static_cast<double>(n), 1e-12 * static_cast<double>(n));
            }
        }
    }
}

TEST(SmoothingSpline, values_at_a_fixed_lambda_agree_with_a_dense_minimisation) {
    std::mt19937_64 random(34);
    for (const std::size_t n : {3u, 5u, 12u, 40u}) {
        const Vector x = uneven_nodes(random, n, 50.0);
        const Vector y = noisy_values(random, x, 0.2);
        const Vector w = random_weights(random, n);
        for (const double factor : {1e-4, 1.0, 1e4}) {
            SCOPED_TRACE(::testing::Message() << n << " rows, lambda " << factor << " w h^3");
            const double lambda = factor * natural_lambda(x);
            const RealMatrix K = penalty_matrix(x);
            const RealVector expected = dense_values(K, y, w, lambda);
            const SmoothingFit fit = splines::smoothing_fit(x, y, w, lambda);
            const Vector g = values_of(fit, y);
            const double scale = largest_magnitude(y);
            double rss = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                const double residual = static_cast<double>(y[i] - expected[i]);
                EXPECT_NEAR(g[i], static_cast<double>(expected[i]), DENSE_TOLERANCE * scale)
                    << "row " << i;
                EXPECT_NEAR(fit.residuals[i], residual, DENSE_TOLERANCE * scale) << "row " << i;
                rss += w[i] * residual * residual;
            }
            expect_relative(fit.weighted_rss, rss, DENSE_TOLERANCE, "weighted residual sum");
            expect_relative(fit.gcv, dense_score(K, y, w, lambda), DENSE_TOLERANCE, "V");
            // The pieces make the natural spline through the values.
            const RealVector m = natural_slopes(x, real(g));
            for (std::size_t i = 0; i + 1 < n; ++i) {
                EXPECT_NEAR(coefficient(fit, i, 1), static_cast<double>(m[i]),
                            DENSE_TOLERANCE * scale) << "slope at node " << i;
            }
        }
    }
}

// Widths from 1e-8 to 1 side by side: the first derivative continuous at
// every node and the conditions of the minimum, w_i (y_i - g_i) = lambda
// (g'''(x_i+) - g'''(x_i-)), each to a few roundings of its own terms.
TEST(SmoothingSpline, very_uneven_widths_keep_the_conditions_of_the_minimum) {
    std::mt19937_64 random(35);
    const std::size_t n = 200;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Vector x(n);
    x[0] = 0.0;
    for (std::size_t i = 1; i < n; ++i) {
        x[i] = x[i - 1] + (i % 2 == 0 ? 1e-8 : 1.0) * (0.5 + unit(random));
    }
    const Vector y = noisy_values(random, x, 0.1);
    const Vector w = random_weights(random, n);
    for (const double lambda : {1e-6, 1e-2, 1.0, 1e2}) {
        SCOPED_TRACE(::testing::Message() << "lambda " << lambda);
        const SmoothingFit fit = splines::smoothing_fit(x, y, w, lambda);
        for (std::size_t i = 1; i + 1 < n; ++i) {
            const double h = x[i] - x[i - 1];
            const double slope_left = piece_derivative(fit, i - 1, h, 1);
            const double slope_right = piece_derivative(fit, i, 0.0, 1);
            // The slope's terms are chords (g_{i+1} - g_i)/h: their rounding
            // is that of the values over the width.
            const double slope_scale = 4 * std::numeric_limits<double>::epsilon() *
                                       largest_magnitude(values_of(fit, y)) / std::min(h, x[i + 1] - x[i]);
            EXPECT_NEAR(slope_left, slope_right, 64 * slope_scale) << "node " << i;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const double jump = (i + 1 < n ? piece_derivative(fit, i, 0.0, 3) : 0.0) -
                                (i > 0 ? piece_derivative(fit, i - 1, 0.0, 3) : 0.0);
            const double third_scale = 4 * std::numeric_limits<double>::epsilon() *
                                       largest_magnitude(values_of(fit, y)) * 1e24;
            EXPECT_NEAR(w[i] * fit.residuals[i], lambda * jump, lambda * third_scale + 1e-12)
                << "node " << i;
        }
    }
}

// Where the plain factor loses its digits (widths 1e8 times apart side by
// side; thousands of random rows towards the line) the traces come from
// the orthogonal one: tr A must still fall, and n - tr A rise, with lambda
// over the whole range, inside (2, n) and adding up to n.
TEST(SmoothingSpline, traces_fall_with_lambda_where_the_system_is_ill_conditioned) {
    std::mt19937_64 random(37);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Vector side_by_side(200), many(3000);
    side_by_side[0] = 0.0;
    for (std::size_t i = 1; i < side_by_side.size(); ++i) {
        side_by_side[i] = side_by_side[i - 1] + (i % 2 == 0 ? 1e-8 : 1.0) * (0.5 + unit(random));
    }
    for (double& xi : many) {
        xi = 10.0 * unit(random);
    }
    std::sort(many.begin(), many.end());
    for (const Vector* x : {&side_by_side, &many}) {
        const double n = static_cast<double>(x->size());
        SCOPED_TRACE(::testing::Message() << x->size() << " rows");
        const Vector w = random_weights(random, x->size());
        InfluenceTrace before{n, 0.0};
        for (double decade = -20.0; decade <= 30.0; decade += 1.0) {
            SCOPED_TRACE(::testing::Message() << "lambda 1e" << decade << " w h^3");
            const InfluenceTrace t =
                splines::trace_influence(*x, w, std::pow(10.0, decade) * natural_lambda(*x));
            EXPECT_LE(t.trace, before.trace);
            EXPECT_GE(t.complement, before.complement);
            EXPECT_GE(t.trace, 2.0);
            EXPECT_LE(t.trace, n);
            EXPECT_NEAR(t.trace + t.complement, n, 1e-9 * n);
            before = t;
        }
    }
}

// V at the chosen lambda against V of the dense references on a grid of
// 300 lambdas from 1e-8 to 1e8 times the table's own lambda (beyond it
// W + lambda K is too ill conditioned for the dense solve to keep V to
// DENSE_TOLERANCE): no lower anywhere on the grid; where the least is
// inside the range, the grid's least point beside the chosen one. Nearly
// exact data has its least towards interpolation, data that are mostly
// noise about a line towards the line: V falls all the way to the end
// there, and the chosen tr A is within 1e-3 of it.
TEST(SmoothingSpline, gcv_finds_the_least_score_of_a_dense_scan) {
    std::mt19937_64 random(36);
    struct Case {
        const char* what;
        double noise;
        bool weighted;
        bool inside;  // the least is inside the range
    };
    for (const Case& c : {Case{"noisy", 0.3, false, true}, Case{"weighted and noisy", 0.3, true, true},
                          Case{"nearly exact", 1e-4, false, false},
                          Case{"nearly a line", 10.0, false, false}}) {
        SCOPED_TRACE(c.what);
        const std::size_t n = 25;
        const Vector x = uneven_nodes(random, n, 5.0);
        const Vector y = noisy_values(random, x, c.noise);
        const Vector w = c.weighted ? random_weights(random, n) : Vector{};
        const RealMatrix K = penalty_matrix(x);
        const SmoothingFit chosen = splines::smoothing_gcv(x, y, w);
        // The fit at the chosen lambda, bit for bit.
        const SmoothingFit again = splines::smoothing_fit(x, y, w, chosen.lambda);
        EXPECT_EQ(chosen.gcv, again.gcv);
        EXPECT_EQ(chosen.influence.trace, again.influence.trace);
        EXPECT_EQ(chosen.residuals, again.residuals);
        for (std::size_t i = 0; i + 1 < n; ++i) {
            EXPECT_EQ(fit_coefficients(chosen, i), fit_coefficients(again, i)) << "piece " << i;
        }
        if (c.inside) {
            expect_relative(chosen.gcv, dense_score(K, y, w, chosen.lambda), DENSE_TOLERANCE, "V");
        } else if (c.noise < 1.0) {
            EXPECT_GT(chosen.influence.trace, static_cast<double>(n) - 1e-3);
        } else {
            EXPECT_LT(chosen.influence.trace, 2.0 + 1e-3);
        }

        const double unit = natural_lambda(x);
        double best_lambda = 0.0, best_score = HUGE_VAL;
        const int points = 300;
        const double decades = 16.0;
        for (int k = 0; k < points; ++k) {
            const double lambda = unit * std::pow(10.0, -decades / 2 + decades * k / (points - 1));
            const double score = dense_score(K, y, w, lambda);
            if (score < best_score) {
                best_score = score;
                best_lambda = lambda;
            }
        }
        EXPECT_LE(chosen.gcv, best_score * (1 + DENSE_TOLERANCE));
        if (c.inside) {
            EXPECT_NEAR(std::log10(chosen.lambda), std::log10(best_lambda), decades / (points - 1));
        }
    }
}

TEST(SmoothingSpline, bad_data_is_refused_naming_the_index) {
    const Vector x{0, 1, 2, 3}, y{1, 2, 0, 1};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = HUGE_VAL;
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* message;
    };
    const Vector two{0, 1};
    const Case cases[] = {
        {"one row", [&] { splines::smoothing_fit({0}, {1}, {}, 1); }, "at least 2 rows"},
        {"two rows for GCV", [&] { splines::smoothing_gcv(two, two, {}); }, "at least 3 rows"},
        {"y shorter", [&] { splines::smoothing_fit(x, {1, 2, 3}, {}, 1); }, "y has 3 entries for 4 rows"},
        {"w shorter", [&] { splines::smoothing_fit(x, y, {1, 1}, 1); }, "w has 2 entries for 4 rows"},
        {"x not finite", [&] { splines::smoothing_fit({0, nan, 2, 3}, y, {}, 1); }, "x[1] is not finite"},
        {"x repeated", [&] { splines::smoothing_gcv({0, 1, 1, 3}, y, {}); }, "x[2] is not greater than x[1]"},
        {"x falling", [&] { splines::trace_influence({0, 1, 2, -3}, {}, 1); }, "x[3] is not greater than x[2]"},
        {"y infinite", [&] { splines::smoothing_fit(x, {1, 2, 3, -inf}, {}, 1); }, "y[3] is not finite"},
        {"w zero", [&] { splines::smoothing_fit(x, y, {1, 0, 1, 1}, 1); }, "w[1] is not a positive finite number"},
        {"w negative", [&] { splines::smoothing_gcv(x, y, {-1, 1, 1, 1}); }, "w[0] is not a positive finite number"},
        {"w not finite", [&] { splines::trace_influence(x, {1, 1, inf, 1}, 1); }, "w[2] is not a positive finite number"},
        {"w NaN", [&] { splines::smoothing_fit(x, y, {1, 1, 1, nan}, 1); }, "w[3] is not a positive finite number"},
        {"lambda negative", [&] { splines::smoothing_fit(x, y, {}, -1e-300); }, "lambda is not a finite number >= 0"},
        {"lambda NaN", [&] { splines::trace_influence(x, {}, nan); }, "lambda is not a finite number >= 0"},
        {"lambda infinite", [&] { splines::smoothing(x, y, {}, inf); }, "lambda is not a finite number >= 0"},
        {"no nodes", [&] { splines::smoothing_gcv_on_nodes(nullptr, y, {}); }, "no nodes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            ADD_FAILURE() << "not refused";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("splines::", 0), 0u) << e.what();
        }
    }
}

// smoothing() is smoothing_fit's spline, and the entry on shared nodes
// builds it on the caller's nodes, not a copy.
TEST(SmoothingSpline, the_spline_alone_and_on_shared_nodes_is_the_fit_s) {
    std::mt19937_64 random(38);
    const Vector x = uneven_nodes(random, 12, 10.0);
    const Vector y = noisy_values(random, x, 0.2);
    const Vector w = random_weights(random, x.size());
    const double lambda = natural_lambda(x);
    const SmoothingFit fit = splines::smoothing_fit(x, y, w, lambda);
    const splines::PiecewisePolynomial alone = splines::smoothing(x, y, w, lambda);
    const auto nodes = std::make_shared<const Vector>(x);
    const SmoothingFit shared = splines::smoothing_fit_on_nodes(nodes, y, w, lambda);
    EXPECT_EQ(&shared.spline.nodes(), nodes.get());
    EXPECT_EQ(alone.nodes(), x);
    EXPECT_EQ(alone.degree(), 3);
    for (std::size_t i = 0; i + 1 < x.size(); ++i) {
        EXPECT_EQ(alone.coefficients(i), fit_coefficients(fit, i)) << "piece " << i;
        EXPECT_EQ(shared.spline.coefficients(i), fit_coefficients(fit, i)) << "piece " << i;
    }
    EXPECT_EQ(shared.residuals, fit.residuals);
}

}  // namespace
