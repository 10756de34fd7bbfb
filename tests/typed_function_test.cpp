// Splines of functions the user types: polynomials that the splines must
// reproduce, and the record of where a function is undefined.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "accuracy.h"
#include "function.h"
#include "spline.h"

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
        FixedSplines store;
        SplineSet set = store.view();
        build_all_splines(fn, k.grid, set);
        double largest = 0.0;
        for (int i = 0; i < k.grid.N; ++i) {
            largest = std::max(largest, std::fabs(f(fn, node_position(i, k.grid.h, k.grid.x0))));
        }
        const double tolerance = ULPS_ALLOWED * std::numeric_limits<double>::epsilon() * largest;
        for (int pos = 0; pos <= k.grid.N - 2; ++pos) {
            for (int j = 0; j <= 10; ++j) {
                const double x = dense_point(k.grid, pos, j, 10);
                const PointValues v = evaluate_point(fn, k.grid, set, pos, x);
                EXPECT_NEAR(v.S[CUBIC], v.F, tolerance) << "S3 at " << x;
                EXPECT_NEAR(v.S[HERMITE], v.F, tolerance) << "S3H at " << x;
                if (!k.cubic) {
                    EXPECT_NEAR(v.S[PARABOLIC], v.F, tolerance) << "S2 at " << x;
                }
            }
        }
        if (k.cubic) {
            // A true cubic is beyond the parabolic spline: it must miss it.
            SweepResult sweep;
            run_accuracy_sweep(fn, k.grid, set, sweep);
            ASSERT_TRUE(sweep.has_means);
            EXPECT_GT(sweep.means[PARABOLIC], 1e3 * tolerance);
        }
    }
}

TEST(UndefinedRecord, keeps_the_smallest_x_and_ignores_the_built_in_sine) {
    const Function fn = parsed("log(x) + 1/(x - 2)");
    EXPECT_FALSE(fn.undefined.seen);
    EXPECT_TRUE(std::isfinite(f(fn, 1.0)));
    EXPECT_FALSE(fn.undefined.seen) << "a finite value recorded";
    f(fn, 2.0);            // 1/0
    EXPECT_TRUE(fn.undefined.seen);
    EXPECT_EQ(fn.undefined.x, 2.0);
    df(fn, 3.0);           // finite: no change
    d2f(fn, -1.0);         // log of a negative number, f'' asked
    EXPECT_EQ(fn.undefined.x, -1.0);
    EXPECT_EQ(fn.undefined.order, 2);
    f(fn, -1.0);           // the same x, a lower order wins
    EXPECT_EQ(fn.undefined.order, 0);
    f(fn, -0.5);           // a larger x changes nothing
    EXPECT_EQ(fn.undefined.x, -1.0);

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
    EXPECT_TRUE(std::isnan(f(sine, infinity)));
    EXPECT_TRUE(std::isnan(jet(sine, infinity).d1));
    EXPECT_FALSE(sine.undefined.seen);
}

}  // namespace
