// The three builders: the figures they must give and the properties that
// make them the splines they claim to be.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "built_splines.h"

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

double value_at(const CoeffTable& T, int i, double t) {
    return T[0][i] + T[1][i] * t + T[2][i] * t * t + T[3][i] * t * t * t;
}
double slope_at(const CoeffTable& T, int i, double t) {
    return T[1][i] + 2 * T[2][i] * t + 3 * T[3][i] * t * t;
}
double curvature_at(const CoeffTable& T, int i, double t) {
    return 2 * T[2][i] + 6 * T[3][i] * t;
}

// Builds all three splines; row 3 of the parabolic table is set to zero so
// that the cubic evaluation helpers serve it too.
void build_all(BuiltSplines& s) {
    build_splines(s);
    for (int i = 0; i < TABLE_CAPACITY; ++i) {
        s.parabolic()[3][i] = 0.0;
    }
}

// ---- Figures for small grids -------------------------------------------------

TEST(Figures, hermite_single_interval_of_unit_step) {
    BuiltSplines s{{2, 0.0, 1.0}, {}};
    build_all(s);
    EXPECT_EQ(s.hermite()[0][0], 0.0);
    EXPECT_EQ(s.hermite()[1][0], 1.0);
    EXPECT_NEAR(s.hermite()[2][0], 3 * std::sin(1.0) - (2 + std::cos(1.0)), VALUE_TOLERANCE);
    EXPECT_NEAR(s.hermite()[3][0], (1 + std::cos(1.0)) - 2 * std::sin(1.0), VALUE_TOLERANCE);
    EXPECT_NEAR(s.hermite()[2][0], -0.0159, FOUR_DECIMALS);
    EXPECT_NEAR(s.hermite()[3][0], -0.1426, FOUR_DECIMALS);
}

TEST(Figures, cubic_without_inner_node_keeps_the_end_values) {
    BuiltSplines s{{2, 0.0, 1.0}, {}};
    build_all(s);
    EXPECT_EQ(s.c()[0], 0.0);
    EXPECT_TRUE(std::signbit(s.c()[0])) << "c[0] is half of -sin 0, a negative zero";
    EXPECT_EQ(s.c()[1], -std::sin(1.0) * 0.5);
    EXPECT_NEAR(s.cubic()[1][0], 0.9817, FOUR_DECIMALS);
    EXPECT_NEAR(s.cubic()[3][0], -0.1402, FOUR_DECIMALS);
    EXPECT_NEAR(s.cubic()[1][0], std::sin(1.0) - (s.c()[1] + 2 * s.c()[0]) / 3, VALUE_TOLERANCE);
    EXPECT_NEAR(s.cubic()[3][0], (s.c()[1] - s.c()[0]) / 3, VALUE_TOLERANCE);
}

TEST(Figures, cubic_sweep_values) {
    struct Case {
        Grid grid;
        std::vector<double> c;
    };
    const Case cases[] = {
        {{3, 0.0, 1.0}, {0.0, -0.4666, -0.4546}},
        {{5, 0.0, 0.5}, {0.0, -0.2449, -0.4289, -0.5118, -0.4546}},
    };
    for (const Case& k : cases) {
        BuiltSplines s{k.grid, {}};
        build_all(s);
        for (std::size_t i = 0; i < k.c.size(); ++i) {
            EXPECT_NEAR(s.c()[i], k.c[i], FOUR_DECIMALS) << "N=" << k.grid.N << " c[" << i << "]";
        }
    }
}

TEST(Figures, parabolic_single_interval_of_unit_step) {
    BuiltSplines s{{2, 0.0, 1.0}, {}};
    build_all(s);
    EXPECT_EQ(s.parabolic()[1][0], 1.0);
    EXPECT_NEAR(s.parabolic()[2][0], std::sin(1.0) - 1, VALUE_TOLERANCE);
}

