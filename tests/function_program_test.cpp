// --function in the built program: refusals that come before any output,
// malformed expressions as usage errors, and a typed function's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program_run.h"
#include "temp_folder.h"

namespace {

const std::string PROMPTS =
    "*** Сплайны ***\nПараболический, Кубический, Эрмитов\n\n"
    "Введите кол-во узлов: Начальное значение  : Введите шаг         : ";

TEST(FunctionRun, undefined_or_overflowing_values_are_refused_before_any_output) {
    struct Case {
        const char* function;
        std::vector<std::string> grid;
        std::string err;
    };
    const std::string out_of_range = "Ошибка: значения функции или сплайнов выходят за пределы double\n";
    const Case cases[] = {
        {"log(x)", {"5", "-1", "0.5"}, "Ошибка: f(x) не определена при x = -1\n"},
        {"log(x)", {"5", "0", "0.5"}, "Ошибка: f(x) не определена при x = 0\n"},
        {"1/x", {"5", "-1", "0.5"}, "Ошибка: f(x) не определена при x = 0\n"},
        {"sqrt(x)", {"5", "0", "0.5"}, "Ошибка: f'(x) не определена при x = 0\n"},
        {"asin(x)", {"3", "0", "0.5"}, "Ошибка: f'(x) не определена при x = 1\n"},
        // Nodes 0.5 and 1.5: only the sweep's midpoint meets the pole.
        {"1/(x - 1)", {"2", "0.5", "1"}, "Ошибка: f(x) не определена при x = 1\n"},
        // The point named reads back as itself, not as a defined neighbour.
        {"1/(x-1.0000001)", {"5", "0.0000001", "0.5"},
         "Ошибка: f(x) не определена при x = 1.0000001\n"},
        // -0 and +0 are one point: f there comes before f'.
        {"1/x", {"5", "-0", "0.5"}, "Ошибка: f(x) не определена при x = 0\n"},
        {"exp(x)", {"5", "800", "0.5"}, out_of_range},
        // A constant below the doubles is not a true 0.
        {"1/exp(-800)", {"5", "1", "0.5"}, out_of_range},
        {"x^400", {"3", "100", "1"}, out_of_range},
        // A division by zero that a later operation turns back into a number.
        {"atan(1/(x-0.75))", {"5", "0", "0.5"}, "Ошибка: f(x) не определена при x = 0.75\n"},
        {"exp(-1/(x-0.75))", {"5", "0", "0.5"}, "Ошибка: f(x) не определена при x = 0.75\n"},
        // On a node, where f' would come out NaN too, f is named.
        {"atan(1/(x-0.5))", {"5", "0", "0.5"}, "Ошибка: f(x) не определена при x = 0.5\n"},
        // An overflow that a later operation turns back into a number.
        {"1/exp(800)", {"5", "0", "0.5"}, out_of_range},
        // f'' at the first node, which the cubic spline needs: x^4 or x^3
        // under the root, two derivatives cannot tell.
        {"sqrt(x^4)", {"5", "0", "0.5"}, "Ошибка: f''(x) не определена при x = 0\n"},
        {"sqrt(abs(x))", {"5", "-1", "0.5"}, "Ошибка: f'(x) не определена при x = 0\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.function);
        std::vector<std::string> arguments = {"--function", k.function};
        arguments.insert(arguments.end(), k.grid.begin(), k.grid.end());
        const RunResult given = run(arguments);
        EXPECT_EQ(given.exit_status, 1);
        EXPECT_EQ(given.out, "") << "nothing at all with the grid as arguments";
        EXPECT_EQ(given.err, k.err);

        const RunResult typed = run({"-f", k.function}, k.grid[0] + "\n" + k.grid[1] + "\n" + k.grid[2] + "\n");
        EXPECT_EQ(typed.exit_status, 1);
        EXPECT_EQ(typed.out, PROMPTS) << "nothing after the prompts";
        EXPECT_EQ(typed.err, k.err);
    }
}

TEST(FunctionRun, a_malformed_expression_is_a_usage_error_naming_its_position) {
    const std::string at = "Ошибка в выражении функции, позиция ";
    const std::string see_help = "; справка: splines --help\n";
    struct Case {
        std::string function;
        std::string err;
    };
    const Case cases[] = {
        {"2x", at + "2: ожидался знак действия (+ - * / ^), закрывающая скобка или конец выражения, "
                    "а найдено \"x\"" + see_help},
        {"sin x", at + "5: после имени функции ожидалась открывающая скобка, а найдено \"x\"" + see_help},
        {"x + ", at + "5: ожидалось число, x, pi, e, функция или открывающая скобка, а выражение "
                      "кончилось" + see_help},
        {"1e999", at + "1: число выходит за пределы double: \"1e999\"" + see_help},
        {"x+\xFF", at + "3: недопустимый символ \"\\xFF\"" + see_help},
        {"x+\xC3\xA9", at + "3: недопустимый символ \"\xC3\xA9\"" + see_help},
        {std::string(100000, '(') + "x", at + "101: вложенность глубже 100 уровней" + see_help},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.function.substr(0, 20));
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"--function", k.function, "5", "0", "0.5"},
              std::vector<std::string>{"--function=" + k.function}}) {
            const RunResult result = run(arguments, "5 0 0.5\n");
            EXPECT_EQ(result.exit_status, 2);
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err, k.err);
        }
    }
}

