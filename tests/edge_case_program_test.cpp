// Node sets, end conditions and the order study in the built program, where
// the arithmetic is pushed: intervals of very different widths, ends where
// f is undefined, halvings below the spacing of the doubles, and messages
// whose UTF-8 form is longer than their stored one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

const std::string SEE_HELP = "; справка: splines --help\n";

// The values of the error lines "S3=..." of a run, in order.
std::vector<double> cubic_errors(const std::string& out) {
    std::vector<double> errors;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, 3, "S3=") == 0) {
            errors.push_back(std::strtod(line.c_str() + 3, nullptr));
        }
    }
    return errors;
}

// Not-a-knot ends reproduce a polynomial of degree 3 or less whatever the
// widths. The nodes below hold an interval of 2^-26 beside intervals of 1 or
// 2, and x^2 is an exact double at every node, so only the solve's own
// rounding is left: a few ulps of values below 9 (2e-15 each). Extrapolating
// an end's curvature across the ratio of 2^26, or solving the two rows of
// four nodes with both ends eliminated into them, left errors of 1e-9.
constexpr double EXACT_DATA_TOLERANCE = 1e-14;

TEST(EdgeCaseRun, not_a_knot_reproduces_a_parabola_beside_a_very_short_interval) {
    struct Case {
        const char* nodes;
        std::size_t points;  // 2n - 3
    };
    const Case cases[] = {
        {"0 1 1.0000000149011612 2 3\n", 7},   // the first interval 2^26 times the next
        {"-1 0 1 1.0000000149011612 3\n", 7},  // the last one 2^27 times the one before
        {"0 1 1.0000000149011612 3\n", 5},     // both, on four nodes
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.nodes);
        const RunResult result = run({"--nodes", "-", "--ends=not-a-knot", "-f", "x^2"}, k.nodes);
        ASSERT_EQ(result.exit_status, 0) << result.err;
        const std::vector<double> errors = cubic_errors(result.out);
        EXPECT_EQ(errors.size(), k.points);
        for (const double e : errors) {
            EXPECT_LE(e, EXACT_DATA_TOLERANCE);
        }
    }
}

// Messages that take more than their stored length once converted to UTF-8
// come out whole.
TEST(EdgeCaseRun, long_refusals_are_written_whole) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {{"--data", "-", "--orders"},
         2,
         "Ошибка: --data и --orders не сочетаются: порядку точности нужна функция, с которой "
         "сравнивать сплайны" + SEE_HELP},
        {{"--csv", "-"},
         2,
         "Ошибка: когда --csv или --json пишет в стандартный вывод (-), запросов нет: дайте сетку "
         "числами N x0 h, --nodes или --data" + SEE_HELP},
        {{"--ends=periodic", "5", "0", "3"},
         1,
         "Ошибка: для --ends=periodic функция должна принимать на обоих концах одно значение "
         "(с точностью 1e-9 от наибольшего |f| в узлах), а f(0) = 0, f(12) = -0.5365729180004349\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.arguments[0]);
        const RunResult result = run(k.arguments);
        EXPECT_EQ(result.exit_status, k.status);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, k.err);
    }
}

// Periodic ends compare f(a) with f(b) only where both are numbers: an end
// where f is undefined or overflows is refused for that, as without the option.
TEST(EdgeCaseRun, periodic_ends_where_f_is_not_finite_are_refused_for_that) {
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    const Case cases[] = {
        {{"-f", "log(x)", "5", "0", "0.5"}, "Ошибка: f(x) не определена при x = 0\n"},
        {{"-f", "1/(x-2)", "5", "0", "0.5"}, "Ошибка: f(x) не определена при x = 2\n"},
        {{"-f", "exp(x)", "5", "700", "2.5"},
         "Ошибка: значения функции или сплайнов выходят за пределы double\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.arguments[1]);
        const RunResult plain = run(k.arguments);
        EXPECT_EQ(plain.exit_status, 1);
        EXPECT_EQ(plain.err, k.err);
        std::vector<std::string> periodic = k.arguments;
        periodic.insert(periodic.begin(), "--ends=periodic");
        const RunResult result = run(periodic);
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, k.err);
    }
}

// Halving an interval of 1e-15 at 1 soon makes nodes that coincide: those
// rows are grids the program refuses, not values beyond the doubles, and
// the run itself stands.
TEST(EdgeCaseRun, study_rows_halved_below_the_spacing_of_doubles_are_refused_grids) {
    const RunResult result =
        run({"--nodes", "-", "-f", "x^2", "--orders=5"}, "0 1 1.000000000000001 2\n");
    ASSERT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::string refused = "  сетка не проходит проверки программы\n";
    EXPECT_NE(result.out.find("\n       24" + refused + "       48" + refused), std::string::npos)
        << result.out;
    EXPECT_EQ(result.out.find("за пределы double"), std::string::npos);
}

}  // namespace
