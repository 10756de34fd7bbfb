// The cubic spline's end kinds on nodes of any spacing: what each must
// reproduce exactly, the agreement with a dense solve of the textbook
// moment system, the Hermite and parabolic splines on the same nodes, the
// Chebyshev nodes, and the periodic ends' check of the function.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <splines/builders.h>

#include "built_splines.h"
#include "dense_solve.h"

namespace {

constexpr double EPSILON = std::numeric_limits<double>::epsilon();
const double TWO_PI = 2 * std::acos(-1.0);

const char* kind_name(EndKind kind) {
    switch (kind) {
    case EndKind::second:
        return "second";
    case EndKind::natural:
        return "natural";
    case EndKind::clamped:
        return "clamped";
    case EndKind::not_a_knot:
        return "not-a-knot";
    case EndKind::periodic:
        break;
    }
    return "periodic";
}

Function parsed(const std::string& text) {
    Function fn = sine_function();
    ParseError error{ParseFault::none, 0, ""};
    EXPECT_TRUE(parse_function(text, fn, error)) << text << " at " << error.position;
    return fn;
}

// Values on nodes, and the builders' view of them: piece i runs from x[i]
// to x[i+1], so the right values are the left ones shifted by one.
struct NodeData {
    std::vector<double> x, y, w;

    NodeData(std::vector<double> nodes, const std::vector<double>& values)
        : x(std::move(nodes)), y(values) {
        for (std::size_t i = 0; i + 1 < x.size(); ++i) {
            w.push_back(x[i + 1] - x[i]);
        }
    }
    // The piece of the nodes that holds t, as the splines find it.
    std::size_t piece_of(double t) const {
        const std::size_t after = static_cast<std::size_t>(std::upper_bound(x.begin(), x.end(), t) - x.begin());
        return std::min(std::max<std::size_t>(after, 1), x.size() - 1) - 1;
    }
};

template <class F>
std::vector<double> values_at(const std::vector<double>& x, F fn) {
    std::vector<double> y;
    for (const double xi : x) {
        y.push_back(fn(xi));
    }
    return y;
}

// `points` + 1 evenly spaced points on every piece, both ends included.
std::vector<double> dense_points(const std::vector<double>& x, int points = 10) {
    std::vector<double> dense;
    for (std::size_t i = 0; i + 1 < x.size(); ++i) {
        for (int j = 0; j <= points; ++j) {
            dense.push_back(x[i] + (x[i + 1] - x[i]) * j / points);
        }
    }
    return dense;
}

double largest_magnitude(const std::vector<double>& v) {
    double largest = 0.0;
    for (const double a : v) {
        largest = std::max(largest, std::fabs(a));
    }
    return largest;
}

// Uneven node sets: a single piece, three nodes, four, and eight whose
// widths range over a factor of 26.
const std::vector<std::vector<double>> UNEVEN = {
    {-0.7, 1.1},
    {-1.0, -0.2, 1.3},
    {-1.5, -1.2, 0.1, 0.9},
    {-2.0, -1.7, -0.9, -0.85, 0.0, 0.6, 1.9, 2.2},
};

// ---- What each kind reproduces -----------------------------------------------

// A spline that reproduces a polynomial still rounds: the coefficients come
// from differences of values near max|p| divided by widths down to 0.05,
// and from a solve whose condition number is a few units; what is left at
// a point is a few units in the last place of max|p| (at most 2 seen).
constexpr double REPRODUCTION_ULPS = 8;

struct Polynomial {
    const char* name;
    double c[4];  // p(x) = c0 + c1 x + c2 x^2 + c3 x^3