// The chain rule's infinite factor beside a flat argument: these functions
// run, and print what their plain forms print (at these dyadic points both
// forms compute every figure exactly).
TEST(FunctionRun, a_flat_argument_at_a_branch_point_runs_as_the_plain_form) {
    struct Case {
        const char* function;
        const char* plain;
        std::vector<std::string> grid;
    };
    const Case cases[] = {
        {"(x^2)^1.5", "abs(x)^3", {"5", "0", "0.5"}},
        {"(x^2)^1.5", "abs(x)^3", {"9", "-1", "0.25"}},
        {"sqrt(x^4)", "x^2", {"5", "-1", "0.5"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.function);
        std::vector<std::string> arguments = {"--function", k.function};
        arguments.insert(arguments.end(), k.grid.begin(), k.grid.end());
        const RunResult given = run(arguments);
        arguments[1] = k.plain;
        const RunResult plain = run(arguments);
        ASSERT_EQ(plain.exit_status, 0) << plain.err;
        EXPECT_EQ(given.exit_status, 0);
        EXPECT_EQ(given.err, "");
        EXPECT_EQ(given.out, plain.out);
    }
}

TEST(FunctionRun, a_typed_function_keeps_the_layout_and_names_itself_in_the_picture) {
    const TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string picture = folder.path() + "/runge.svg";
    // Typed functions share one node array, whose sample points the
    // built-in sin x, formed at x_i + h, may not all have.
    const RunResult sine = run({"--function", "sin(x)", "11", "-1", "0.2"});
    const RunResult runge =
        run({"--function", "1/(1+25*x^2)", "--plot", picture, "--orders", "11", "-1", "0.2"});
    ASSERT_EQ(runge.exit_status, 0) << runge.err;
    EXPECT_EQ(runge.err, "");
    // The run's lines, then the study's seven; each line starts as for sin(x).
    const std::string study = runge.out.substr(runge.out.find("\nПорядок точности"));
    const std::string run_part = runge.out.substr(0, runge.out.size() - study.size());
    ASSERT_EQ(std::count(run_part.begin(), run_part.end(), '\n'),
              std::count(sine.out.begin(), sine.out.end(), '\n'));
    // A line's shape: a matrix row's width, else what comes before its value.
    const auto shape = [](const std::string& line) {
        return line.rfind('(', 0) == 0 ? std::to_string(line.size())
                                       : line.substr(0, line.find_first_of("(="));
    };
    for (std::size_t a = 0, b = 0; a < run_part.size() && b < sine.out.size();) {
        const std::size_t a_end = run_part.find('\n', a);
        const std::size_t b_end = sine.out.find('\n', b);
        EXPECT_EQ(shape(run_part.substr(a, a_end - a)), shape(sine.out.substr(b, b_end - b)));
        a = a_end + 1;
        b = b_end + 1;
    }
    for (const char* bad : {"nan", "inf"}) {
        EXPECT_EQ(runge.out.find(bad), std::string::npos) << bad;
    }
    const std::string svg = read_file(picture);
    EXPECT_NE(svg.find("Сплайны функции f(x) = 1/(1+25*x^2): N = 11"), std::string::npos);
    EXPECT_NE(svg.find(">F = 1/(1+25*x^2)</text>"), std::string::npos);
    EXPECT_NE(svg.find("id=\"orders-panel\""), std::string::npos);
}

}  // namespace
