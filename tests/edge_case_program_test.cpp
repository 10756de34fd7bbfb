// Node sets, end conditions and the order study in the built program, where
// the arithmetic is pushed: intervals of very different widths, ends where
// f is undefined, halvings below the spacing of the doubles, and messages
// whose UTF-8 form is longer than their stored one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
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

// ---- The same problem at every scale -------------------------------------------

// The figures of a run's CSV, row by row.
std::vector<std::vector<double>> csv_figures(const std::string& out) {
    std::vector<std::vector<double>> rows;
    std::istringstream lines(out);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
        std::vector<double> row;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, ',');) {
            row.push_back(std::strtod(field.c_str(), nullptr));
        }
        rows.push_back(row);
    }
    return rows;
}

std::string exact_text(double x) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

const std::string OUT_OF_SCALE =
    "Ошибка: значения и ширины интервалов вместе выходят за пределы double: коэффициенты "
    "сплайнов при степенях x - x_i не умещаются в double (при значениях порядка 1 ширины "
    "интервалов должны лежать примерно от 1e-102 до 1e102)\n";

// Scales of other than a power of two round the inputs k*s apart from k,
// so their answers agree with those of s = 1 only to the rounding carried
// through a run: far below this share of max|y|.
constexpr double SCALED_TOLERANCE = 1e-12;

// A table x = k*s, y = 0, 1, 0, 1, 3, and sin(x/s) on the nodes k*s, both
// with natural ends, for widths s from 1e-149 to 1e149 and powers of two
// beyond: each run is refused cleanly (status 1, nothing on standard
// output, the reason) exactly where max|y| / s^k leaves the normal doubles
// for some k = 1, 2, 3 (reckoned here by logarithms), and otherwise gives
// the answers of s = 1: bit for bit where s is a power of two, within
// SCALED_TOLERANCE of max|y| elsewhere. The splines of s = 1e149 once
// came out 0.83036 where those of s = 1 are 0.74777.
TEST(ScaledProblem, every_scale_gives_the_answers_of_unit_width_or_a_clean_refusal) {
    struct Problem {
        const char* what;
        double largest;  // max |y|
        std::function<RunResult(double)> run_at;
    };
    const auto nodes_at = [](double s) {
        std::string text;
        for (int k = 0; k <= 4; ++k) {
            text += exact_text(k * s) + "\n";
        }
        return text;
    };
    const Problem problems[] = {
        {"the table 0 1 0 1 3", 3.0,
         [](double s) {
             std::string table;
             const int y[] = {0, 1, 0, 1, 3};
             for (int k = 0; k <= 4; ++k) {
                 table += exact_text(k * s) + "," + std::to_string(y[k]) + "\n";
             }
             return run({"--data", "-", "--ends=natural", "--csv", "-"}, table);
         }},
        {"sin(x/s)", std::sin(2.0),
         [&](double s) {
             return run({"--nodes", "-", "--ends=natural", "-f", "sin(x/" + exact_text(s) + ")", "--csv", "-"},
                        nodes_at(s));
         }},
    };
    std::vector<std::pair<double, bool>> scales;  // s, whether a power of two
    for (int e = -149; e <= 149; e += 7) {
        scales.push_back({std::pow(10.0, e), false});
    }
    for (const int e : {-103, -102, 102, 103}) {
        scales.push_back({std::pow(10.0, e), false});
    }
    for (int e = -345; e <= 345; e += 15) {
        scales.push_back({std::ldexp(1.0, e), true});
    }
    for (const int e : {-342, -341, -340, 339, 340, 341}) {
        scales.push_back({std::ldexp(1.0, e), true});
    }
    for (const Problem& problem : problems) {
        const RunResult unit = problem.run_at(1.0);
        ASSERT_EQ(unit.exit_status, 0) << unit.err;
        const std::vector<std::vector<double>> expected = csv_figures(unit.out);
        ASSERT_EQ(expected.size(), 7u);
        int accepted = 0;
        int refused = 0;
        for (const auto& [s, power_of_two] : scales) {
            SCOPED_TRACE(::testing::Message() << problem.what << ", s = " << exact_text(s));
            bool fits = true;
            for (int k = 1; k <= 3; ++k) {
                const double e = std::log2(problem.largest) - k * std::log2(s);
                fits = fits && e < 1024 && e >= -1022;
            }
            const RunResult result = problem.run_at(s);
            if (!fits) {
                ++refused;
                EXPECT_EQ(result.exit_status, 1);
                EXPECT_EQ(result.out, "");
                EXPECT_EQ(result.err, OUT_OF_SCALE);
                continue;
            }
            ++accepted;
            ASSERT_EQ(result.exit_status, 0) << result.err;
            EXPECT_EQ(result.err, "");
            const std::vector<std::vector<double>> rows = csv_figures(result.out);
            ASSERT_EQ(rows.size(), expected.size());
            for (std::size_t r = 0; r < rows.size(); ++r) {
                ASSERT_EQ(rows[r].size(), expected[r].size());
                for (std::size_t c = 0; c < rows[r].size(); ++c) {
                    const double want = c == 0 ? expected[r][c] * s : expected[r][c];
                    if (power_of_two) {
                        EXPECT_EQ(rows[r][c], want) << "row " << r << ", field " << c;
                    } else if (c == 0) {
                        // k*s, and the midpoints formed from such nodes, divided back by s: a
                        // few roundings of values up to 4.
                        EXPECT_NEAR(rows[r][c] / s, expected[r][c], 4 * 4 * std::numeric_limits<double>::epsilon())
                            << "row " << r;
                    } else {
                        EXPECT_NEAR(rows[r][c], want, SCALED_TOLERANCE * problem.largest)
                            << "row " << r << ", field " << c;
                    }
                }
            }
        }
        EXPECT_GT(accepted, 40);
        EXPECT_GT(refused, 15);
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
         "(с точностью 1e-9 от наибольшего |f| или |f'|*h в узлах, h - ширина отрезка у узла), "
         "а f(0) = 0, f(12) = -0.5365729180004349\n"},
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