TEST(Figures, printed_matrices) {
    struct Case {
        Grid grid;
        int which;  // a Spline
        const char* text;
    };
    const Case cases[] = {
        {{2, 0.0, 1.0}, 1, "(  0.00   1.00  -0.02  -0.14 )\n"},
        {{2, 0.0, 1.0}, 2, "(  0.00   1.00  -0.16 )\n"},
        {{3, 0.0, 1.0}, 0, "(  0.00   1.00  -0.00  -0.16 )\n(  0.84   0.53  -0.47   0.00 )\n"},
        {{5, 0.0, 0.5}, 2,
         "(  0.00   1.00  -0.08 )\n(  0.48   0.92  -0.39 )\n"
         "(  0.84   0.53  -0.44 )\n(  1.00   0.09  -0.54 )\n"},
    };
    for (const Case& k : cases) {
        BuiltSplines s{k.grid, {}};
        build_all(s);
        const SplineSet set = s.set();
        const std::string out = capture_stdout(
            [&] { print_coeff_table(set.table[k.which], k.grid.N, k.which == PARABOLIC ? 3 : 4); });
        EXPECT_EQ(out, k.text) << "N=" << k.grid.N << " table " << k.which;
    }
}

// ---- Properties over a set of grids ------------------------------------------

}  // namespace

// Readable test names for the grids below.
void PrintTo(const Grid& grid, std::ostream* os) {
    *os << "N=" << grid.N << " x0=" << grid.x0 << " h=" << grid.h;
}