    double value(double x) const { return c[0] + x * (c[1] + x * (c[2] + x * c[3])); }
    double slope(double x) const { return c[1] + x * (2 * c[2] + x * 3 * c[3]); }
    double curvature(double x) const { return 2 * c[2] + 6 * c[3] * x; }
};

const Polynomial CUBIC_P{"cubic", {-1.5, 1.0, -2.0, 0.5}};
const Polynomial QUADRATIC_P{"quadratic", {0.75, -1.25, 2.0, 0.0}};
const Polynomial LINE_P{"line", {-0.4, 3.0, 0.0, 0.0}};

TEST(EndKinds, reproduce_their_polynomials_on_uneven_nodes) {
    struct Case {
        EndKind kind;
        const Polynomial* p;
        std::size_t least_nodes;  // node sets of at least this many nodes
    };
    const Case cases[] = {
        {EndKind::second, &CUBIC_P, 2},
        {EndKind::clamped, &CUBIC_P, 2},
        {EndKind::not_a_knot, &CUBIC_P, 4},
        // Three nodes give the parabola through them, two the line.
        {EndKind::not_a_knot, &QUADRATIC_P, 3},
        {EndKind::not_a_knot, &LINE_P, 2},
        {EndKind::natural, &LINE_P, 2},
    };
    for (const Case& k : cases) {
        for (const std::vector<double>& x : UNEVEN) {
            if (x.size() < k.least_nodes) {
                continue;
            }
            SCOPED_TRACE(::testing::Message() << kind_name(k.kind) << ", " << k.p->name << ", "
                                              << x.size() << " nodes");
            const Polynomial& p = *k.p;
            const NodeData data(x, values_at(x, [&](double t) { return p.value(t); }));
            splines::CubicEnds ends = k.kind == EndKind::natural ? splines::CubicEnds::natural()
                                                                 : splines::CubicEnds::not_a_knot();
            if (k.kind == EndKind::second) {
                ends = splines::CubicEnds::second(p.curvature(x.front()), p.curvature(x.back()));
            } else if (k.kind == EndKind::clamped) {
                ends = splines::CubicEnds::clamped(p.slope(x.front()), p.slope(x.back()));
            }
            const splines::PiecewisePolynomial s = splines::cubic(data.x, data.y, ends);
            const double tolerance = REPRODUCTION_ULPS * EPSILON * largest_magnitude(data.y);
            for (const double t : dense_points(x)) {
                EXPECT_NEAR(s(t), p.value(t), tolerance) << "at " << t;
            }
        }
    }
}

// The natural ends reproduce nothing curved: on a parabola they miss it by
// far more than rounding, and their end curvature is exactly 0.
TEST(EndKinds, natural_ends_are_straight_even_where_the_function_is_not) {
    const std::vector<double>& x = UNEVEN.back();
    const NodeData data(x, values_at(x, [](double t) { return QUADRATIC_P.value(t); }));
    const splines::PiecewisePolynomial s = splines::cubic(data.x, data.y, splines::CubicEnds::natural());
    const std::size_t last = data.w.size() - 1;
    EXPECT_EQ(2 * s.coefficient(0, 2), 0.0);
    EXPECT_EQ(2 * s.coefficient(last, 2) + 6 * s.coefficient(last, 3) * data.w[last], 0.0);
    double largest_miss = 0.0;
    for (const double t : dense_points(x)) {
        largest_miss = std::max(largest_miss, std::fabs(s(t) -
                                                        QUADRATIC_P.value(t)));
    }
    EXPECT_GT(largest_miss, 1e-3);
}

// With three nodes, not-a-knot is one parabola over both pieces: the one
// through the three points, by Newton's divided differences.
TEST(EndKinds, not_a_knot_on_three_nodes_is_the_parabola_through_them) {
    const std::vector<double> x = {-0.3, 0.25, 1.6};
    const NodeData data(x, values_at(x, [](double t) { return std::exp(t) * std::cos(2 * t); }));
    const double d01 = (data.y[1] - data.y[0]) / (x[1] - x[0]);
    const double d12 = (data.y[2] - data.y[1]) / (x[2] - x[1]);
    const double d012 = (d12 - d01) / (x[2] - x[0]);
    const auto parabola = [&](double t) {
        return data.y[0] + (t - x[0]) * (d01 + (t - x[1]) * d012);
    };
    const splines::PiecewisePolynomial s = splines::cubic(data.x, data.y, splines::CubicEnds::not_a_knot());
    const double tolerance = REPRODUCTION_ULPS * EPSILON * largest_magnitude(data.y);
    for (const double t : dense_points(x)) {
        EXPECT_NEAR(s(t), parabola(t), tolerance) << "at " << t;
    }
    EXPECT_EQ(s.coefficient(0, 3), 0.0);
    EXPECT_EQ(s.coefficient(1, 3), 0.0);
}

// Periodic ends on a trigonometric polynomial, its period [0, 2pi] cut at
// uneven nodes and then halved again and again: the error falls by about
// 16 with every halving, and S, S', S'' meet across the ends.
TEST(EndKinds, periodic_ends_reproduce_a_trigonometric_polynomial_to_fourth_order) {
    const auto g = [](double t) {
        return std::sin(t) + 0.5 * std::cos(2 * t) - 0.25 * std::sin(3 * t);
    };
    std::vector<double> x = {0.0, 0.4, 1.5, 1.9, 2.8, 3.9, 4.3, 5.5, TWO_PI};
    // The errors fall from about 0.2 to 1e-7: the slope and curvature across
    // the ends agree to the rounding of a solve over values near 1, divided
    // by the widths down to 0.05 once or twice.
    constexpr double SLOPE_TOLERANCE = 1e-12;
    constexpr double CURVATURE_TOLERANCE = 1e-10;
    // From 33 nodes on, the order log2(E_k / E_k+1) lies within this of 4
    // (4.16, 4.04, 4.01); before, the pieces are too wide for it to settle.
    constexpr double ORDER_TOLERANCE = 0.2;
    double previous_error = 0.0;
    for (int halving = 0; halving <= 5; ++halving) {
        SCOPED_TRACE(::testing::Message() << x.size() << " nodes");
        std::vector<double> y = values_at(x, g);
        y.back() = y.front();  // the spline takes f(a) at both ends
        const NodeData data(x, y);
        const splines::PiecewisePolynomial s = splines::cubic(data.x, data.y, splines::CubicEnds::periodic());
        const std::size_t last = data.w.size() - 1;
        const double w = data.w[last];
        EXPECT_NEAR(s.piece_value(last, w), s.coefficient(0, 0), 1e-15);
        EXPECT_NEAR(s.piece_derivative(last, w, 1), s.coefficient(0, 1), SLOPE_TOLERANCE);
        EXPECT_NEAR(2 * s.coefficient(last, 2) + 6 * s.coefficient(last, 3) * w, 2 * s.coefficient(0, 2),
                    CURVATURE_TOLERANCE);

        double error = 0.0;
        for (const double t : dense_points(x, 20)) {
            error = std::max(error, std::fabs(s(t) - g(t)));
        }
        if (halving >= 3) {
            EXPECT_NEAR(std::log2(previous_error / error), 4.0, ORDER_TOLERANCE)
                << previous_error << " then " << error;
        }
        previous_error = error;

        std::vector<double> halved;
        for (std::size_t i = 0; i + 1 < x.size(); ++i) {
            halved.push_back(x[i]);
            halved.push_back(x[i] + (x[i + 1] - x[i]) / 2);
        }
        halved.push_back(x.back());
        x = halved;
    }
}

// ---- Agreement with a dense solve --------------------------------------------

// The moments M_i = S''(x_i) of the cubic interpolating spline with the
// ends of `kind`, from the textbook system written out in full and solved
// by elimination: at inner nodes
//     h_{i-1} M_{i-1} + 2(h_{i-1} + h_i) M_i + h_i M_{i+1} = 6(delta_i - delta_{i-1}),
// and at the ends the condition of the kind (`left`, `right`: S'' for
// second, S' for clamped).
std::vector<double> reference_moments(const NodeData& data, EndKind kind, double left,
                                      double right) {
    const std::size_t n = data.x.size();
    const std::vector<double>& h = data.w;
    std::vector<double> delta;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        delta.push_back((data.y[i + 1] - data.y[i]) / h[i]);
    }
    if (kind == EndKind::periodic) {
        // M_{n-1} = M_0: n - 1 unknowns, node 0's left piece the last one.
        const std::size_t m = n - 1;
        Matrix A(m, std::vector<double>(m, 0.0));
        std::vector<double> b(m);
        for (std::size_t j = 0; j < m; ++j) {
            const std::size_t before = (j + m - 1) % m;
            A[j][before] += h[before];
            A[j][j] += 2 * (h[before] + h[j]);
            A[j][(j + 1) % m] += h[j];
            b[j] = 6 * (delta[j] - delta[before]);
        }
        std::vector<double> M = dense_solve(A, b);
        M.push_back(M[0]);
        return M;
    }
    Matrix A(n, std::vector<double>(n, 0.0));
    std::vector<double> b(n, 0.0);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        A[i][i - 1] = h[i - 1];
        A[i][i] = 2 * (h[i - 1] + h[i]);
        A[i][i + 1] = h[i];
        b[i] = 6 * (delta[i] - delta[i - 1]);
    }
    const std::size_t z = n - 1;
    switch (kind) {
    case EndKind::second:
    case EndKind::natural:
        A[0][0] = 1;
        A[z][z] = 1;
        b[0] = kind == EndKind::second ? left : 0.0;
        b[z] = kind == EndKind::second ? right : 0.0;
        break;
    case EndKind::clamped:
        A[0][0] = 2 * h[0];
        A[0][1] = h[0];
        b[0] = 6 * (delta[0] - left);
        A[z][z - 1] = h[z - 1];
        A[z][z] = 2 * h[z - 1];
        b[z] = 6 * (right - delta[z - 1]);
        break;
    case EndKind::not_a_knot:
        if (n >= 4) {
            // S''' equal on both sides of x_1 and of x_{n-2}.
            A[0][0] = h[1];
            A[0][1] = -(h[0] + h[1]);
            A[0][2] = h[0];
            A[z][z - 2] = h[z - 1];
            A[z][z - 1] = -(h[z - 2] + h[z - 1]);
            A[z][z] = h[z - 2];
        } else if (n == 3) {
            // One parabola: M_0 = M_1 = M_2.
            A[0][0] = 1;
            A[0][1] = -1;
            A[z][z - 1] = 1;
            A[z][z] = -1;
        } else {
            // The line: no curvature.
            A[0][0] = 1;
            A[z][z] = 1;
        }
        break;
    case EndKind::periodic:
        break;
    }
    return dense_solve(A, b);
}

