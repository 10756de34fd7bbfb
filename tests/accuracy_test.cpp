// The sampling sweep: which points it evaluates, what it writes, the means.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "built_splines.h"

namespace {

// The text between "label=" and the end of each line that starts with it.
std::vector<std::string> values_of(const std::string& out, const std::string& label) {
    std::vector<std::string> values;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, label.size(), label) == 0) {
            values.push_back(line.substr(label.size()));
        }
    }
    return values;
}

std::vector<std::string> sample_points(const std::string& out) {
    std::vector<std::string> points;
    for (const std::string& v : values_of(out, "F(")) {
        points.push_back(v.substr(0, v.find(')')));
    }
    return points;
}

using Points = std::vector<std::string>;

TEST(Sweep, evaluates_midpoints_and_inner_nodes) {
    const SweepRun s = run_sweep({5, 0.0, 0.5});
    EXPECT_EQ(sample_points(s.out), (Points{"0.25", "0.5", "0.75", "1", "1.25", "1.5", "1.75"}));
    EXPECT_EQ(s.result.totals.count, 7);
    // Inner nodes are interpolated exactly by all three splines.
    const Points errors = values_of(s.out, "S3=");
    for (const std::size_t node : {1u, 3u, 5u}) {
        EXPECT_EQ(errors[node], "0");
        EXPECT_EQ(values_of(s.out, "S3H=")[node], "0");
        EXPECT_EQ(values_of(s.out, "S2=")[node], "0");
    }
}

TEST(Sweep, first_block_for_unit_start) {
    const SweepRun s = run_sweep({5, 0.0, 0.5});
    const std::string first_block =
        "F(0.25)=0.247404\nS3(0.25)=0.247366\nS3H(0.25)=0.247364\nS2(0.25)=0.244856\n";
    const std::size_t sweep_start = s.out.find("\n\nF(") + 2;  // after the tables' empty line
    ASSERT_NE(sweep_start, std::string::npos + 2);
    EXPECT_EQ(s.out.compare(sweep_start, first_block.size(), first_block), 0) << s.out;
}

TEST(Sweep, accumulated_point_lands_beside_nodes_of_a_tenth_step) {
    // The accumulated points meant to be 0.3 and 0.4 come out just below
    // those nodes, so both are evaluated: eight points, not seven.
    const SweepRun s = run_sweep({5, 0.0, 0.1});
    EXPECT_EQ(sample_points(s.out),
              (Points{"0.05", "0.1", "0.15", "0.2", "0.25", "0.3", "0.35", "0.4"}));
    EXPECT_EQ(s.result.totals.count, 8);
}

TEST(Sweep, shifted_start_shifts_the_samples) {
    const SweepRun s = run_sweep({5, 1.0, 0.5});
    const Points points = sample_points(s.out);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front(), "1.25");
    EXPECT_EQ(values_of(s.out, "F(").front(), "1.25)=0.948985");
}

TEST(Sweep, means_are_sums_over_count) {
    // Two nodes: only the midpoint is evaluated, so each mean is its error.
    const SweepRun two = run_sweep({2, 0.0, 1.0});
    EXPECT_EQ(two.result.totals.count, 1);
    EXPECT_EQ(values_of(two.out, "S3e="), values_of(two.out, "S3="));
    EXPECT_EQ(values_of(two.out, "S3He="), values_of(two.out, "S3H="));
    EXPECT_EQ(values_of(two.out, "S2e="), values_of(two.out, "S2="));

    const SweepRun five = run_sweep({5, 0.0, 0.5});
    EXPECT_EQ(values_of(five.out, "S3e="), Points{"9.5151e-05"});
    EXPECT_EQ(values_of(five.out, "S3He="), Points{"6.62693e-05"});
    EXPECT_EQ(values_of(five.out, "S2e="), Points{"0.00155969"});
}

}  // namespace
