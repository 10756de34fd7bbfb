// The points a run is asked at: as typed on the command line (lists, ranges
// and the two ends of a span), and as a file of --at=@FILE; the faults that
// refuse them, and the refusals the run writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "console.h"
#include "input_files.h"
#include "point_file.h"
#include "point_list.h"
#include "sources.h"

namespace {

// Compares the bytes because == calls 0.0 and -0.0 equal, and several cases here must see that the
// sign of a zero survives reading.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(PointList, keeps_the_order_and_the_repeats_and_splits_at_every_comma) {
    struct Case {
        const char* text;
        std::vector<double> points;
    };
    const Case cases[] = {
        {"0.5,1.25,2", {0.5, 1.25, 2.0}},
        {"2,-1,2,1e-3,+.5,-0", {2.0, -1.0, 2.0, 1e-3, 0.5, -0.0}},
        // A comma separates points: a decimal comma is two points.
        {"0,5", {0.0, 5.0}},
        {"7", {7.0}},
    };
    for (const Case& k : cases) {
        std::vector<double> points;
        PointTextError err;
        ASSERT_TRUE(read_point_list(k.text, points, err)) << k.text;
        // Stops the test on a wrong count, since the loop below indexes the expected points by the
        // size of the points read.
        ASSERT_EQ(points.size(), k.points.size()) << k.text;
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_TRUE(same_bits(points[i], k.points[i])) << k.text << " #" << i;
        }
    }
}

TEST(PointList, names_the_first_point_that_is_not_a_finite_number) {
    struct Case {
        const char* text;
        PointTextFault fault;
        const char* piece;
    };
    // Empty text has a fault of its own, while an empty piece beside a comma is a piece that is no
    // number. The piece is quoted as typed, blank included, and the first bad one wins: "1,x,y"
    // names x. A number too large for a double, such as 1e999, gets the same fault as a word.
    const Case cases[] = {
        {"", PointTextFault::empty, ""},
        {"1,", PointTextFault::not_a_number, ""},
        {",1", PointTextFault::not_a_number, ""},
        {"1,,2", PointTextFault::not_a_number, ""},
        {"1, 2", PointTextFault::not_a_number, " 2"},
        {"1,x,y", PointTextFault::not_a_number, "x"},
        {"inf", PointTextFault::not_a_number, "inf"},
        {"1,nan", PointTextFault::not_a_number, "nan"},
        {"1e999", PointTextFault::not_a_number, "1e999"},
        {"-1e400,0", PointTextFault::not_a_number, "-1e400"},
        {"0x10", PointTextFault::not_a_number, "0x10"},
        {"1;2", PointTextFault::not_a_number, "1;2"},
    };
    for (const Case& k : cases) {
        // The 42 stands for an earlier result: a refused list must leave it alone, even when the
        // text, like "1,x,y", starts with a good point.
        std::vector<double> points = {42.0};
        PointTextError err;
        EXPECT_FALSE(read_point_list(k.text, points, err)) << k.text;
        EXPECT_EQ(err.fault, k.fault) << k.text;
        EXPECT_EQ(err.piece, k.piece) << k.text;
        EXPECT_EQ(points, std::vector<double>{42.0}) << k.text << ": the points are kept";
    }
}