// The spline of moments M at t in piece i, in the textbook form
//     M_i (x_{i+1} - t)^3/(6h) + M_{i+1} (t - x_i)^3/(6h)
//         + (y_i/h - M_i h/6)(x_{i+1} - t) + (y_{i+1}/h - M_{i+1} h/6)(t - x_i).
double moment_spline(const NodeData& data, const std::vector<double>& M, double t) {
    const std::size_t i = data.piece_of(t);
    const double h = data.w[i];
    const double right = data.x[i + 1] - t;
    const double left = t - data.x[i];
    return M[i] * right * right * right / (6 * h) + M[i + 1] * left * left * left / (6 * h) +
           (data.y[i] / h - M[i] * h / 6) * right + (data.y[i + 1] / h - M[i + 1] * h / 6) * left;
}

struct AgreementCase {
    EndKind kind;
    const char* function;
    std::vector<double> x;
};

std::vector<AgreementCase> agreement_cases() {
    const char* const smooth = "1/(1 + 4*x^2) + 0.3*sin(3*x)";
    const char* const periodic = "sin(x) + 0.5*cos(2*x) - 0.25*sin(3*x)";
    std::vector<std::vector<double>> sets = UNEVEN;
    sets.push_back(chebyshev_nodes(Grid{11, -1.0, 0.2}));
    sets.push_back(grid_knots(Grid{50, -3.0, 0.1}).x());
    const std::vector<std::vector<double>> periods = {
        {0.0, TWO_PI},
        {0.0, 2.0, TWO_PI},
        {0.0, 0.4, 1.5, 1.9, 2.8, 3.9, 4.3, 5.5, TWO_PI},
        chebyshev_nodes(Grid{12, 0.0, TWO_PI / 11}),
    };
    std::vector<AgreementCase> cases;
    for (const EndKind kind :
         {EndKind::second, EndKind::natural, EndKind::clamped, EndKind::not_a_knot}) {
        for (const std::vector<double>& x : sets) {
            cases.push_back({kind, smooth, x});
        }
    }
    for (const std::vector<double>& x : periods) {
        cases.push_back({EndKind::periodic, periodic, x});
    }
    return cases;
}

