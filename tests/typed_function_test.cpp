// Splines of functions the user types: polynomials that the splines must
// reproduce, the record of where a function is undefined, and the one node
// array that makes neighbouring pieces meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "built_splines.h"
#include "function.h"
#include "knots.h"

namespace {

Function parsed(const std::string& text) {
    Function fn = sine_function();
    ParseError error{ParseFault::none, 0, ""};
    EXPECT_TRUE(parse_function(text, fn, error)) << text << " at " << error.position;
    return fn;
}

// A spline that reproduces a polynomial still rounds: each coefficient is
// a difference quotient of values near max|f|, divided by h up to three
// times and multiplied back by t <= h, so what is left is a few units in
// the last place of max|f|, times the handful of operations per value.
constexpr double ULPS_ALLOWED = 32;

struct PolynomialCase {
    const char* text;
    Grid grid;
    bool cubic;  // true: S3 and S3H must reproduce it; false: a quadratic, all three
};

TEST(PolynomialExactness, cubics_by_both_cubic_splines_and_quadratics_by_all_three) {
    const PolynomialCase cases[] = {
        {"x^3 - 2*x^2 + x - 1", Grid{7, -1.3, 0.4}, true},
        {"0.5*x^3 + 4", Grid{12, -3.0, 0.5}, true},
        {"(x - 1)*(x + 2)*(x - 0.25)", Grid{50, -2.0, 0.08}, true},
        {"3*x^2 - x + 2", Grid{9, -2.0, 0.5}, false},
        {"-(x + 1)^2/4", Grid{5, 0.3, 0.7}, false},
        {"x^2", Grid{50, -1.0, 0.04}, false},
    };
    for (const PolynomialCase& k : cases) {
        SCOPED_TRACE(k.text);
        const Function fn = parsed(k.text);
        const BuiltRun run = build_grid_run(k.grid, fn);
        double largest = 0.0;
        for (const double x : run.knots.x()) {
            largest = std::max(largest, std::fabs(f(fn, x)));
        }
        const double tolerance = ULPS_ALLOWED * std::numeric_limits<double>::epsilon() * largest;
        for (std::size_t pos = 0; pos < run.knots.pieces(); ++pos) {
            for (int j = 0; j <= 10; ++j) {
                const double t = run.knots.width(pos) * j / 10;
                const double x = run.knots.x()[pos] + t;
                const double F = f(fn, x);
                EXPECT_NEAR(run.spline(CUBIC).piece_value(pos, t), F, tolerance) << "S3 at " << x;
                EXPECT_NEAR(run.spline(HERMITE).piece_value(pos, t), F, tolerance)
                    << "S3H at " << x;
                if (!k.cubic) {
                    EXPECT_NEAR(run.spline(PARABOLIC).piece_value(pos, t), F, tolerance)
                        << "S2 at " << x;
                }
            }
        }
        if (k.cubic) {
            // A true cubic is beyond the parabolic spline: it must miss it.
            ASSERT_TRUE(run.samples.has_means);
            EXPECT_GT(run.samples.means[PARABOLIC], 1e3 * tolerance);
        }
    }
}

TEST(UndefinedRecord, keeps_the_smallest_x_and_ignores_the_built_in_sine) {
    const Function fn = parsed("log(x) + 1/(x - 2)");
    UndefinedPoint undefined;
    EXPECT_TRUE(std::isfinite(f(fn, 1.0, undefined)));
    EXPECT_FALSE(undefined.seen) << "a finite value recorded";
    f(fn, 2.0, undefined);            // 1/0
    EXPECT_TRUE(undefined.seen);
    EXPECT_EQ(undefined.x, 2.0);
    df(fn, 3.0, undefined);           // finite: no change
    d2f(fn, -1.0, undefined);         // log of a negative number, f'' asked
    EXPECT_EQ(undefined.x, -1.0);
    EXPECT_EQ(undefined.order, 2);
    f(fn, -1.0, undefined);           // the same x, a lower order wins
    EXPECT_EQ(undefined.order, 0);
    f(fn, -0.5, undefined);           // a larger x changes nothing
    EXPECT_EQ(undefined.x, -1.0);

    UndefinedPoint merged{false, 0.0, 0};
    merge_undefined(merged, UndefinedPoint{true, 3.0, 1});
    merge_undefined(merged, UndefinedPoint{false, -9.0, 0});
    merge_undefined(merged, UndefinedPoint{true, 3.0, 0});
    EXPECT_TRUE(merged.seen);
    EXPECT_EQ(merged.x, 3.0);
    EXPECT_EQ(merged.order, 0);

    // The built-in sine is NaN at infinity and records nothing even so.
    const Function sine = sine_function();
    const double infinity = std::numeric_limits<double>::infinity();
    UndefinedPoint of_sine;
    EXPECT_TRUE(std::isnan(f(sine, infinity, of_sine)));
    EXPECT_TRUE(std::isnan(jet(sine, infinity, of_sine).d1));
    EXPECT_FALSE(of_sine.seen);
}

}  // namespace

