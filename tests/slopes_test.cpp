// Slopes estimated from nodes and values: the two rules against slopes
// worked out by hand in exact fractions, the parabola's exactness, and the
// monotone rule keeping a monotone table's Hermite spline inside its steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <splines/builders.h>

namespace {

// The slopes come from a handful of subtractions and divisions of O(1)
// values; a wrong formula misses the fractions by far more than this.
constexpr double SLOPE_TOLERANCE = 1e-14;

using Rule = std::vector<double> (*)(const std::vector<double>&, const std::vector<double>&);

std::vector<double> slopes_of(Rule rule, const std::vector<double>& x, const std::vector<double>& y) {
    return rule(x, y);
}

const Rule parabola_slopes = splines::parabola_slopes;
const Rule monotone_slopes = splines::monotone_slopes;

void expect_slopes(const std::vector<double>& expected, const std::vector<double>& d, const char* what) {
    ASSERT_EQ(d.size(), expected.size()) << what;
    for (std::size_t k = 0; k < d.size(); ++k) {
        EXPECT_NEAR(d[k], expected[k], SLOPE_TOLERANCE) << what << ", node " << k;
    }
}

// Chords 2, -1/2, 3, -1/3 (every inner node between chords of both signs;
// the last end clipped to 3 times its chord); chords 1/2, 3, 1/2, 0 (the
// first end of the wrong sign, a flat last chord); chords 4, 1/3, -4, 1
// (two harmonic means and zeros, the last end clipped).
TEST(Slopes, both_rules_give_the_slopes_worked_out_by_hand) {
    struct Case {
        std::vector<double> x, y;
        std::vector<double> parabola, monotone;
    };
    const Case cases[] = {
        {{0, 1, 3, 4, 7},
         {1, 3, 2, 5, 4},
         {17.0 / 6, 7.0 / 6, 11.0 / 6, 13.0 / 6, -17.0 / 6},
         {17.0 / 6, 0, 0, 0, -1}},
        {{0, 2, 3, 5, 6},
         {0, 1, 4, 5, 5},
         {-7.0 / 6, 13.0 / 6, 13.0 / 6, 1.0 / 6, -1.0 / 6},
         {0, 27.0 / 29, 27.0 / 29, 0, 0}},
        {{0, 1, 4, 5, 6},
         {0, 4, 5, 1, 2},
         {59.0 / 12, 37.0 / 12, -35.0 / 12, -1.5, 3.5},
         {59.0 / 12, 48.0 / 67, 0, 0, 3}},
        {{-1, 3}, {2, 0}, {-0.5, -0.5}, {-0.5, -0.5}},
    };
    for (const Case& c : cases) {
        expect_slopes(c.parabola, slopes_of(parabola_slopes, c.x, c.y), "parabola");
        expect_slopes(c.monotone, slopes_of(monotone_slopes, c.x, c.y), "monotone");
    }
}

// On nodes of uneven widths the parabola through any three points of a
// quadratic is the quadratic: every slope is its derivative, up to the
// rounding of the chords (values up to 70, so a few units of 1e-14).
TEST(Slopes, parabola_reproduces_a_quadratic) {
    const std::vector<double> x = {-1.5, -0.25, 0.5, 2, 2.75, 4.5};
    std::vector<double> y;
    for (const double xi : x) {
        y.push_back(3 * xi * xi - 2 * xi + 1);
    }
    const std::vector<double> d = slopes_of(parabola_slopes, x, y);
    for (std::size_t k = 0; k < x.size(); ++k) {
        EXPECT_NEAR(d[k], 6 * x[k] - 2, 8 * 70 * std::numeric_limits<double>::epsilon()) << "node " << k;
    }
}

// The cubic Hermite piece on [x0, x1] with values y0, y1 and slopes d0, d1.
double hermite_value(double x0, double x1, double y0, double y1, double d0, double d1, double x) {
    const double h = x1 - x0;
    const double t = (x - x0) / h;
    const double h00 = (1 + 2 * t) * (1 - t) * (1 - t);
    const double h10 = t * (1 - t) * (1 - t);
    const double h01 = t * t * (3 - 2 * t);
    const double h11 = t * t * (t - 1);
    return h00 * y0 + h10 * h * d0 + h01 * y1 + h11 * h * d1;
}

// How far the Hermite spline with slopes d leaves the range of each
// interval's end values, at many points of every interval.
double largest_overshoot(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& d) {
    constexpr int POINTS = 200;
    double largest = 0.0;
    for (std::size_t k = 0; k + 1 < x.size(); ++k) {
        const double low = std::min(y[k], y[k + 1]);
        const double high = std::max(y[k], y[k + 1]);
        for (int j = 0; j <= POINTS; ++j) {
            const double xj = x[k] + (x[k + 1] - x[k]) * j / POINTS;
            const double v = hermite_value(x[k], x[k + 1], y[k], y[k + 1], d[k], d[k + 1], xj);
            largest = std::max({largest, low - v, v - high});
        }
    }
    return largest;
}

// A rising table of steps of uneven widths and heights, and the same
// falling: the monotone slopes keep every piece between its end values
// (to the rounding of the basis, far below a visible step), where the
// parabola's slopes overshoot.
TEST(Slopes, monotone_keeps_a_step_table_within_its_steps) {
    constexpr double ROUNDING = 1e-14;
    constexpr double VISIBLE = 1e-3;
    const std::vector<double> x = {0, 1, 1.5, 2, 4, 4.25, 7, 8};
    const std::vector<double> rising = {0, 0, 0.05, 1, 1, 3, 3.01, 3.01};
    std::vector<double> falling;
    for (const double v : rising) {
        falling.push_back(-2 * v);
    }
    for (const std::vector<double>& y : {rising, falling}) {
        EXPECT_LE(largest_overshoot(x, y, slopes_of(monotone_slopes, x, y)), ROUNDING);
        EXPECT_GT(largest_overshoot(x, y, slopes_of(parabola_slopes, x, y)), VISIBLE);
    }
}

}  // namespace