// The two solves take the same data and differ only in rounding: the
// systems are diagonally dominant (condition a few units), so moments agree
// to a few units in the last place of the largest one, and values to as
// many of max |f| together with max |M| h^2 (under 2 seen).
constexpr double AGREEMENT_ULPS = 8;

// S3 of every kind, built from the function as the run builds it, against
// the dense solve of the same data: f at the nodes (f(a) at both ends for
// periodic), f'' or f' at the ends.
TEST(NodeSetSplines, cubic_of_every_kind_equals_the_dense_moment_solution) {
    for (const AgreementCase& k : agreement_cases()) {
        SCOPED_TRACE(::testing::Message() << kind_name(k.kind) << ", " << k.x.size()
                                          << " nodes from " << k.x.front() << " to "
                                          << k.x.back());
        const Function fn = parsed(k.function);
        const Knots knots = node_set_knots(k.x);
        SplineList set;
        UndefinedPoint undefined;
        ASSERT_EQ(build_function_splines(fn, knots, k.kind, set, undefined), SamplingFault::none);
        const splines::PiecewisePolynomial& s = set[CUBIC].spline;
        ASSERT_EQ(s.degree(), 3);
        ASSERT_EQ(s.pieces(), knots.pieces());

        std::vector<double> y = values_at(k.x, [&](double t) { return f(fn, t); });
        if (k.kind == EndKind::periodic) {
            y.back() = y.front();
        }
        const NodeData data(k.x, y);
        const bool clamped = k.kind == EndKind::clamped;
        const double left = clamped ? df(fn, k.x.front()) : d2f(fn, k.x.front());
        const double right = clamped ? df(fn, k.x.back()) : d2f(fn, k.x.back());
        const std::vector<double> M = reference_moments(data, k.kind, left, right);

        const double moment_scale = largest_magnitude(M);
        const std::size_t last = knots.pieces() - 1;
        for (std::size_t i = 0; i <= last; ++i) {
            EXPECT_EQ(s.coefficient(i, 0), y[i]) << "piece " << i;
            EXPECT_NEAR(2 * s.coefficient(i, 2), M[i], AGREEMENT_ULPS * EPSILON * moment_scale)
                << "S'' at node " << i;
        }
        EXPECT_NEAR(2 * s.coefficient(last, 2) + 6 * s.coefficient(last, 3) * data.w[last], M.back(),
                    AGREEMENT_ULPS * EPSILON * moment_scale)
            << "S'' at the last node";

        double widest = 0.0;
        for (const double w : data.w) {
            widest = std::max(widest, w);
        }
        const double value_scale = largest_magnitude(y) + moment_scale * widest * widest;
        for (const double t : dense_points(k.x)) {
            EXPECT_NEAR(s(t), moment_spline(data, M, t),
                        AGREEMENT_ULPS * EPSILON * value_scale)
                << "at " << t;
        }
    }
}

