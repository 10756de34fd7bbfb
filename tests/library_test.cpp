// The library as another program uses it, through its public headers only:
// polynomials the builders must reproduce, values, derivatives and
// integrals against the exact forms of the coefficients, the rule outside
// the span and at the nodes, and every fault a caller can make.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <splines/pieces.h>
#include <splines/splines.h>

namespace {

using splines::CubicEnds;
using splines::PiecewisePolynomial;

constexpr double EPSILON = std::numeric_limits<double>::epsilon();
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();

// ---- Polynomials the builders reproduce --------------------------------------

// p(x) = c0 + c1 x + c2 x^2 + c3 x^3 and its derivatives.
struct Cubic {
    double c[4];
    double operator()(double x, int k = 0) const {
        switch (k) {
        case 0:
            return c[0] + x * (c[1] + x * (c[2] + x * c[3]));
        case 1:
            return c[1] + x * (2 * c[2] + x * 3 * c[3]);
        case 2:
            return 2 * c[2] + 6 * c[3] * x;
        default:
            return 6 * c[3];
        }
    }
};

std::vector<double> values_of(const Cubic& p, const std::vector<double>& x, int k = 0) {
    std::vector<double> v;
    for (const double xi : x) {
        v.push_back(p(xi, k));
    }
    return v;
}

// A spline that reproduces a polynomial still rounds: coefficients from
// differences of values up to max |p| divided by widths down to 0.3, and a
// solve whose condition is a few units. Each derivative divides by a width
// once more.
constexpr double VALUE_ULPS = 16;

TEST(Library, every_builder_reproduces_the_polynomials_of_its_degree_with_their_derivatives) {
    const std::vector<double> x = {-2.0, -1.25, -0.5, 0.25, 1.0, 2.5, 2.875, 4.0};
    const Cubic cubic{{1.5, -2.0, 0.75, 0.5}};
    const Cubic quadratic{{-1.0, 0.5, 1.25, 0.0}};
    const Cubic line{{2.0, -3.0, 0.0, 0.0}};
    struct Case {
        const char* what;
        const Cubic* p;
        std::function<PiecewisePolynomial(const std::vector<double>&)> build;
        int degree;
    };
    const Case cases[] = {
        {"not-a-knot cubic", &cubic, [&](const std::vector<double>& y) { return splines::cubic(x, y); }, 3},
        {"clamped cubic", &cubic,
         [&](const std::vector<double>& y) {
             return splines::cubic(x, y, CubicEnds::clamped(cubic(x.front(), 1), cubic(x.back(), 1)));
         },
         3},
        {"second cubic", &cubic,
         [&](const std::vector<double>& y) {
             return splines::cubic(x, y, CubicEnds::second(cubic(x.front(), 2), cubic(x.back(), 2)));
         },
         3},
        {"natural line", &line,
         [&](const std::vector<double>& y) { return splines::cubic(x, y, CubicEnds::natural()); }, 3},
        {"hermite cubic", &cubic,
         [&](const std::vector<double>& y) { return splines::hermite(x, y, values_of(cubic, x, 1)); }, 3},
        {"parabolic quadratic", &quadratic,
         [&](const std::vector<double>& y) { return splines::parabolic(x, y, quadratic(x.front(), 1)); },
         2},
        {"parabola slopes quadratic", &quadratic,
         [&](const std::vector<double>& y) { return splines::hermite(x, y, splines::parabola_slopes(x, y)); },
         3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Cubic& p = *k.p;
        const std::vector<double> y = values_of(p, x);
        const PiecewisePolynomial s = k.build(y);
        EXPECT_EQ(s.degree(), k.degree);
        EXPECT_EQ(s.nodes(), x);
        ASSERT_EQ(s.pieces(), x.size() - 1);
        double largest = 0.0;
        for (const double v : y) {
            largest = std::max(largest, std::fabs(v));
        }
        for (std::size_t i = 0; i + 1 < x.size(); ++i) {
            EXPECT_EQ(s(x[i]), y[i]) << "node " << i;
            for (int j = 0; j <= 8; ++j) {
                const double at = x[i] + (x[i + 1] - x[i]) * j / 8;
                double tolerance = VALUE_ULPS * EPSILON * largest;
                for (int order = 0; order <= 3; ++order) {
                    EXPECT_NEAR(s.derivative(at, order), p(at, order), tolerance)
                        << "S^(" << order << ") at " << at;
                    tolerance /= 0.3;
                }
                EXPECT_EQ(s.derivative(at, 0), s(at));
            }
        }
    }
}

// ---- Values, derivatives and integrals from the coefficients ------------------

// Coefficients of few bits on nodes a few units apart: every product and sum
// below is exact in doubles, in whatever order it is taken, and so are the
// antiderivative's a2/3 (a2 a multiple of 3) and a1/2, a3/4.
const std::vector<double> NODES = {-2.0, 0.0, 1.0, 3.0};
const std::vector<double> COEFFICIENTS = {
    1.0, -0.5, 0.75, 2.0,      // on [-2, 0]
    3.0, 1.5, -3.0, 0.5,       // on [0, 1]
    -0.25, 2.0, 1.5, -0.125,   // on [1, 3]
};

double exact_derivative(std::size_t piece, double t, int k) {
    const double* a = COEFFICIENTS.data() + 4 * piece;
    switch (k) {
    case 0:
        return a[0] + a[1] * t + a[2] * t * t + a[3] * t * t * t;
    case 1:
        return a[1] + 2 * a[2] * t + 3 * a[3] * t * t;
    case 2:
        return 2 * a[2] + 6 * a[3] * t;
    default:
        return 6 * a[3];
    }
}

double exact_antiderivative(std::size_t piece, double t) {
    const double* a = COEFFICIENTS.data() + 4 * piece;
    return a[0] * t + a[1] * t * t / 2 + a[2] * t * t * t / 3 + a[3] * t * t * t * t / 4;
}

TEST(Library, values_and_derivatives_are_those_of_the_coefficients_with_the_rule_at_nodes_and_beyond) {
    const PiecewisePolynomial s(NODES, 3, COEFFICIENTS);
    EXPECT_EQ(s.pieces(), 3u);
    EXPECT_EQ(s.coefficients(1), (std::vector<double>{3.0, 1.5, -3.0, 0.5}));
    EXPECT_EQ(s.coefficient(2, 3), -0.125);
    EXPECT_EQ(std::vector<double>(s.piece_coefficients(1), s.piece_coefficients(1) + 4), s.coefficients(1));
    struct Case {
        double x;
        std::size_t piece;  // the piece that evaluates it
        const char* where;
    };
    const Case cases[] = {
        {-3.5, 0, "left of the span: the first piece's polynomial"},
        {-2.0, 0, "the first node"},
        {-0.75, 0, "inside the first piece"},
        {0.0, 1, "an inner node: the piece on its right"},
        {1.0, 2, "the other inner node"},
        {2.25, 2, "inside the last piece"},
        {3.0, 2, "the last node: the last piece"},
        {5.5, 2, "right of the span: the last piece's polynomial"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.where);
        EXPECT_EQ(s.piece_of(k.x), k.piece);
        const double t = k.x - NODES[k.piece];
        for (int order = 0; order <= 3; ++order) {
            EXPECT_EQ(s.derivative(k.x, order), exact_derivative(k.piece, t, order)) << "k = " << order;
            EXPECT_EQ(s.piece_derivative(k.piece, t, order), exact_derivative(k.piece, t, order));
        }
        EXPECT_EQ(s(k.x), exact_derivative(k.piece, t, 0));
    }
    // The pieces do not meet at x = 0 (1 + ... = 10 against 3): the node
    // takes the right-hand value, for the value and every derivative.
    EXPECT_EQ(s(0.0), 3.0);
    EXPECT_EQ(s.derivative(0.0), 1.5);
    EXPECT_EQ(s.piece_value(0, 2.0), exact_derivative(0, 2.0, 0));
    EXPECT_NE(s.piece_value(0, 2.0), s(0.0));
    EXPECT_TRUE(std::isnan(s(NaN)));

    // A degree-2 spline keeps three coefficients a piece; its third
    // derivative is 0.
    const PiecewisePolynomial parabola({0.0, 2.0}, 2, {1.0, -1.0, 0.5});
    EXPECT_EQ(parabola.coefficients(0).size(), 3u);
    EXPECT_EQ(parabola(1.0), 0.5);
    EXPECT_EQ(parabola.derivative(1.0), 0.0);
    EXPECT_EQ(parabola.derivative(1.0, 2), 1.0);
    EXPECT_EQ(parabola.derivative(1.0, 3), 0.0);
}

TEST(Library, the_integral_sums_each_pieces_antiderivative_exactly) {
    const PiecewisePolynomial s(NODES, 3, COEFFICIENTS);
    // The pieces from -2 to 3 by hand: 11 + 2.875 + 7.
    EXPECT_EQ(s.integral(-2.0, 3.0), 20.875);
    EXPECT_EQ(s.integral(3.0, -2.0), -20.875);
    EXPECT_EQ(s.integral(1.5, 1.5), 0.0);
    struct Case {
        double a, b;
    };
    const Case cases[] = {{-1.5, -0.5}, {-1.0, 2.0}, {0.0, 1.0}, {0.5, 2.5}, {-3.0, -2.5}, {-4.0, 6.0}, {2.0, 5.0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << k.a << " to " << k.b);
        // Each piece from where [a, b] enters it to where it leaves, the end
        // pieces reaching out beyond the span.
        double expected = 0.0;
        for (std::size_t i = 0; i < 3; ++i) {
            const double left = i == 0 ? -INF : NODES[i];
            const double right = i == 2 ? INF : NODES[i + 1];
            const double from = std::max(k.a, left);
            const double to = std::min(k.b, right);
            if (from < to) {
                expected += exact_antiderivative(i, to - NODES[i]) - exact_antiderivative(i, from - NODES[i]);
            }
        }
        EXPECT_EQ(s.integral(k.a, k.b), expected);
        EXPECT_EQ(s.integral(k.b, k.a), -expected);
    }
    // Compensated: 1e16 + 1 - 1e16 added left to right loses the 1.
    const PiecewisePolynomial steps({0.0, 1.0, 2.0, 3.0}, 0, {1e16, 1.0, -1e16});
    EXPECT_EQ(steps.integral(0.0, 3.0), 1.0);
}

// ---- What the caller gets wrong ------------------------------------------------

TEST(Library, bad_data_throws_invalid_argument_that_names_it) {
    const std::vector<double> x = {0.0, 1.0, 2.0, 3.0};
    const std::vector<double> y = {0.0, 1.0, 0.0, 1.0};
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* message;  // a part of what() that names the fault
    };
    const std::vector<double> w = {1.0, 0.0, 1.0};
    const auto shared = std::make_shared<const std::vector<double>>(x);
    const PiecewisePolynomial s(x, 3, std::vector<double>(12, 1.0));
    const Case cases[] = {
        {"sizes differ", [&] { splines::cubic(x, {0.0, 1.0, 2.0}); }, "x and y differ in size (4 and 3)"},
        {"one node", [&] { splines::cubic({1.0}, {2.0}); }, "fewer than 2 nodes (1)"},
        {"x not increasing", [&] { splines::cubic({0.0, 1.0, 1.0, 2.0}, y); },
         "x[2] = 1 is not greater than x[1] = 1"},
        {"x decreasing", [&] { splines::hermite({0.0, 2.0, 1.0, 3.0}, y, y); }, "x[2] = 1"},
        {"x not finite", [&] { splines::parabolic({NaN, 1.0, 2.0, 3.0}, y, 0.0); }, "x[0] is not finite"},
        {"y not finite", [&] { splines::cubic(x, {0.0, INF, 0.0, 1.0}); }, "y[1] is not finite"},
        {"periodic ends apart", [&] { splines::cubic(x, y, CubicEnds::periodic()); },
         "periodic ends need y[0] == y[3], but they are 0 and 1"},
        {"a clamped slope not finite",
         [&] { splines::cubic(x, y, CubicEnds::clamped(0.0, NaN)); }, "the ends' right value is not finite"},
        {"slopes short", [&] { splines::hermite(x, y, {1.0, 2.0}); }, "x and slopes differ in size"},
        {"a slope not finite", [&] { splines::hermite(x, y, {1.0, 2.0, -INF, 0.0}); },
         "slopes[2] is not finite"},
        {"start slope not finite", [&] { splines::parabolic(x, y, NaN); }, "start_slope is not finite"},
        {"slope estimate of one node", [&] { splines::parabola_slopes({0.0}, {1.0}); }, "fewer than 2 nodes"},
        {"monotone slopes of x not increasing", [&] { splines::monotone_slopes({0.0, 0.0}, {1.0, 2.0}); },
         "x[1] = 0 is not greater than x[0] = 0"},
        {"a degree beyond 3", [&] { PiecewisePolynomial(x, 4, std::vector<double>(15)); }, "degree 4"},
        {"coefficients short", [&] { PiecewisePolynomial(x, 3, std::vector<double>(11)); },
         "11 coefficients where 3 pieces of degree 3 need 12"},
        {"a coefficient not finite", [&] { PiecewisePolynomial({0.0, 1.0}, 1, {0.0, NaN}); },
         "coefficients[1] is not finite"},
        {"no nodes", [&] { PiecewisePolynomial(std::shared_ptr<const std::vector<double>>(), 1, {}); },
         "no nodes"},
        {"a derivative of order 4", [&] { s.derivative(1.0, 4); }, "k = 4 lies outside 0 to 3"},
        {"a derivative of order -1", [&] { s.piece_derivative(0, 0.5, -1); }, "k = -1"},
        {"a coefficient beyond the degree", [&] { s.coefficient(0, 4); }, "a4 lies outside a0 to a3"},
        {"a width of 0", [&] { splines::cubic_on_pieces({shared, w.data(), y.data(), y.data() + 1}, CubicEnds::natural()); },
         "widths[1] = 0 is not a finite number above 0"},
        {"no widths", [&] { splines::hermite_on_pieces({shared, nullptr, y.data(), y.data() + 1}, y.data(), y.data() + 1); },
         "no widths or end values"},
        {"ahead not finite",
         [&] {
             const double ahead[] = {0.0, NaN, 1.0};
             const double widths[] = {1.0, 1.0, 1.0};
             splines::cubic_on_pieces({shared, widths, y.data(), y.data() + 1, ahead}, CubicEnds::natural());
         },
         "ahead[1] is not finite"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        try {
            k.call();
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("splines::", 0), 0u) << e.what();
        }
    }
    EXPECT_THROW(s.piece_value(3, 0.0), std::out_of_range);
    EXPECT_THROW(s.coefficients(3), std::out_of_range);
    EXPECT_THROW(s.piece_coefficients(3), std::out_of_range);
}

TEST(Library, coefficients_beyond_the_doubles_throw_range_error) {
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"a width beyond the doubles", [] { splines::cubic({-1e308, 1e308}, {0.0, 1.0}); }},
        {"a slope estimate beyond them", [] { splines::parabola_slopes({0.0, 1e-300, 1.0}, {0.0, 1e300, 0.0}); }},
        {"a Hermite piece beyond them", [] { splines::hermite({0.0, 1e-200}, {0.0, 1e200}, {0.0, 0.0}); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_THROW(k.call(), std::range_error);
    }
}

// The scale of order k, max |y| / w^k, one binary order each side of the
// bounds DBL_MAX (below 2^1024) and DBL_MIN (2^-1022), where powers of two
// make every scale exact.
TEST(Library, scales_of_every_order_must_lie_among_the_normal_doubles) {
    struct Case {
        double largest, w;
        int degree;
        bool fits;
    };
    const double DBL_MAX_ = std::numeric_limits<double>::max();
    const Case cases[] = {
        {1.0, 0x1p-341, 3, true},     {1.0, 0x1p-342, 3, false},  // 2^1023, 2^1026
        {1.0, 0x1p340, 3, true},      {1.0, 0x1p341, 3, false},   // 2^-1020, 2^-1023
        {1.0, 0x1p-511, 2, true},     {1.0, 0x1p-512, 2, false},  // the parabolic's order 2
        {1.0, 0x1p511, 2, true},      {1.0, 0x1p512, 2, false},
        {0x1p-1074, 0x1p-52, 3, true}, {0x1p-1074, 0x1p-51, 3, false},  // order 1 below DBL_MIN
        {DBL_MAX_, 1.0, 3, true},     {DBL_MAX_, 0.5, 3, false},
        {0.0, 0x1p-1000, 3, true},    {1.0, 0x1p-1000, 0, true},  // zeros; no order to judge
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << std::hexfloat << "max|y| = " << k.largest << ", w = " << k.w
                                          << ", degree " << k.degree);
        const std::vector<double> x = {0.0, k.w};
        const std::vector<double> y = {0.0, k.largest};
        const double widths[] = {k.w};
        const splines::PieceValues pieces{std::make_shared<const std::vector<double>>(x), widths, y.data(),
                                          y.data() + 1};
        EXPECT_EQ(splines::scales_in_range(pieces, k.degree), k.fits);
        if (k.degree >= 2) {
            const auto build = [&] {
                return k.degree == 3 ? splines::cubic(x, y, CubicEnds::natural()) : splines::parabolic(x, y, 0.0);
            };
            if (k.fits) {
                EXPECT_NO_THROW(build());
            } else {
                EXPECT_THROW(build(), std::range_error);
            }
        }
    }
    // Within the rule, a coefficient that is rounding noise may be subnormal:
    // a chord of 2^-52 over widths of 2^340 bends the spline by 2^-1072.
    const PiecewisePolynomial s = splines::cubic({0.0, 0x1p340, 0x1p341}, {1.0, 1.0 + 0x1p-52, 1.0},
                                                 CubicEnds::natural());
    bool subnormal = false;
    for (std::size_t i = 0; i < s.pieces(); ++i) {
        subnormal = subnormal || std::fpclassify(s.coefficient(i, 3)) == FP_SUBNORMAL;
    }
    EXPECT_TRUE(subnormal);
}

