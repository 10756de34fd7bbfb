// Which grids the sweep can walk to its end, what it does on every grid
// that passes the checks, and which intervals a node set may have.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "built_splines.h"
#include "command_line.h"
#include "formed_grid.h"
#include "grid_check.h"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

double up(double x) { return std::nextafter(x, INF); }

// The checks the driver makes once h > 0 has been read.
bool sweep_can_run(const Grid& grid) {
    return std::isfinite(sweep_end(grid)) && half_step_advances(grid);
}

TEST(SweepCondition, grids_either_side_of_a_stall_or_an_overflow_are_told_apart) {
    struct Case {
        const char* what;
        Grid grid;
        bool accepted;
    };
    const double u20 = std::ldexp(1.0, -32);  // spacing of doubles in [2^20, 2^21)
    const double below_one = 1 - std::ldexp(1.0, -50);
    const double u1 = std::ldexp(1.0, -52);  // spacing in [1, 2); half of it below 1
    const Case cases[] = {
        {"h/2 is half the spacing at x0: the tie never moves an even x", {2, 0x1p20, u20}, false},
        {"one ulp more", {2, 0x1p20, up(u20)}, true},
        {"moves x0 below 1, stalls at 1 where the spacing doubles", {50, below_one, u1}, false},
        {"one ulp more moves the points above 1 too", {50, below_one, up(u1)}, true},
        {"negative start: widest spacing at the first point", {50, -2.0, u1}, false},
        {"negative start, one ulp more", {50, -2.0, up(u1)}, true},
        {"ordinary grid", {5, 0.0, 0.5}, true},
        {"spacing 16 at 1e17 against a half step of 0.5", {5, 1e17, 1.0}, false},
        {"N*h overflows", {2, 0.0, 9e307}, false},
        {"largest finite end", {2, 0.0, 8.9e307}, true},
        {"N*h overflows though N*h + x0 would not", {2, -1e308, 1e308}, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(sweep_can_run(k.grid), k.accepted) << k.what;
    }
    // The stall case really does move its first point: the check must look
    // beyond it, to 1, where the half step no longer moves the point.
    const double half_step = u1 * 0.5;
    const double first = below_one + half_step;
    EXPECT_GT(half_step + first, first);
    EXPECT_EQ(half_step + 1.0, 1.0);
}

// The walk written out here, apart from the program's: x from x0 + h/2,
// each next one h/2 + the one before, while x <= N*h + x0; a point is kept
// in the first interval pos, counted from 0, with pos*h + x0 <= x <
// (pos*h + x0) + h, and left out where it lies in none. Gives up after
// `step_limit` points.
struct WalkPoint {
    double x;
    std::size_t interval;
};
std::vector<WalkPoint> walked_points(const Grid& grid, int step_limit, bool& ended) {
    std::vector<WalkPoint> kept;
    const double half_step = grid.h * 0.5;
    const double end = static_cast<double>(grid.N) * grid.h + grid.x0;
    int steps = 0;
    for (double x = grid.x0 + half_step; x <= end; x = half_step + x) {
        if (++steps > step_limit) {
            ended = false;
            return kept;
        }
        for (int pos = 0; pos <= grid.N - 2; ++pos) {
            const double left = static_cast<double>(pos) * grid.h + grid.x0;
            if (left <= x && x < left + grid.h) {
                kept.push_back({x, std::size_t(pos)});
                break;
            }
        }
    }
    ended = true;
    return kept;
}

// Many random grids, a good share of them close to the boundary. For every
// one the checks accept: the walk ends within a bound, the run's sample
// points are those of the walk written out above, each in its interval
// inside the grid, and all three splines pass through the nodes.
TEST(SweepCondition, accepted_random_grids_sweep_to_the_end) {
    std::mt19937_64 random(20261222);
    std::uniform_int_distribution<int> node_count(2, TABLE_CAPACITY);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int rejected = 0;
    int accepted_near_boundary = 0;
    for (int trial = 0; trial < 600; ++trial) {
        Grid grid{node_count(random), 0.0, 0.0};
        // Starts from 1e-6 to 1e6 in size, either sign, some of them powers of two.
        const double magnitude = std::pow(10.0, -6 + 12 * unit(random));
        grid.x0 = trial % 5 == 0 ? std::ldexp(1.0, static_cast<int>(40 * unit(random)) - 20)
                                 : magnitude;
        if (unit(random) < 0.5) {
            grid.x0 = -grid.x0;
        }
        const double widest = std::max(up(std::fabs(grid.x0)) - std::fabs(grid.x0),
                                       std::ldexp(1.0, -1074));
        if (trial % 2 == 0) {
            // Within a few spacings of the boundary.
            grid.h = widest * (0.25 + 1.5 * unit(random));
            if (trial % 4 == 0) {
                grid.h = up(widest * std::ldexp(1.0, static_cast<int>(3 * unit(random))));
            } else if (trial % 8 == 2) {
                grid.h = widest;  // the tie itself
            }
        } else {
            grid.h = std::pow(10.0, -3 + 4 * unit(random));
        }
        if (!sweep_can_run(grid)) {
            ++rejected;
            continue;
        }
        accepted_near_boundary += trial % 2 == 0;
        SCOPED_TRACE(::testing::Message() << std::hexfloat << "N=" << grid.N << " x0=" << grid.x0
                                          << " h=" << grid.h);

        // Each step moves x by more than h/4 (the half step, rounded to the
        // nearest double, loses less than half of itself), so the walk from
        // x0 + h/2 to x0 + N*h takes fewer than 4N steps.
        bool ended = false;
        const std::vector<WalkPoint> walk = walked_points(grid, 4 * grid.N - 1, ended);
        ASSERT_TRUE(ended) << "the walk does not end";

        const BuiltRun run = build_grid_run(grid);
        ASSERT_EQ(run.samples.places.size(), walk.size());
        const double grid_end = static_cast<double>(grid.N - 2) * grid.h + grid.x0 + grid.h;
        for (std::size_t k = 0; k < walk.size(); ++k) {
            const SamplePlace place = run.samples.places.at(run.knots, k);
            ASSERT_EQ(place.x, walk[k].x) << "point " << k;
            ASSERT_EQ(place.piece, walk[k].interval) << "point " << k;
            const double left = static_cast<double>(place.piece) * grid.h + grid.x0;
            ASSERT_TRUE(left <= place.x && place.x < left + grid.h);
            ASSERT_TRUE(grid.x0 <= place.x && place.x < grid_end);
        }
        for (const NamedSpline& s : run.set) {
            for (int i = 0; i <= grid.N - 2; ++i) {
                ASSERT_EQ(s.spline.coefficient(std::size_t(i), 0),
                          std::sin(static_cast<double>(i) * grid.h + grid.x0));
            }
        }
    }
    // Both sides of the boundary must have been drawn often.
    EXPECT_GT(accepted_near_boundary, 100);
    EXPECT_GT(rejected, 50);
}

TEST(MeanBlock, says_so_when_no_point_was_evaluated) {
    // Two nodes one spacing and a bit apart at 2^20: every sample point
    // rounds onto the right node or beyond, so none falls inside the grid.
    const Grid grid{2, 0x1p20, up(std::ldexp(1.0, -32))};
    ASSERT_TRUE(sweep_can_run(grid));
    const BuiltRun run = build_grid_run(grid);
    EXPECT_EQ(run.samples.places.size(), 0u);
    EXPECT_FALSE(run.samples.has_means);
    const std::string out = printed_run(run);
    const std::string tail = ")\n\nСредняя погрешность: \nНи одна точка выборки не попала внутрь сетки\n";
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

}  // namespace

namespace {

// No bound on the step by itself: a huge step and a tiny one pass the
// grid's checks (the scale rule judges them with the values); each other
// fault is found in its order.
TEST(GridChecks, find_each_fault_in_its_order_and_set_no_bound_on_the_step) {
    struct Case {
        Grid grid;
        GridFault fault;
    };
    const Case cases[] = {
        {{2, 0.0, 1e200}, GridFault::none},
        {{2, 0.0, 1e-300}, GridFault::none},
        {{3, 0.0, 8e307}, GridFault::end_not_finite},
        {{5, 1e17, 1e-200}, GridFault::step_too_small},
        {{1, 0.0, 1e300}, GridFault::node_count},
        {{5, INF, 1.0}, GridFault::start},
        {{5, 0.0, std::nan("")}, GridFault::step},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(check_grid(k.grid, TABLE_CAPACITY), k.fault)
            << std::hexfloat << "N=" << k.grid.N << " x0=" << k.grid.x0 << " h=" << k.grid.h;
    }
}

// The scale rule, worked out apart from the builders: log2 of max|y| / h^k
// for k = 1 .. 3 against the exponents of DBL_MAX (below 1024) and DBL_MIN
// (-1022). `near` tells a grid within a millionth of a binary order of
// either bound, where the two ways of reckoning may round apart.
bool scales_fit_by_logarithms(const FormedSamples& s, double h, bool& near) {
    double largest = 0.0;
    for (std::size_t i = 0; i < s.left.size(); ++i) {
        largest = std::max({largest, std::fabs(s.left[i]), std::fabs(s.right[i]),
                            i > 0 ? std::fabs(s.ahead[i]) : 0.0});
    }
    near = false;
    if (largest == 0) {
        return true;
    }
    bool fit = true;
    for (int k = 1; k <= 3; ++k) {
        const double e = std::log2(largest) - k * std::log2(h);
        near = near || std::fabs(e - 1024) < 1e-6 || std::fabs(e + 1022) < 1e-6;
        fit = fit && e < 1024 && e >= -1022;
    }
    return fit;
}

// Grids at both ends of the double range, many of them near the scale
// rule's bounds for values of order 1 (about 1e-102 and 1e102), or for
// starts near 0, where sin x is of the size of the grid: each is refused
// by the grid's checks or by the rule, as the rule reckoned by logarithms
// says, or everything it prints is a finite number.
TEST(ScaleRule, extreme_grids_are_refused_or_print_finite_numbers) {
    std::mt19937_64 random(20261223);
    std::uniform_int_distribution<int> node_count(2, TABLE_CAPACITY);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int accepted = 0;
    int refused_for_scale = 0;
    for (int trial = 0; trial < 300; ++trial) {
        Grid grid{node_count(random), 0.0, 0.0};
        if (trial % 2 == 0) {
            // Huge: steps from 1e90 to 1e308, starts up to 1e308.
            grid.h = std::pow(10.0, 90 + 218 * unit(random));
            grid.x0 = std::pow(10.0, 308 * unit(random));
        } else {
            // Tiny: steps from 1e-320 to 1e-90, starts up to 2^53 steps away.
            grid.h = std::pow(10.0, -320 + 230 * unit(random));
            grid.x0 = grid.h * std::pow(10.0, 16 * unit(random));
        }
        if (trial % 3 == 0) {
            grid.h = (trial % 2 == 0 ? 1e102 : 1e-153) * std::pow(10.0, 2 * unit(random) - 1);
        }
        if (unit(random) < 0.5) {
            grid.x0 = -grid.x0;
        }
        if (check_grid(grid, TABLE_CAPACITY) != GridFault::none) {
            continue;
        }
        SCOPED_TRACE(::testing::Message() << std::hexfloat << "N=" << grid.N << " x0=" << grid.x0
                                          << " h=" << grid.h);
        const Knots knots = formed_knots(grid);
        bool near = false;
        UndefinedPoint undefined;
        const bool fit =
            scales_fit_by_logarithms(sample_formed_grid(sine(), knots, undefined), grid.h, near);
        SplineList list;
        const SamplingFault fault =
            build_function_splines(sine(), knots, EndKind::second, list, undefined);
        if (!near) {
            EXPECT_EQ(fault == SamplingFault::out_of_scale, !fit);
        }
        if (fault == SamplingFault::out_of_scale) {
            ++refused_for_scale;
            continue;
        }
        ASSERT_EQ(fault, SamplingFault::none);
        ++accepted;
        const BuiltRun run = build_grid_run(grid);
        EXPECT_TRUE(samples_finite(run.samples));
        const std::string out = printed_run(run);
        for (const char* bad : {"nan", "inf"}) {
            EXPECT_EQ(out.find(bad), std::string::npos) << bad;
        }
    }
    EXPECT_GT(accepted, 50);
    EXPECT_GT(refused_for_scale, 50);
}

}  // namespace

namespace {

// A node set's intervals: strictly increasing, each of a finite width; the
// first interval that fails is named by its left index.
TEST(NodeSetRange, names_the_first_interval_that_does_not_rise_or_has_no_finite_width) {
    struct Case {
        std::vector<double> x;
        NodeSetFault fault;
        std::size_t where;
    };
    const double big = 1e308;
    const Case cases[] = {
        {{0.0, 1.0}, NodeSetFault::none, 0},
        {{-3.0, -1.0, 0.5, 2.0, 7.0}, NodeSetFault::none, 0},
        // Widths of any size: the scale rule judges them with the values.
        {{0.0, 1e-300, 1.0, 1e300}, NodeSetFault::none, 0},
        {{0.0, 1.0, 1.0, 2.0}, NodeSetFault::not_increasing, 1},
        {{0.0, 2.0, 1.0}, NodeSetFault::not_increasing, 1},
        {{-0.0, 0.0}, NodeSetFault::not_increasing, 0},
        {{0.0, 1.0, 1.0 + 0x1p-52}, NodeSetFault::none, 0},
        // The difference overflows though both nodes are finite.
        {{-big, big}, NodeSetFault::interval_not_finite, 0},
        {{5.0, 6.0, 6.0 + big, -big}, NodeSetFault::not_increasing, 2},
        // The first fault from the left counts.
        {{-big, big, 0.0}, NodeSetFault::interval_not_finite, 0},
        {{0.0, 1e-200, 0.0, 1e200}, NodeSetFault::not_increasing, 1},
    };
    for (const Case& k : cases) {
        std::size_t where = 99;
        EXPECT_EQ(check_node_set(k.x, where), k.fault) << ::testing::PrintToString(k.x);
        if (k.fault != NodeSetFault::none) {
            EXPECT_EQ(where, k.where) << ::testing::PrintToString(k.x);
        }
    }
}

}  // namespace