// The Hermite spline is the one cubic per piece with f and f' at both
// ends; the parabolic spline the one C1 piecewise parabola through the
// values with S'(x_0) = f'(x_0). Both are checked by those properties on
// every node set, whatever the cubic's ends.
TEST(NodeSetSplines, hermite_and_parabolic_splines_are_the_interpolants_they_claim) {
    // Values near 1 divided by widths down to 0.05: the slopes of both
    // splines at the far end of a piece keep a few hundred roundings.
    constexpr double VALUE_TOLERANCE = 1e-13;
    constexpr double SLOPE_TOLERANCE = 1e-11;
    for (const AgreementCase& k : agreement_cases()) {
        if (k.kind != EndKind::second && k.kind != EndKind::periodic) {
            continue;
        }
        SCOPED_TRACE(::testing::Message() << k.x.size() << " nodes from " << k.x.front() << " to "
                                          << k.x.back());
        const Function fn = parsed(k.function);
        const Knots knots = node_set_knots(k.x);
        SplineList set;
        UndefinedPoint undefined;
        ASSERT_EQ(build_function_splines(fn, knots, EndKind::second, set, undefined), SamplingFault::none);
        const splines::PiecewisePolynomial& H = set[HERMITE].spline;
        const splines::PiecewisePolynomial& P = set[PARABOLIC].spline;
        EXPECT_EQ(P.degree(), 2);
        ASSERT_EQ(P.coefficients(0).size(), 3u) << "no cubic term";
        ASSERT_EQ(P.pieces(), knots.pieces());
        EXPECT_EQ(P.piece_derivative(0, 0.0, 1), df(fn, k.x[0]));
        for (std::size_t i = 0; i < knots.pieces(); ++i) {
            const double w = knots.width(i);
            const double y0 = f(fn, k.x[i]);
            const double y1 = f(fn, k.x[i + 1]);
            EXPECT_EQ(H.piece_value(i, 0.0), y0) << "piece " << i;
            EXPECT_EQ(H.piece_derivative(i, 0.0, 1), df(fn, k.x[i])) << "piece " << i;
            EXPECT_NEAR(H.piece_value(i, w), y1, VALUE_TOLERANCE) << "piece " << i;
            EXPECT_NEAR(H.piece_derivative(i, w, 1), df(fn, k.x[i + 1]), SLOPE_TOLERANCE) << "piece " << i;

            EXPECT_EQ(P.piece_value(i, 0.0), y0) << "piece " << i;
            EXPECT_NEAR(P.piece_value(i, w), y1, VALUE_TOLERANCE) << "piece " << i;
            if (i + 1 < knots.pieces()) {
                EXPECT_NEAR(P.piece_derivative(i, w, 1), P.piece_derivative(i + 1, 0.0, 1), SLOPE_TOLERANCE)
                    << "S2' at node " << i + 1;
            }
        }
    }
}