// Scaling x by 2^e and y by 2^f scales every coefficient a_k by 2^(f - k e)
// exactly, wherever the scales of every order stay among the normal
// doubles: no step of a builder may form a product that leaves them
// sooner (the periodic solve's l u / d and determinant of size w^2, for
// widths of 2^-520 with values of 2^-600).
TEST(Library, powers_of_two_scale_every_coefficient_exactly) {
    const std::vector<double> x = {0.0, 1.0, 1.5, 3.0, 3.25, 5.0};
    const std::vector<double> y = {1.0, 2.0, 0.5, -1.0, 0.25, 1.0};
    const std::vector<double> three = {0.0, 1.0, 2.5};
    const std::vector<double> three_y = {1.0, 2.0, 1.0};
    const std::vector<double> d = {1.0, -0.5, 0.0, 2.0, 1.5, -1.0};
    struct Case {
        const char* what;
        std::function<PiecewisePolynomial(const std::vector<double>&, const std::vector<double>&, double)> build;
        bool three_nodes;
    };
    // r: the factor of the slopes, 2^(f - e).
    const Case cases[] = {
        {"natural", [](auto& X, auto& Y, double) { return splines::cubic(X, Y, CubicEnds::natural()); }, false},
        {"not-a-knot", [](auto& X, auto& Y, double) { return splines::cubic(X, Y); }, false},
        {"periodic", [](auto& X, auto& Y, double) { return splines::cubic(X, Y, CubicEnds::periodic()); }, false},
        {"periodic on 3 nodes", [](auto& X, auto& Y, double) { return splines::cubic(X, Y, CubicEnds::periodic()); },
         true},
        {"clamped", [](auto& X, auto& Y, double r) { return splines::cubic(X, Y, CubicEnds::clamped(r, -r)); },
         false},
        {"hermite", [&](auto& X, auto& Y, double r) {
             std::vector<double> slopes;
             for (const double v : d) {
                 slopes.push_back(v * r);
             }
             return splines::hermite(X, Y, slopes);
         }, false},
        {"parabolic", [](auto& X, auto& Y, double r) { return splines::parabolic(X, Y, 0.5 * r); }, false},
        {"monotone slopes", [](auto& X, auto& Y, double) { return splines::hermite(X, Y, splines::monotone_slopes(X, Y)); },
         false},
    };
    const std::pair<int, int> scalings[] = {{-520, -600}, {520, 700}, {-300, 0}, {300, 0}, {0, -900},
                                            {0, 900},     {-100, 500}, {250, -200}, {-500, -1000}};
    for (const Case& k : cases) {
        const std::vector<double>& X = k.three_nodes ? three : x;
        const std::vector<double>& Y = k.three_nodes ? three_y : y;
        const PiecewisePolynomial unit = k.build(X, Y, 1.0);
        for (const auto& [e, f] : scalings) {
            SCOPED_TRACE(::testing::Message() << k.what << ", x * 2^" << e << ", y * 2^" << f);
            std::vector<double> xs, ys;
            for (const double v : X) {
                xs.push_back(std::ldexp(v, e));
            }
            for (const double v : Y) {
                ys.push_back(std::ldexp(v, f));
            }
            const PiecewisePolynomial scaled = k.build(xs, ys, std::ldexp(1.0, f - e));
            for (std::size_t i = 0; i < unit.pieces(); ++i) {
                for (int c = 0; c <= unit.degree(); ++c) {
                    EXPECT_EQ(scaled.coefficient(i, c), std::ldexp(unit.coefficient(i, c), f - c * e))
                        << "piece " << i << ", a" << c;
                }
            }
        }
    }
}

TEST(Library, version_names_the_three_numbers) {
    EXPECT_EQ(std::string(SPLINES_VERSION_STRING), std::to_string(SPLINES_VERSION_MAJOR) + "." +
                                                       std::to_string(SPLINES_VERSION_MINOR) + "." +
                                                       std::to_string(SPLINES_VERSION_PATCH));
}

}  // namespace
