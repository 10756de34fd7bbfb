// What parse_command_line keeps of the options that choose the points, the
// derivative, the integral and the splines of a run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "command_line.h"

namespace {

// The line parsed from `arguments`, which are kept for the whole test
// program: the line holds pointers into them.
CommandLine parsed(const std::vector<std::string>& arguments) {
    static std::vector<std::vector<std::string>> kept;
    // The outer vector may move its elements as it grows, but moving an inner vector hands over
    // its storage, so the strings stay where they are and pointers from earlier calls remain good.
    kept.push_back(arguments);
    // The first entry takes the program name's place, so the real arguments start at index 1.
    std::vector<const char*> argv = {"splines"};
    for (const std::string& argument : kept.back()) {
        argv.push_back(argument.c_str());
    }
    return parse_command_line(static_cast<int>(argv.size()), argv.data());
}

// Pins the defaults. ALL_SPLINES stands for three splines only: S3s is not among them, as the
// smoothing test below relies on.
TEST(CommandLineFields, without_the_options_the_run_is_as_before) {
    const CommandLine line = parsed({"5", "0", "0.5"});
    EXPECT_EQ(line.action, Action::grid_from_arguments);
    EXPECT_EQ(line.at.kind, PointsKind::none);
    EXPECT_EQ(line.derivative, 0);
    EXPECT_FALSE(line.derivative_given);
    EXPECT_FALSE(line.integral_given);
    EXPECT_FALSE(line.extrapolate);
    EXPECT_EQ(line.splines, ALL_SPLINES);
    EXPECT_EQ(chosen_splines(line.splines),
              (std::vector<SplineName>{SplineName::S3, SplineName::S3H, SplineName::S2}));
}

TEST(CommandLineFields, at_keeps_a_list_a_range_or_a_file_the_last_one_given) {
    CommandLine line = parsed({"--at=0.5,-1,0.5", "5", "0", "0.5"});
    // An assertion that stops the test, since the fields below mean something only for an accepted
    // line.
    ASSERT_EQ(line.action, Action::grid_from_arguments);
    EXPECT_EQ(line.at.kind, PointsKind::list);
    EXPECT_EQ(line.at.list, (std::vector<double>{0.5, -1.0, 0.5}));

    // The value may be the next argument, a negative number too.
    line = parsed({"5", "0", "0.5", "--at", "-2:2:9"});
    ASSERT_EQ(line.action, Action::grid_from_arguments);
    EXPECT_EQ(line.at.kind, PointsKind::range);
    EXPECT_EQ(line.at.range.a, -2.0);
    EXPECT_EQ(line.at.range.b, 2.0);
    EXPECT_EQ(line.at.range.count, 9u);
    EXPECT_EQ(line.at.range.step, 0.5);

    // The later --at replaces the earlier one entirely: the kind becomes file, the @ is dropped
    // from the name, and the list 1,2 must not linger.
    line = parsed({"--at=1,2", "--at=@points.txt", "--nodes", "-"});
    ASSERT_EQ(line.action, Action::nodes_from_file);
    EXPECT_EQ(line.at.kind, PointsKind::file);
    EXPECT_STREQ(line.at.file, "points.txt");
    EXPECT_TRUE(line.at.list.empty());

    // Here the points take "-" and the nodes a named file, the reverse of the line above; "-" for
    // both is refused in the last test.
    line = parsed({"--at=@-", "--nodes", "nodes.txt"});
    ASSERT_EQ(line.action, Action::nodes_from_file);
    EXPECT_STREQ(line.at.file, "-");
}

TEST(CommandLineFields, derivative_integral_extrapolate_and_splines) {
    // The integral's ends fall from 2 to -1.5 and must be kept in that order, not sorted. S2 is
    // named twice to show that a repeat changes nothing.
    CommandLine line = parsed({"--derivative=3", "--integral=2:-1.5", "--extrapolate",
                               "--splines=S2,S3,S2", "5", "0", "0.5"});
    ASSERT_EQ(line.action, Action::grid_from_arguments);
    EXPECT_EQ(line.derivative, 3);
    EXPECT_TRUE(line.derivative_given);
    EXPECT_TRUE(line.integral_given);
    EXPECT_EQ(line.integral_a, 2.0);
    EXPECT_EQ(line.integral_b, -1.5);
    EXPECT_TRUE(line.extrapolate);
    // The choice is a set of bits, so neither repeats nor the order of the list survive in it.
    EXPECT_EQ(line.splines, spline_bit(SplineName::S3) | spline_bit(SplineName::S2));
    // The output's order, whatever the list's.
    EXPECT_EQ(chosen_splines(line.splines), (std::vector<SplineName>{SplineName::S3, SplineName::S2}));
    EXPECT_STREQ(spline_label(SplineName::S3H), "S3H");

    // --derivative=0 is given, and asks for the table of values.
    line = parsed({"--derivative", "0", "5", "0", "0.5"});
    EXPECT_TRUE(line.derivative_given);
    EXPECT_EQ(line.derivative, 0);
}

// --smooth adds S3s to the run's splines unless --splines chooses them;
// --smooth=LAMBDA keeps lambda, -0 as 0, a decimal comma as the grid's.
TEST(CommandLineFields, smooth_chooses_lambda_and_adds_the_smoothing_spline) {
    // A bare --smooth means the same choice as --smooth=gcv, and S3s comes after the three usual
    // splines.
    CommandLine line = parsed({"--data=t.csv", "--smooth"});
    ASSERT_EQ(line.action, Action::data_from_file);
    EXPECT_EQ(line.smooth, SmoothChoice::gcv);
    EXPECT_EQ(chosen_splines(line.splines), (std::vector<SplineName>{SplineName::S3, SplineName::S3H,
                                                                     SplineName::S2, SplineName::S3s}));
    EXPECT_EQ(parsed({"--data=t.csv", "--smooth=gcv"}).smooth, SmoothChoice::gcv);

    line = parsed({"--data=t.csv", "--smooth=-0", "--weights", "w"});
    ASSERT_EQ(line.action, Action::data_from_file);
    EXPECT_EQ(line.smooth, SmoothChoice::given);
    EXPECT_EQ(line.smooth_lambda, 0.0);
    // -0 compares equal to 0, so the check above would pass for either; only the sign bit shows
    // that the minus was dropped.
    EXPECT_FALSE(std::signbit(line.smooth_lambda));
    EXPECT_STREQ(line.weights, "w");
    // The comma is a decimal mark here, giving 0.0025, whereas in --at it separates two points.
    EXPECT_EQ(parsed({"--data=t.csv", "--smooth=2,5e-3"}).smooth_lambda, 2.5e-3);

    // An explicit list decides alone: S3s appears because it is named, and again in the output's
    // order. With --splines=S3 below, --smooth adds nothing to it.
    line = parsed({"--data=t.csv", "--smooth", "--splines=S3s,S2"});
    EXPECT_EQ(chosen_splines(line.splines), (std::vector<SplineName>{SplineName::S2, SplineName::S3s}));
    line = parsed({"--data=t.csv", "--smooth", "--splines=S3"});
    EXPECT_EQ(chosen_splines(line.splines), (std::vector<SplineName>{SplineName::S3}));
    EXPECT_STREQ(spline_label(SplineName::S3s), "S3s");
}

// One table covers both values that are wrong in themselves and options that are refused only for
// what stands beside them, or for what is absent, such as --smooth without --data.
TEST(CommandLineFields, each_refusal_is_its_own_usage_error) {
    struct Case {
        std::vector<std::string> arguments;
        UsageError error;
        std::string piece;
    };
    // A colon makes the value of --at a range, so "1:2" is a bad range and not a bad number. In
    // -1e308:1e308:3 each end is finite, but their difference, 2e308, exceeds the largest double,
    // so the step is refused.
    const Case cases[] = {
        {{"--at="}, UsageError::at_empty, ""},
        {{"--at=1,x"}, UsageError::at_not_a_number, "x"},
        {{"--at=1:2"}, UsageError::at_bad_range, ""},
        {{"--at=1:2:0"}, UsageError::at_bad_count, "0"},
        {{"--at=-1e308:1e308:3"}, UsageError::at_step_not_finite, ""},
        {{"--at=@-", "--nodes", "-"}, UsageError::at_input_with_nodes, ""},
        {{"--at=@-", "--data=-"}, UsageError::at_input_with_data, ""},
        {{"--at=@-"}, UsageError::at_input_with_prompts, ""},
        {{"--at=@-", "--chebyshev"}, UsageError::at_input_with_prompts, ""},
        {{"--derivative=4"}, UsageError::bad_derivative, ""},
        {{"--integral=1"}, UsageError::bad_integral, ""},
        {{"--extrapolate", "5", "0", "0.5"}, UsageError::extrapolate_alone, ""},
        {{"--splines=S3,S3x"}, UsageError::unknown_spline, "S3x"},
        {{"--splines="}, UsageError::no_splines, ""},
        {{"--splines=S3,S3s", "5", "0", "0.5"}, UsageError::smoothing_spline_not_made, ""},
        {{"--smooth=-1", "--data=t.csv"}, UsageError::bad_smooth, ""},
        {{"--smooth", "5", "0", "0.5"}, UsageError::smooth_without_data, ""},
        {{"--weights=w", "--data=t.csv"}, UsageError::weights_without_smooth, ""},
    };
    for (const Case& k : cases) {
        const CommandLine line = parsed(k.arguments);
        SCOPED_TRACE(k.arguments.front());
        EXPECT_EQ(line.action, Action::usage_error);
        EXPECT_EQ(line.error, k.error);
        // The piece is the single offending element, "x" out of "1,x", and must be empty where the
        // refusal names none.
        EXPECT_EQ(line.offending_piece, k.piece);
    }
}

}  // namespace