// ---- The run's splines are the library's -------------------------------------

std::uint64_t bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

void expect_same_bits(const splines::PiecewisePolynomial& run, const splines::PiecewisePolynomial& library,
                      const char* what) {
    ASSERT_EQ(run.nodes(), library.nodes()) << what;
    ASSERT_EQ(run.degree(), library.degree()) << what;
    for (std::size_t i = 0; i < run.pieces(); ++i) {
        for (int k = 0; k <= run.degree(); ++k) {
            EXPECT_EQ(bits(run.coefficient(i, k)), bits(library.coefficient(i, k)))
                << what << ", piece " << i << ", a" << k;
        }
    }
}

// On a node set and on a table, what the run prints and writes are the very
// doubles of the library's public calls on the same data: the function's
// values and slopes at the nodes, or the table's values and the slopes its
// rule estimates.
TEST(RunSplines, are_the_public_library_calls_to_the_bit) {
    for (const AgreementCase& k : agreement_cases()) {
        SCOPED_TRACE(::testing::Message() << kind_name(k.kind) << ", " << k.x.size() << " nodes");
        const Function fn = parsed(k.function);
        SplineList list;
        UndefinedPoint undefined;
        ASSERT_EQ(build_function_splines(fn, node_set_knots(k.x), k.kind, list, undefined),
                  SamplingFault::none);
        std::vector<double> y = values_at(k.x, [&](double t) { return f(fn, t); });
        if (k.kind == EndKind::periodic) {
            y.back() = y.front();
        }
        const std::vector<double> d = values_at(k.x, [&](double t) { return df(fn, t); });
        splines::CubicEnds ends = splines::CubicEnds::periodic();
        switch (k.kind) {
        case EndKind::second:
            ends = splines::CubicEnds::second(d2f(fn, k.x.front()), d2f(fn, k.x.back()));
            break;
        case EndKind::natural:
            ends = splines::CubicEnds::natural();
            break;
        case EndKind::clamped:
            ends = splines::CubicEnds::clamped(d.front(), d.back());
            break;
        case EndKind::not_a_knot:
            ends = splines::CubicEnds::not_a_knot();
            break;
        case EndKind::periodic:
            break;
        }
        expect_same_bits(list[CUBIC].spline, splines::cubic(k.x, y, ends), "S3");
        expect_same_bits(list[HERMITE].spline, splines::hermite(k.x, y, d), "S3H");
        expect_same_bits(list[PARABOLIC].spline, splines::parabolic(k.x, y, d.front()), "S2");
    }
    const std::vector<double>& x = UNEVEN.back();
    const std::vector<double> y = {0.5, -1.0, 2.0, 2.25, 0.0, 1.0, 3.0, 0.5};
    for (const SlopeRule rule : {SlopeRule::parabola, SlopeRule::monotone}) {
        SplineList list;
        ASSERT_EQ(build_data_splines(node_set_knots(x), y, nullptr, EndKind::natural, rule, list),
                  SamplingFault::none);
        const std::vector<double> d = rule == SlopeRule::parabola ? splines::parabola_slopes(x, y)
                                                                  : splines::monotone_slopes(x, y);
        expect_same_bits(list[CUBIC].spline, splines::cubic(x, y, splines::CubicEnds::natural()), "table S3");
        expect_same_bits(list[HERMITE].spline, splines::hermite(x, y, d), "table S3H");
        expect_same_bits(list[PARABOLIC].spline, splines::parabolic(x, y, d.front()), "table S2");
    }
}

// ---- Periodic ends and the function ------------------------------------------

