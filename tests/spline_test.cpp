// The three builders on the uniform grid of sin x: the figures they must
// give, the properties that make them the splines they claim to be, and the
// printed matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "built_splines.h"
#include "report_text.h"

namespace {

// The builders divide differences of O(1) values by h up to three times;
// for the steps used here (h >= 0.01) the rounding left in a value, a slope
// or a curvature stays far below these bounds, while a wrong formula misses
// them by orders of magnitude.
constexpr double VALUE_TOLERANCE = 1e-12;
constexpr double SLOPE_TOLERANCE = 1e-10;
constexpr double CURVATURE_TOLERANCE = 1e-8;
// The figures quoted to four decimals are rounded to the last digit.
constexpr double FOUR_DECIMALS = 5e-5;

// The coefficient of t^k on piece i.
double coeff(const splines::PiecewisePolynomial& s, std::size_t i, int k) { return s.coefficient(i, k); }

// How many coefficients `s` keeps: its pieces times those of one piece.
std::size_t coefficient_count(const splines::PiecewisePolynomial& s) {
    return s.pieces() * s.coefficients(0).size();
}

double curvature_at(const splines::PiecewisePolynomial& s, std::size_t i, double t) {
    return 2 * coeff(s, i, 2) + 6 * coeff(s, i, 3) * t;
}

// The splines of sin x on `grid`, as the driver builds them.
SplineList sine_splines(const Grid& grid) { return build_grid_run(grid).set; }

// ---- Figures for small grids -------------------------------------------------

TEST(SmallGridCoefficients, hermite_on_one_unit_interval_takes_both_values_and_slopes) {
    const splines::PiecewisePolynomial s = sine_splines({2, 0.0, 1.0})[HERMITE].spline;
    EXPECT_EQ(coeff(s, 0, 0), 0.0);
    EXPECT_EQ(coeff(s, 0, 1), 1.0);
    // The cubic through (0, 0) and (1, sin 1) with slopes 1 and cos 1.
    EXPECT_NEAR(coeff(s, 0, 2), 3 * std::sin(1.0) - (2 + std::cos(1.0)), VALUE_TOLERANCE);
    EXPECT_NEAR(coeff(s, 0, 3), (1 + std::cos(1.0)) - 2 * std::sin(1.0), VALUE_TOLERANCE);
    EXPECT_NEAR(coeff(s, 0, 2), -0.0159, FOUR_DECIMALS);
    EXPECT_NEAR(coeff(s, 0, 3), -0.1426, FOUR_DECIMALS);
}

TEST(SmallGridCoefficients, cubic_without_inner_node_keeps_the_end_curvatures) {
    // S'' = -sin x at both ends of [0, 1]: S''(0) = -0, S''(1) = -sin 1, so
    // a1 = sin 1 - (S''(1)/2)/3 = 7 sin 1 / 6 and a3 = (S''(1)/2)/3 = -sin 1 / 6.
    const splines::PiecewisePolynomial s = sine_splines({2, 0.0, 1.0})[CUBIC].spline;
    EXPECT_EQ(coeff(s, 0, 2), 0.0);
    EXPECT_TRUE(std::signbit(coeff(s, 0, 2))) << "half of -sin 0, a negative zero";
    EXPECT_NEAR(curvature_at(s, 0, 1.0), -std::sin(1.0), CURVATURE_TOLERANCE);
    EXPECT_NEAR(coeff(s, 0, 1), 7 * std::sin(1.0) / 6, VALUE_TOLERANCE);
    EXPECT_NEAR(coeff(s, 0, 3), -std::sin(1.0) / 6, VALUE_TOLERANCE);
    EXPECT_NEAR(coeff(s, 0, 1), 0.9817, FOUR_DECIMALS);
    EXPECT_NEAR(coeff(s, 0, 3), -0.1402, FOUR_DECIMALS);
}

TEST(SmallGridCoefficients, cubic_half_curvatures_match_the_figures_to_four_decimals) {
    // c_i = S''(x_i)/2: a2 of piece i, and at the last node half the last
    // piece's curvature at its right end.
    struct Case {
        Grid grid;
        std::vector<double> c;
    };
    const Case cases[] = {
        {{3, 0.0, 1.0}, {0.0, -0.4666, -0.4546}},
        {{5, 0.0, 0.5}, {0.0, -0.2449, -0.4289, -0.5118, -0.4546}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::PrintToString(k.grid));
        const splines::PiecewisePolynomial s = sine_splines(k.grid)[CUBIC].spline;
        const std::size_t last = k.c.size() - 1;
        for (std::size_t i = 0; i < last; ++i) {
            EXPECT_NEAR(coeff(s, i, 2), k.c[i], FOUR_DECIMALS) << "c[" << i << "]";
        }
        EXPECT_NEAR(curvature_at(s, last - 1, k.grid.h) / 2, k.c[last], FOUR_DECIMALS);
    }
}

TEST(SmallGridCoefficients, parabolic_on_one_unit_interval_starts_at_slope_one_and_ends_at_sin_1) {
    // Slope 1 at 0 and the value sin 1 at 1: a2 = sin 1 - 1.
    const splines::PiecewisePolynomial s = sine_splines({2, 0.0, 1.0})[PARABOLIC].spline;
    EXPECT_EQ(s.degree(), 2);
    EXPECT_EQ(coeff(s, 0, 1), 1.0);
    EXPECT_NEAR(coeff(s, 0, 2), std::sin(1.0) - 1, VALUE_TOLERANCE);
}

TEST(SmallGridCoefficients, matrices_print_the_known_rows_to_two_decimals) {
    struct Case {
        Grid grid;
        Spline which;
        const char* text;
    };
    const Case cases[] = {
        {{2, 0.0, 1.0}, CUBIC, "(  0.00   0.98  -0.00  -0.14 )\n"},
        {{2, 0.0, 1.0}, HERMITE, "(  0.00   1.00  -0.02  -0.14 )\n"},
        {{2, 0.0, 1.0}, PARABOLIC, "(  0.00   1.00  -0.16 )\n"},
        {{3, 0.0, 1.0}, CUBIC, "(  0.00   1.00  -0.00  -0.16 )\n(  0.84   0.53  -0.47   0.00 )\n"},
        {{3, 0.0, 1.0}, PARABOLIC, "(  0.00   1.00  -0.16 )\n(  0.84   0.68  -0.62 )\n"},
        // The session the README shows.
        {{5, 0.0, 0.5}, CUBIC,
         "(  0.00   1.00  -0.00  -0.16 )\n(  0.48   0.88  -0.24  -0.12 )\n"
         "(  0.84   0.54  -0.43  -0.06 )\n(  1.00   0.07  -0.51   0.04 )\n"},
        {{5, 0.0, 0.5}, HERMITE,
         "(  0.00   1.00  -0.00  -0.16 )\n(  0.48   0.88  -0.25  -0.12 )\n"
         "(  0.84   0.54  -0.43  -0.05 )\n(  1.00   0.07  -0.51   0.03 )\n"},
        {{5, 0.0, 0.5}, PARABOLIC,
         "(  0.00   1.00  -0.08 )\n(  0.48   0.92  -0.39 )\n"
         "(  0.84   0.53  -0.44 )\n(  1.00   0.09  -0.54 )\n"},
    };
    for (const Case& k : cases) {
        const SplineList set = sine_splines(k.grid);
        EXPECT_EQ(printed_table(set[k.which].spline), k.text)
            << ::testing::PrintToString(k.grid) << " spline " << k.which;
    }
}

// ---- Properties over a set of grids ------------------------------------------

class SplineProperties : public ::testing::TestWithParam<Grid> {
protected:
    void SetUp() override {
        run = build_grid_run(GetParam());
        const int degrees[SPLINE_COUNT] = {3, 3, 2};
        for (int s = 0; s < SPLINE_COUNT; ++s) {
            ASSERT_EQ(run.spline(Spline(s)).degree(), degrees[s]);
            ASSERT_EQ(coefficient_count(run.spline(Spline(s))), std::size_t(degrees[s] + 1) * pieces())
                << "one row of coefficients per piece";
        }
    }
    std::size_t pieces() const { return run.knots.pieces(); }
    // Where piece i starts and ends, and its width: the points the driver
    // samples the function at.
    double left(std::size_t i) const { return run.knots.x()[i]; }
    double right(std::size_t i) const { return run.knots.right_end(i); }
    double width(std::size_t i) const { return run.knots.width(i); }
    const splines::PiecewisePolynomial& spline(Spline s) const { return run.spline(s); }