namespace {

// A typed function takes every point from one node array: the right end of
// piece i is node i+1 itself. The built-in sin x keeps its formed points,
// x_i + h, which on 50 nodes of 0.1 from -3 miss node 30 (exactly 0) by
// 3.6e-16.
TEST(OneNodeArray, typed_pieces_end_on_the_next_node_and_sin_keeps_its_formed_ends) {
    const Grid grid{50, -3.0, 0.1};
    const Knots typed = grid_knots(grid);
    const Knots formed = formed_knots(grid);
    EXPECT_FALSE(typed.is_formed());
    EXPECT_TRUE(formed.is_formed());
    ASSERT_EQ(typed.x().size(), 50u);
    for (std::size_t i = 0; i < typed.pieces(); ++i) {
        EXPECT_EQ(typed.x()[i], node_position(int(i), grid.h, grid.x0));
        EXPECT_EQ(typed.right_end(i), typed.x()[i + 1]) << "piece " << i;
        EXPECT_EQ(typed.width(i), typed.x()[i + 1] - typed.x()[i]) << "piece " << i;
        EXPECT_EQ(formed.right_end(i), formed.x()[i] + grid.h) << "piece " << i;
        EXPECT_EQ(formed.width(i), grid.h) << "piece " << i;
    }
    EXPECT_EQ(typed.x().back(), node_position(49, grid.h, grid.x0));
    EXPECT_EQ(formed.x().back(), (50 * grid.h + grid.x0) - grid.h);
    EXPECT_EQ(typed.x()[30], 0.0);
    EXPECT_NE(formed.right_end(29), formed.x()[30]);

    // The driver makes the same choice.
    EXPECT_FALSE(build_grid_run(grid, parsed("sin(x)")).knots.is_formed());
    EXPECT_TRUE(build_grid_run(grid).knots.is_formed());
}

// Values near 1 on pieces of 0.1: the rounding of a piece's value and slope
// at its right end stays far below these.
constexpr double MEETING_VALUE_TOLERANCE = 1e-14;
constexpr double MEETING_SLOPE_TOLERANCE = 1e-12;

TEST(OneNodeArray, typed_pieces_meet_at_every_inner_node) {
    const Function fn = parsed("sin(x)*exp(-x/4)");
    const BuiltRun run = build_grid_run({50, -3.0, 0.1}, fn);
    for (std::size_t i = 1; i < run.knots.pieces(); ++i) {
        const double w = run.knots.width(i - 1);
        for (const Spline s : {CUBIC, HERMITE, PARABOLIC}) {
            const splines::PiecewisePolynomial& p = run.spline(s);
            EXPECT_EQ(p.piece_value(i, 0.0), f(fn, run.knots.x()[i])) << s << " node " << i;
            EXPECT_NEAR(p.piece_value(i - 1, w), p.piece_value(i, 0.0), MEETING_VALUE_TOLERANCE)
                << s << " node " << i;
            EXPECT_NEAR(p.piece_derivative(i - 1, w, 1), p.piece_derivative(i, 0.0, 1), MEETING_SLOPE_TOLERANCE)
                << s << " node " << i;
        }
    }
}

// |x| on 50 nodes of 0.1 from -3 has its kink on node 30, exactly 0. Both
// pieces beside it take f and f' at that very point: the Hermite piece on
// [-0.1, 0] ends with slope sign(0) = 0, and the two pieces meet in 0.
TEST(OneNodeArray, a_kink_on_a_node_is_seen_from_both_sides_at_the_same_point) {
    const BuiltRun run = build_grid_run({50, -3.0, 0.1}, parsed("abs(x)"));
    ASSERT_EQ(run.knots.x()[30], 0.0);
    std::vector<std::string> hermite_rows;
    std::istringstream rows(printed_table(run.spline(HERMITE)));
    for (std::string line; std::getline(rows, line);) {
        hermite_rows.push_back(line);
    }
    ASSERT_EQ(hermite_rows.size(), 49u);
    EXPECT_EQ(hermite_rows[29], "(  0.10  -1.00 -10.00  100.00 )");
    EXPECT_EQ(hermite_rows[30], "(  0.00   0.00  20.00 -100.00 )");
    const std::string out = printed_run(run);
    EXPECT_NE(out.find("\nF(-0.05)=0.05\nS3(-0.05)=0.0341506\nS3H(-0.05)=0.0375\nS2(-0.05)=0.05\n"),
              std::string::npos);
    const double w = run.knots.width(29);
    for (const Spline s : {CUBIC, HERMITE, PARABOLIC}) {
        EXPECT_EQ(run.spline(s).piece_value(30, 0.0), 0.0) << s;
        EXPECT_NEAR(run.spline(s).piece_value(29, w), 0.0, MEETING_VALUE_TOLERANCE) << s;
    }
    // S3H and S2 meet to the last bit: their pieces on [-0.1, 0] end on 0
    // itself, and the Hermite slopes on both sides are f'(0) = sign(0) = 0.
    EXPECT_EQ(run.spline(HERMITE).piece_value(29, w), 0.0);
    EXPECT_EQ(run.spline(PARABOLIC).piece_value(29, w), 0.0);
    EXPECT_EQ(run.spline(HERMITE).piece_derivative(30, 0.0, 1), 0.0);
    EXPECT_NEAR(run.spline(HERMITE).piece_derivative(29, w, 1), 0.0, MEETING_SLOPE_TOLERANCE);
    // S2 has slope -1 all the way down to the kink.
    EXPECT_NEAR(run.spline(PARABOLIC).piece_derivative(29, w, 1), -1.0, MEETING_SLOPE_TOLERANCE);
    EXPECT_NEAR(run.spline(PARABOLIC).piece_derivative(30, 0.0, 1), -1.0, MEETING_SLOPE_TOLERANCE);
}

}  // namespace