TEST(PointRange, runs_from_a_to_b_both_exactly) {
    PointTextError err;
    PointRange range;
    // 49 * (1/49) is not 1: the last point is B itself, not A + 49 step.
    ASSERT_TRUE(read_point_range("0:1:50", range, err));
    // Checks the premise of this case: were the product exactly 1, the check on point 49 could not
    // tell B itself from A + 49 step.
    ASSERT_NE(0.0 + 49.0 * (1.0 / 49.0), 1.0) << "the case no longer shows the rounding";
    EXPECT_EQ(range.count, 50u);
    EXPECT_EQ(range_point(range, 0), 0.0);
    // An inner point is the index times the already rounded step, added to A, and is compared
    // exactly.
    EXPECT_EQ(range_point(range, 7), 7.0 * (1.0 / 49.0));
    EXPECT_EQ(range_point(range, 49), 1.0);

    // Falling points, and a -0 start kept as written.
    ASSERT_TRUE(read_point_range("-0:-2:5", range, err));
    // The step is (-2 - -0) / 4 = -0.5, and its multiples are exact in a double. The bits are
    // compared because == would let a first point of +0 pass.
    const double falling[] = {-0.0, -0.5, -1.0, -1.5, -2.0};
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_TRUE(same_bits(range_point(range, k), falling[k])) << k;
    }

    // One point is A, and needs no step: B - A may leave the doubles.
    ASSERT_TRUE(read_point_range("-1e308:1e308:1", range, err));
    // B - A would be 2e308, above the largest double of about 1.8e308, yet the range is taken. The
    // same ends with a count of 2 are refused in the next test.
    EXPECT_EQ(range.count, 1u);
    EXPECT_EQ(range_point(range, 0), -1e308);

    // A = B: COUNT times the same point. Leading zeros in COUNT are digits.
    ASSERT_TRUE(read_point_range("2.5:2.5:003", range, err));
    EXPECT_EQ(range.count, 3u);
    // With equal ends the step is 0, so the middle point must equal them too.
    EXPECT_EQ(range_point(range, 1), 2.5);

    // The largest count is accepted, and one more, 100000001, is refused below. Points are worked
    // out one by one from the index, so this test never has to hold them all.
    ASSERT_TRUE(read_point_range("0:1:100000000", range, err));
    EXPECT_EQ(range.count, MOST_RANGE_POINTS);
    EXPECT_EQ(range_point(range, MOST_RANGE_POINTS - 1), 1.0);
}

TEST(PointRange, refuses_a_malformed_range_a_bad_count_and_a_step_beyond_the_doubles) {
    struct Case {
        const char* text;
        PointTextFault fault;
        const char* piece;
    };
    // The number of colons is judged before the pieces: ":" has only empty pieces but is bad_form,
    // while "1::3" has its three pieces and fails on the empty one. COUNT takes digits alone, so a
    // sign, a fraction or an exponent is refused, and a count of 23 digits is refused rather than
    // wrapped round. In the last case the step would be 2e308 / 1, which no double holds.
    const Case cases[] = {
        {"1:2", PointTextFault::bad_form, ""},
        {"1:2:3:4", PointTextFault::bad_form, ""},
        {":", PointTextFault::bad_form, ""},
        {"a:2:3", PointTextFault::not_a_number, "a"},
        {"1::3", PointTextFault::not_a_number, ""},
        {"1:inf:3", PointTextFault::not_a_number, "inf"},
        {"0,5:1:3", PointTextFault::not_a_number, "0,5"},
        {"1:2:0", PointTextFault::bad_count, "0"},
        {"1:2:", PointTextFault::bad_count, ""},
        {"1:2:-1", PointTextFault::bad_count, "-1"},
        {"1:2:+3", PointTextFault::bad_count, "+3"},
        {"1:2:1.5", PointTextFault::bad_count, "1.5"},
        {"1:2:1e3", PointTextFault::bad_count, "1e3"},
        {"1:2:100000001", PointTextFault::bad_count, "100000001"},
        {"1:2:99999999999999999999999", PointTextFault::bad_count, "99999999999999999999999"},
        {"-1e308:1e308:2", PointTextFault::step_not_finite, ""},
    };
    for (const Case& k : cases) {
        PointRange range;
        range.a = 42.0;
        PointTextError err;
        EXPECT_FALSE(read_point_range(k.text, range, err)) << k.text;
        EXPECT_EQ(err.fault, k.fault) << k.text;
        EXPECT_EQ(err.piece, k.piece) << k.text;
        EXPECT_EQ(range.a, 42.0) << k.text << ": the range is kept";
    }
}