TEST(PeriodicEnds, the_function_must_return_to_its_first_value) {
    struct Case {
        const char* function;
        std::vector<double> x;
        bool accepted;
    };
    const Case cases[] = {
        {"sin(x)", {0.0, 1.0, 2.5, 4.0, TWO_PI}, true},
        {"sin(x)", {0.0, 1.0, 2.0, 3.0}, false},
        // Within 1e-9 of the largest |f| at the nodes, and just beyond it.
        {"1 + 0.9e-9*x", {0.0, 0.5, 1.0}, true},
        {"1 + 1.1e-9*x", {0.0, 0.5, 1.0}, false},
        {"1e-300*(1 + 0.9e-9*x)", {0.0, 0.5, 1.0}, true},
        {"1e-300*(1 + 1.1e-9*x)", {0.0, 0.5, 1.0}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.function);
        const Function fn = parsed(k.function);
        const Knots knots = node_set_knots(k.x);
        SplineList set;
        UndefinedPoint undefined;
        const SamplingFault fault = build_function_splines(fn, knots, EndKind::periodic, set, undefined);
        EXPECT_EQ(fault, k.accepted ? SamplingFault::none : SamplingFault::not_periodic);
        if (k.accepted) {
            // The spline takes f(a) at both ends: its last piece ends there
            // but for the rounding of a sum of terms up to max |f| in size.
            const std::vector<double> y = values_at(k.x, [&](double t) { return f(fn, t); });
            const std::size_t last = knots.pieces() - 1;
            EXPECT_NEAR(set[CUBIC].spline.piece_value(last, knots.width(last)), y.front(),
                        4 * EPSILON * largest_magnitude(y));
        }
    }
}

// The ends' difference is measured against the slopes times the widths as
// well as the values: a periodic function sampled at its zeros, whose values
// there are rounding noise alone, is accepted; one that misses its first
// value by more than 1e-9 of that scale is not; and f(x / s) on the nodes
// s x_i is decided alike, s a power of two (the same values exactly) or not.
TEST(PeriodicEnds, the_tolerance_keeps_its_scale_at_the_zeros_of_f_and_in_x) {
    struct Case {
        const char* function;  // of X, which stands for x / s
        std::vector<double> x;  // for s = 1
        bool accepted;
    };
    const Case cases[] = {
        // One period, both ends at zeros: f(b) - f(a) = -2.4e-16.
        {"sin((X+1000)/7.591873960837736e-05)", {-1000.0, -999.9995229884908}, true},
        {"sin((X+1000)/7.591873960837736e-05)", {-1000.0, -999.9998, -999.9995229884908}, true},
        // Values up to 1, slopes times widths up to 3/4 of 2 pi.
        {"sin(X) + 0.5e-9*X", {0.0, TWO_PI / 4, TWO_PI}, true},
        {"sin(X) + 2e-9*X", {0.0, TWO_PI / 4, TWO_PI}, false},
        {"sin(X)", {0.0, 0.9 * TWO_PI}, false},
        {"cos((X+1000)/7.591873960837736e-05)", {-1000.0, -999.9997}, false},
    };
    for (const Case& k : cases) {
        // Scales at which every case's coefficients stay among the doubles
        // (values near 1e-16 at the zeros over widths near 5e-4 s), so that
        // only the ends' test can refuse.
        for (const double s : {1.0, 0x1p-40, 0x1p40, 1e-30, 1e30}) {
            char scale[32];
            std::snprintf(scale, sizeof scale, "%.17g", s);
            std::string text = k.function;
            for (std::size_t at = text.find('X'); at != std::string::npos; at = text.find('X', at)) {
                text.replace(at, 1, std::string("(x/") + scale + ")");
            }
            SCOPED_TRACE(text);
            std::vector<double> x;
            for (const double node : k.x) {
                x.push_back(node * s);
            }
            SplineList list;
            UndefinedPoint undefined;
            const SamplingFault fault = build_function_splines(parsed(text), node_set_knots(x),
                                                               EndKind::periodic, list, undefined);
            EXPECT_EQ(fault, k.accepted ? SamplingFault::none : SamplingFault::not_periodic);
        }
    }
}