namespace {

class SplineProperties : public ::testing::TestWithParam<Grid> {
protected:
    void SetUp() override {
        s.grid = GetParam();
        build_all(s);
    }
    double node(int i) const { return node_position(i, s.grid.h, s.grid.x0); }
    BuiltSplines s;
};

TEST_P(SplineProperties, passes_through_nodes) {
    const CoeffTable* tables[] = {&s.cubic(), &s.hermite(), &s.parabolic()};
    for (const CoeffTable* T : tables) {
        for (int i = 0; i <= s.grid.N - 2; ++i) {
            EXPECT_EQ(value_at(*T, i, 0.0), f(sine(), node(i)));
            EXPECT_NEAR(value_at(*T, i, s.grid.h), f(sine(), node(i) + s.grid.h), VALUE_TOLERANCE)
                << "right end of interval " << i;
        }
    }
}

TEST_P(SplineProperties, hermite_matches_slope_at_both_ends) {
    for (int i = 0; i <= s.grid.N - 2; ++i) {
        EXPECT_EQ(slope_at(s.hermite(), i, 0.0), df(sine(), node(i)));
        EXPECT_NEAR(slope_at(s.hermite(), i, s.grid.h), df(sine(), node(i) + s.grid.h), SLOPE_TOLERANCE);
    }
}

TEST_P(SplineProperties, cubic_slope_and_curvature_continuous_at_inner_nodes) {
    const double h = s.grid.h;
    for (int i = 1; i <= s.grid.N - 2; ++i) {
        EXPECT_NEAR(slope_at(s.cubic(), i - 1, h), slope_at(s.cubic(), i, 0.0), SLOPE_TOLERANCE)
            << "node " << i;
        EXPECT_NEAR(curvature_at(s.cubic(), i - 1, h), curvature_at(s.cubic(), i, 0.0),
                    CURVATURE_TOLERANCE)
            << "node " << i;
    }
}

TEST_P(SplineProperties, cubic_end_curvature_is_that_of_the_function) {
    const int last = s.grid.N - 2;
    EXPECT_NEAR(curvature_at(s.cubic(), 0, 0.0), d2f(sine(), s.grid.x0), CURVATURE_TOLERANCE);
    EXPECT_NEAR(curvature_at(s.cubic(), last, s.grid.h), d2f(sine(), node(last) + s.grid.h),
                CURVATURE_TOLERANCE);
}

TEST_P(SplineProperties, parabolic_slope_starts_at_f_prime_and_stays_continuous) {
    EXPECT_EQ(slope_at(s.parabolic(), 0, 0.0), df(sine(), s.grid.x0));
    for (int i = 1; i <= s.grid.N - 2; ++i) {
        EXPECT_NEAR(slope_at(s.parabolic(), i - 1, s.grid.h), slope_at(s.parabolic(), i, 0.0),
                    SLOPE_TOLERANCE)
            << "node " << i;
    }
}

// Starts other than 0 matter: there f'' is not 0, so the end conditions are
// not the natural ones in disguise.
INSTANTIATE_TEST_SUITE_P(Grids, SplineProperties,
                         ::testing::Values(Grid{2, 0.0, 1.0}, Grid{5, 0.0, 0.5}, Grid{5, 1.0, 0.5},
                                           Grid{9, -2.3, 0.4}, Grid{50, -3.0, 0.13},
                                           Grid{50, 10.0, 0.01}, Grid{3, 1.0, 1.0}));

// ---- What each builder writes ------------------------------------------------

// Every entry a builder does not own keeps a sentinel: catches loops that run
// one interval too far or write rows they do not use.
TEST(Tables, builders_write_only_their_own_entries) {
    const double SENTINEL = -7777.0;
    for (const int N : {2, 17, TABLE_CAPACITY}) {
        BuiltSplines s;
        s.grid = Grid{N, 0.7, 0.05};
        for (CoeffTable* T : {&s.cubic(), &s.hermite(), &s.parabolic()}) {
            for (auto& row : *T) {
                for (double& entry : row) {
                    entry = SENTINEL;
                }
            }
        }
        for (double& entry : s.store.c) {
            entry = SENTINEL;
        }
        build_splines(s);

        for (int i = 0; i < TABLE_CAPACITY; ++i) {
            EXPECT_EQ(s.c()[i] == SENTINEL, i >= N) << "c[" << i << "] N=" << N;
        }
        for (int k = 0; k < TABLE_CAPACITY; ++k) {
            for (int i = 0; i < TABLE_CAPACITY; ++i) {
                const bool interval = i <= N - 2;
                const bool cubic_owns = (k < 4 && interval) || (k == 2 && i == N - 1);
                EXPECT_EQ(s.cubic()[k][i] == SENTINEL, !cubic_owns) << "cubic " << k << "," << i;
                EXPECT_EQ(s.hermite()[k][i] == SENTINEL, !(k < 4 && interval))
                    << "Hermite " << k << "," << i;
                EXPECT_EQ(s.parabolic()[k][i] == SENTINEL, !(k < 3 && interval))
                    << "parabolic " << k << "," << i;
            }
        }
    }
}

// ---- The matrix printer ------------------------------------------------------

TEST(Printer, field_format) {
    struct Case {
        std::vector<double> entries;
        const char* line;
    };
    const Case cases[] = {
        {{0.0, 1.0, -0.5, 0.5}, "(  0.00   1.00  -0.50   0.50 )\n"},
        {{-0.0, 0.004, -0.004, 0.005}, "( -0.00   0.00  -0.00   0.01 )\n"},
        {{-123.4, 1.0}, "(-123.40   1.00 )\n"},
        {{1234.5, 12.3, -99.999}, "( 1234.50  12.30 -100.00 )\n"},
    };
    for (const Case& k : cases) {
        CoeffTable T{};
        for (std::size_t row = 0; row < k.entries.size(); ++row) {
            T[row][0] = k.entries[row];
        }
        const int K = static_cast<int>(k.entries.size());
        EXPECT_EQ(capture_stdout([&] { print_coeff_table(rows_of(T), 2, K); }), k.line);
    }
}

TEST(Printer, one_line_per_interval_in_order) {
    CoeffTable T{};
    for (int i = 0; i < TABLE_CAPACITY; ++i) {
        T[0][i] = double(i);
        T[1][i] = -double(i);
        T[2][i] = std::numeric_limits<double>::quiet_NaN();  // not shown with K = 2
    }
    const std::string out = capture_stdout([&] { print_coeff_table(rows_of(T), TABLE_CAPACITY, 2); });
    std::string expected;
    for (int i = 0; i <= TABLE_CAPACITY - 2; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "(% 6.2f % 6.2f )\n", double(i), -double(i));
        expected += line;
    }
    EXPECT_EQ(out, expected);
}

}  // namespace