TEST(PointSpan, reads_two_finite_ends_in_either_order) {
    double a = 0.0;
    double b = 0.0;
    PointTextError err;
    // The ends come back in the order typed: a span that falls from 2 to -1.5 is not sorted.
    ASSERT_TRUE(read_point_span("2:-1.5", a, b, err));
    EXPECT_EQ(a, 2.0);
    EXPECT_EQ(b, -1.5);
    // These have too few or too many ends, or an end that is no finite number; a decimal comma is
    // refused here as well. The loop asks only that some fault is set, not which one.
    for (const char* text : {"1", "1:2:3", "", "1:x", "nan:1", "1:1e400", "0,5:1"}) {
        // Set afresh for each text, so that a half-finished read shows: "1:x" has a good first
        // end, yet a must still be 7 afterwards.
        a = b = 7.0;
        EXPECT_FALSE(read_point_span(text, a, b, err)) << text;
        EXPECT_NE(err.fault, PointTextFault::none) << text;
        EXPECT_EQ(a, 7.0) << text;
        EXPECT_EQ(b, 7.0) << text;
    }
}

// ---- Point files ----------------------------------------------------------

TEST(PointFile, reads_one_number_a_line_in_any_order_with_comments_and_decimal_commas) {
    struct Case {
        std::string bytes;
        std::vector<double> points;
    };
    // Unlike in a typed list, "0,5" is one number here. The fourth case opens with a UTF-8 byte
    // order mark, uses CR LF line ends and leaves its last line unended. Its literal is split
    // after the mark because a hex escape would otherwise take the following 1 as one more digit.
    const Case cases[] = {
        {"0.5\n1.25\n2\n", {0.5, 1.25, 2.0}},
        // Any order, repeats, a decimal comma, blanks and comments round a number.
        {"2\n-1\n2\n0,5\n", {2.0, -1.0, 2.0, 0.5}},
        {"# points\n\n  3 # the first\n\t-0\t\n#4\n", {3.0, -0.0}},
        {"\xEF\xBB\xBF" "1\r\n2\r\n3", {1.0, 2.0, 3.0}},
        {"1e-3#", {1e-3}},
    };
    for (const Case& k : cases) {
        std::vector<double> points;
        PointsError err;
        ASSERT_TRUE(read_points(k.bytes, points, err)) << k.bytes << ": fault "
                                                        << static_cast<int>(err.fault);
        ASSERT_EQ(points.size(), k.points.size()) << k.bytes;
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_TRUE(same_bits(points[i], k.points[i])) << k.bytes << " #" << i;
        }
    }
}

TEST(PointFile, names_the_first_fault_and_its_line) {
    // The shift binds tighter than the |, so this is 2^20 + 1 = 1048577 digits. As a number it
    // would lie far beyond the doubles, so the expected line_too_long also shows that the length
    // is judged before the value.
    const std::string long_line(std::size_t{1} << 20 | 1, '1');
    struct Case {
        std::string bytes;
        PointsFault fault;
        std::size_t line;
        std::string piece;
    };
    const Case cases[] = {
        {"0\n1 2\n", PointsFault::two_on_a_line, 2, "2"},
        {"0\n1,5 2,5\n", PointsFault::two_on_a_line, 2, "2,5"},
        {"0\n\n1.5.5\n", PointsFault::not_a_number, 3, "1.5.5"},
        {"0\n1,000,000\n", PointsFault::not_a_number, 2, "1,000,000"},
        {"0\n1,\t2\n", PointsFault::two_on_a_line, 2, "2"},
        {"0;1\n", PointsFault::not_a_number, 1, "0;1"},
        {"nan\n", PointsFault::not_a_number, 1, "nan"},
        {"1\n-inf\n", PointsFault::not_a_number, 2, "-inf"},
        {"1\n2\n-1e400\n", PointsFault::beyond_doubles, 3, "-1e400"},
        {"1\r2\n", PointsFault::not_a_number, 1, "1\r2"},
        {"", PointsFault::no_points, 0, ""},
        {"# none\n \t\n", PointsFault::no_points, 0, ""},
        {"1\n" + long_line + "\n", PointsFault::line_too_long, 2, ""},
    };
    for (const Case& k : cases) {
        std::vector<double> points;
        PointsError err;
        // Only the first 40 bytes go into a failure message, because one case is over a mebibyte
        // long.
        EXPECT_FALSE(read_points(k.bytes, points, err)) << k.bytes.substr(0, 40);
        EXPECT_EQ(err.fault, k.fault) << k.bytes.substr(0, 40);
        EXPECT_EQ(err.line, k.line) << k.bytes.substr(0, 40);
        EXPECT_EQ(err.piece, k.piece) << k.bytes.substr(0, 40);
    }
}