// Periodic ends on the uniform grid, where f(b) misses f(a) by 5e-10 (well
// within the tolerance): the spline takes f(a) at both ends, in the pieces
// and in the rows of the system alike, so S, S' and S'' stay continuous at
// every inner node and across the ends. The built-in sin x takes its values
// at the formed points, a typed sin(x) at one node array.
TEST(PeriodicEnds, the_spline_is_continuous_everywhere_though_f_misses_its_first_value_by_a_little) {
    // Values near 1 over pieces near 0.8 wide: a few roundings.
    constexpr double CONTINUITY_TOLERANCE = 1e-13;
    const Grid grid{9, 0.0, 0.785398163457448};
    const Function typed = parsed("sin(x)");
    for (const Function* fn : {&sine(), &typed}) {
        SCOPED_TRACE(fn->closed_sin ? "built-in sin x" : "typed sin(x)");
        const Knots knots = run_knots(grid, *fn);
        ASSERT_GT(std::fabs(f(*fn, knots.x().back())), 4e-10);
        SplineList set;
        UndefinedPoint undefined;
        ASSERT_EQ(build_function_splines(*fn, knots, EndKind::periodic, set, undefined),
                  SamplingFault::none);
        const splines::PiecewisePolynomial& s = set[CUBIC].spline;
        const std::size_t pieces = knots.pieces();
        for (std::size_t i = 1; i <= pieces; ++i) {
            const std::size_t next = i % pieces;  // across the ends after the last piece
            const double w = knots.width(i - 1);
            EXPECT_NEAR(s.piece_value(i - 1, w), s.piece_value(next, 0.0), CONTINUITY_TOLERANCE)
                << "S at node " << i;
            EXPECT_NEAR(s.piece_derivative(i - 1, w, 1), s.piece_derivative(next, 0.0, 1), CONTINUITY_TOLERANCE)
                << "S' at node " << i;
            EXPECT_NEAR(2 * s.coefficient(i - 1, 2) + 6 * s.coefficient(i - 1, 3) * w, 2 * s.coefficient(next, 2),
                        CONTINUITY_TOLERANCE)
                << "S'' at node " << i;
        }
    }
}

// ---- The Chebyshev nodes -----------------------------------------------------

// The sine form equals the textbook c - r cos(pi k/(N-1)) but for the
// roundings of the two trigonometric forms and of c + r*s: a few units in
// the last place of the interval's larger end.
constexpr double COSINE_FORM_ULPS = 4;

TEST(ChebyshevNodes, keep_the_ends_exact_and_rise_symmetric_about_the_middle) {
    const Grid grids[] = {
        {2, 0.0, 1.0},     {3, -1.0, 1.0},    {11, -1.0, 0.2}, {11, 0.0, 0.3},
        {12, -2.5, 0.45},  {50, -3.0, 0.1},   {7, 1000.0, 0.001}, {21, -1e-3, 1e-4},
        {49, 1e-140, 1e-150},
        // c - r misses a here, and c + r misses b on 2 nodes from 1.96 and on
        // 7 from 1000: the ends are set, not computed.
        {5, 0.1, 0.7},     {2, 1.96, 0.27},
    };
    const double pi = std::acos(-1.0);
    for (const Grid& grid : grids) {
        SCOPED_TRACE(::testing::PrintToString(grid));
        const std::vector<double> x = chebyshev_nodes(grid);
        const std::size_t N = std::size_t(grid.N);
        ASSERT_EQ(x.size(), N);
        const double a = grid.x0;
        const double b = node_position(grid.N - 1, grid.h, grid.x0);
        const double c = (a + b) / 2;
        const double r = (b - a) / 2;
        EXPECT_EQ(x.front(), a);
        EXPECT_EQ(x.back(), b);
        if (N % 2 == 1) {
            EXPECT_EQ(x[N / 2], c) << "the middle node";
        }
        const double end = std::max(std::fabs(a), std::fabs(b));
        const double ulp = std::nextafter(end, std::numeric_limits<double>::infinity()) - end;
        for (std::size_t k = 0; k < N; ++k) {
            if (k + 1 < N) {
                EXPECT_LT(x[k], x[k + 1]) << "node " << k;
            }
            // x_k - c and c - x_{N-1-k}: each rounds c + t and c - t for
            // one t, so they agree to the spacing of doubles at the ends.
            EXPECT_LE(std::fabs((x[k] - c) - (c - x[N - 1 - k])), ulp) << "node " << k;
            if (a == -b) {
                EXPECT_EQ(x[k], -x[N - 1 - k]) << "node " << k;
            }
            EXPECT_NEAR(x[k], c - r * std::cos(pi * double(k) / double(N - 1)),
                        COSINE_FORM_ULPS * ulp)
                << "node " << k;
        }
    }
}

}  // namespace