    BuiltRun run;
};

TEST_P(SplineProperties, passes_through_nodes) {
    for (const Spline s : {CUBIC, HERMITE, PARABOLIC}) {
        for (std::size_t i = 0; i < pieces(); ++i) {
            EXPECT_EQ(spline(s).piece_value(i, 0.0), f(sine(), left(i))) << s << " piece " << i;
            EXPECT_NEAR(spline(s).piece_value(i, width(i)), f(sine(), right(i)), VALUE_TOLERANCE)
                << s << " right end of piece " << i;
        }
    }
}

TEST_P(SplineProperties, hermite_matches_slope_at_both_ends) {
    for (std::size_t i = 0; i < pieces(); ++i) {
        EXPECT_EQ(spline(HERMITE).piece_derivative(i, 0.0, 1), df(sine(), left(i)));
        EXPECT_NEAR(spline(HERMITE).piece_derivative(i, width(i), 1), df(sine(), right(i)),
                    SLOPE_TOLERANCE);
    }
}

TEST_P(SplineProperties, cubic_slope_and_curvature_are_continuous_at_inner_nodes) {
    const splines::PiecewisePolynomial& s = spline(CUBIC);
    for (std::size_t i = 1; i < pieces(); ++i) {
        EXPECT_NEAR(s.piece_derivative(i - 1, width(i - 1), 1), s.piece_derivative(i, 0.0, 1), SLOPE_TOLERANCE)
            << "node " << i;
        EXPECT_NEAR(curvature_at(s, i - 1, width(i - 1)), curvature_at(s, i, 0.0),
                    CURVATURE_TOLERANCE)
            << "node " << i;
    }
}

TEST_P(SplineProperties, cubic_end_curvature_is_that_of_the_function) {
    const splines::PiecewisePolynomial& s = spline(CUBIC);
    const std::size_t last = pieces() - 1;
    EXPECT_NEAR(curvature_at(s, 0, 0.0), d2f(sine(), left(0)), CURVATURE_TOLERANCE);
    EXPECT_NEAR(curvature_at(s, last, width(last)), d2f(sine(), run.knots.x().back()),
                CURVATURE_TOLERANCE);
}

TEST_P(SplineProperties, parabolic_slope_starts_at_f_prime_and_stays_continuous) {
    const splines::PiecewisePolynomial& s = spline(PARABOLIC);
    EXPECT_EQ(s.piece_derivative(0, 0.0, 1), df(sine(), left(0)));
    EXPECT_EQ(coefficient_count(s), 3 * pieces()) << "a parabola has no cubic term";
    for (std::size_t i = 1; i < pieces(); ++i) {
        EXPECT_NEAR(s.piece_derivative(i - 1, width(i - 1), 1), s.piece_derivative(i, 0.0, 1), SLOPE_TOLERANCE)
            << "node " << i;
    }
}

// "N5_x0_1_h0_5" for Grid{5, 1.0, 0.5}: digits, and '_' for '.', '-' and '+'.
std::string grid_name(const ::testing::TestParamInfo<Grid>& info) {
    std::ostringstream name;
    name << "N" << info.param.N << "_x0_" << info.param.x0 << "_h" << info.param.h;
    std::string text = name.str();
    for (char& ch : text) {
        if (ch == '.') {
            ch = '_';
        } else if (ch == '-') {
            ch = 'm';
        }
    }
    return text;
}

// Starts other than 0 matter: there f'' is not 0, so the end conditions are
// not the natural ones in disguise. 50 nodes of 0.13 from -3 meet nodes
// whose formed right ends x_i + h miss x_{i+1} by a rounding.
INSTANTIATE_TEST_SUITE_P(Grids, SplineProperties,
                         ::testing::Values(Grid{2, 0.0, 1.0}, Grid{5, 0.0, 0.5}, Grid{5, 1.0, 0.5},
                                           Grid{9, -2.3, 0.4}, Grid{50, -3.0, 0.13},
                                           Grid{50, 10.0, 0.01}, Grid{3, 1.0, 1.0}),
                         grid_name);

// ---- The matrix printer ------------------------------------------------------

TEST(Printer, each_field_is_printf_6_2f_and_widens_for_large_values) {
    struct Case {
        int degree;
        std::vector<double> a;
        const char* line;
    };
    const Case cases[] = {
        {3, {0.0, 1.0, -0.5, 0.5}, "(  0.00   1.00  -0.50   0.50 )\n"},
        {3, {-0.0, 0.004, -0.004, 0.005}, "( -0.00   0.00  -0.00   0.01 )\n"},
        {2, {-123.4, 1.0, 2.5}, "(-123.40   1.00   2.50 )\n"},
        {2, {1234.5, 12.3, -99.999}, "( 1234.50  12.30 -100.00 )\n"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(printed_table(splines::PiecewisePolynomial({0.0, 1.0}, k.degree, k.a)), k.line);
    }
}

// The report's numbers are made with std::to_chars: byte for byte what the
// output stream in its default state and printf's "% 6.2f" write, for
// doubles of every kind.
TEST(Printer, numbers_are_the_streams_and_printfs) {
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.5, 1e-5, 1e-4, 0.0001234565, 999999.5, 9999995,
                                  123456.5, 1234567, 9.999995e-5, 0.005, 0.0049999999999999999, -0.005,
                                  2.675, 1.005, -99.995, 1e15, 1e16, 1e22, 1e300, 1e-300,
                                  std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
                                  std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
                                  // Exact halves, rounded to even: of a hundredth, of a sixth digit.
                                  0.125, -0.125, 0.375, 1.625, 1048576.125, 1234565, 1234575, 0.5, 2.5,
                                  // Where the quick paths end: 2^53, 2^-8, 1e-30, 1e30.
                                  9007199254740992.0, 9007199254740991.0, 0.00390625, 0.0039062499999999996,
                                  1e-30, 9.9999999999999992e-31, 1e30, 9.9999999999999988e29, 1e-5, 0.0001, 999999.49999999994};
    std::mt19937_64 bits(2024);
    std::uniform_real_distribution<double> scale(-30.0, 30.0);
    for (int k = 0; k < 100000; ++k) {
        const std::uint64_t pattern = bits();
        double any = 0.0;
        std::memcpy(&any, &pattern, sizeof any);
        values.push_back(any);  // every exponent, NaNs and infinities too
        // The report's own kind: values of a few digits, and their halves.
        const double x = std::pow(10.0, scale(bits) / 5) * ((pattern & 1) ? -1 : 1);
        values.push_back(x);
        values.push_back(std::round(x * 1e6) / 1e6 + 5e-7);
    }
    for (const double x : values) {
        std::ostringstream stream;
        stream.imbue(std::locale::classic());
        stream << x;
        char text[REPORT_NUMBER_MOST];
        EXPECT_EQ(std::string(text, write_general(text, x)), stream.str()) << std::hexfloat << x;
        char field[REPORT_NUMBER_MOST + 8];
        std::snprintf(field, sizeof field, "% 6.2f", x);
        EXPECT_EQ(std::string(text, write_fixed_field(text, x)), field) << std::hexfloat << x;
    }
}

TEST(Printer, one_line_per_piece_in_order_beyond_the_typed_grids_capacity) {
    constexpr std::size_t PIECES = 60;
    // A parabola's pieces follow each other three entries apart.
    std::vector<double> coefficients(3 * PIECES, std::numeric_limits<double>::quiet_NaN());
    std::vector<double> nodes(PIECES + 1);
    for (std::size_t i = 0; i < PIECES; ++i) {
        double* a = coefficients.data() + 3 * i;
        a[0] = double(i);
        a[1] = 0.25 * double(i);
        a[2] = -double(i);
        nodes[i + 1] = double(i + 1);
    }
    const splines::PiecewisePolynomial s(nodes, 2, coefficients);
    std::vector<std::string> lines;
    std::istringstream text(printed_table(s));
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), PIECES);
    EXPECT_EQ(lines[0], "(  0.00   0.00  -0.00 )");
    EXPECT_EQ(lines[1], "(  1.00   0.25  -1.00 )");
    EXPECT_EQ(lines[49], "( 49.00  12.25 -49.00 )");
    EXPECT_EQ(lines[59], "( 59.00  14.75 -59.00 )");
}

}  // namespace