// What read_point_file writes to standard error, and whether it read.
struct PointFileRun {
    bool read;
    std::vector<double> points;
    std::string err;
};

// Lends std::cerr a string buffer for the length of the call, so the refusal can be compared as
// text. This catches what is written through std::cerr in this process.
PointFileRun run_read_point_file(const std::string& file) {
    std::ostringstream err;
    std::streambuf* const saved = std::cerr.rdbuf(err.rdbuf());
    PointFileRun run;
    run.read = read_point_file(file.c_str(), run.points);
    // The old buffer must be back before err is destroyed, or std::cerr would be left pointing at
    // a dead one.
    std::cerr.rdbuf(saved);
    run.err = err.str();
    return run;
}

class PointFileRefusal : public InputFiles {};

TEST_F(PointFileRefusal, names_the_file_and_the_line_in_the_run_language) {
    // The messages below are compared word for word, so the language is fixed first.
    set_language(Language::english);
    const std::string good = write("good.txt", "1\n0,5\n1\n");
    const PointFileRun read = run_read_point_file(good);
    EXPECT_TRUE(read.read);
    EXPECT_EQ(read.points, (std::vector<double>{1.0, 0.5, 1.0}));
    EXPECT_EQ(read.err, "");

    struct Case {
        const char* name;
        std::string bytes;
        std::string message;  // with FILE for the file's path
    };
    const Case cases[] = {
        {"word.txt", "1\nx\n", "Error: point file FILE, line 2: \"x\" is not a number\n"},
        {"far.txt", "1e400\n",
         "Error: point file FILE, line 1: the number \"1e400\" lies beyond the range of double\n"},
        {"pair.txt", "# x y\n1 2\n",
         "Error: point file FILE, line 2: a line holds one number, but \"2\" follows it\n"},
        {"empty.txt", "# nothing\n", "Error: point file FILE: it holds no point\n"},
    };
    for (const Case& k : cases) {
        const std::string path = write(k.name, k.bytes);
        const PointFileRun run = run_read_point_file(path);
        std::string expected = k.message;
        // Each message must contain FILE: without it find gives npos and replace throws. The path
        // is known only once the file has been written.
        expected.replace(expected.find("FILE"), 4, path);
        EXPECT_FALSE(run.read) << k.name;
        EXPECT_EQ(run.err, expected);
    }
    // Nothing writes none.txt, so this is the refusal for a file that cannot be opened, which
    // names no line.
    const PointFileRun missing = run_read_point_file(folder + "/none.txt");
    EXPECT_FALSE(missing.read);
    EXPECT_EQ(missing.err, "Error: the file " + folder + "/none.txt could not be read: there is no such file\n");

    set_language(Language::russian);
    const PointFileRun russian = run_read_point_file(write("ru.txt", "1\n2 3\n"));
    EXPECT_NE(russian.err.find("строка 2"), std::string::npos) << russian.err;
}

}  // namespace
