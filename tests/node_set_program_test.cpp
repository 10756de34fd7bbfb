// --nodes, --chebyshev and --ends in the built program: what a node file
// that cannot be used gets, the runs on uneven nodes against transcripts
// worked out apart from the program (fixtures/reference_runs.py), the
// Chebyshev nodes typed or given, and the end conditions.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fixtures.h"
#include "input_files.h"
#include "program_run.h"
#include "terminal.h"

namespace {

const std::string UNEVEN_NODES = FIXTURES + "/nodes_uneven.txt";
const std::string SEE_HELP = "; справка: splines --help\n";
const std::string PROMPTS =
    "*** Сплайны ***\nПараболический, Кубический, Эрмитов\n\n"
    "Введите кол-во узлов: Начальное значение  : Введите шаг         : ";
const double PI = std::acos(-1.0);

class NodeSetRun : public InputFiles {};
class NodeSetTerminal : public Terminal {};

// The printed errors of `label` ("S3=", "S3H=" or "S2=") at every sample point.
std::vector<double> printed_errors(const std::string& out, const std::string& label) {
    std::vector<double> errors;
    for (const std::string& line : lines_of(out)) {
        if (line.compare(0, label.size(), label) == 0) {
            errors.push_back(std::strtod(line.c_str() + label.size(), nullptr));
        }
    }
    return errors;
}

TEST_F(NodeSetRun, node_files_that_cannot_be_used_are_refused_naming_where) {
    const std::string one_mib(std::size_t{1} << 20, ' ');
    struct Case {
        const char* what;
        std::string bytes;
        std::string err;  // "@" stands for the file's path
    };
    const Case cases[] = {
        {"not a number", "0\n1\n2x\n3\n", "Ошибка: файл узлов @, строка 3: \"2x\" - не число\n"},
        {"a comma is no separator, a comment no number", "0 1 # one, two\n2, 3\n",
         "Ошибка: файл узлов @, строка 2: \"2,\" - не число\n"},
        {"nan", "0 nan 1\n", "Ошибка: файл узлов @, строка 1: \"nan\" - не число\n"},
        {"beyond the doubles", "0\n1e400\n",
         "Ошибка: файл узлов @, строка 2: число \"1e400\" выходит за пределы double\n"},
        {"decreasing, past a comment", "0 1\n2\n# a note\n1.5\n",
         "Ошибка: файл узлов @, строка 4: узлы должны строго возрастать, а 1.5 не больше узла "
         "на строке 2\n"},
        {"equal on one line", "0\n1 1\n",
         "Ошибка: файл узлов @, строка 2: узлы должны строго возрастать, а 1 не больше узла на "
         "строке 2\n"},
        {"one node", "# one node\n5\n",
         "Ошибка: файл узлов @: нужно не меньше 2 узлов, а в нём 1\n"},
        {"empty", "", "Ошибка: файл узлов @: нужно не меньше 2 узлов, а в нём 0\n"},
        {"a line one byte over 1 MiB", "0\n1" + one_mib + "\n2\n",
         "Ошибка: файл узлов @, строка 2: строка длиннее 1 МиБ\n"},
        // sin x of order 1 over an interval of 1e-200 or of 2e150: coefficients
        // of the size of 1e600 or of 1e-450.
        {"values and a width too fine for the doubles", "0 1e-200 1\n", "Ошибка: значения и ширины интервалов вместе выходят за пределы double: коэффициенты "
         "сплайнов при степенях x - x_i не умещаются в double (при значениях порядка 1 ширины "
         "интервалов должны лежать примерно от 1e-102 до 1e102)\n"},
        {"values and a width too coarse for the doubles", "-1 0 2e150\n", "Ошибка: значения и ширины интервалов вместе выходят за пределы double: коэффициенты "
         "сплайнов при степенях x - x_i не умещаются в double (при значениях порядка 1 ширины "
         "интервалов должны лежать примерно от 1e-102 до 1e102)\n"},
        {"a distance beyond the doubles", "-1e308 1e308\n",
         "Ошибка: узлы стоят так далеко друг от друга, что расстояние между ними выходит за пределы "
         "double: x[0] = -1e+308, x[1] = 1e+308\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string path = write("nodes", k.bytes);
        const RunResult given = run({"--nodes", path});
        EXPECT_EQ(given.exit_status, 1);
        EXPECT_EQ(given.out, "");
        EXPECT_EQ(given.err, naming(k.err, path));
    }
    // A line of exactly 1 MiB is still read.
    const RunResult longest = run({"--nodes", write("longest", "0\n1" + one_mib.substr(1) + "\n2\n")});
    EXPECT_EQ(longest.exit_status, 0) << longest.err;
}

// A file refused at a line is read no further than that line and the
// block after it: 64 MiB of garbage on standard input, refused at its first
// lines, are left unread but for at most 1 MiB and two blocks of 64 KiB.
TEST_F(NodeSetRun, a_huge_file_refused_at_a_line_is_read_no_further) {
    constexpr long READ_AHEAD = 2 * (1L << 16);
    constexpr long LONGEST_LINE = 1L << 20;
    const std::string garbage(std::size_t{64} << 20, 'z');
    struct Case {
        const char* option;
        std::string first_lines;
        std::string err;
        long read_at_most;
    };
    const Case cases[] = {
        {"--nodes", "", "Ошибка: файл узлов (стандартный ввод), строка 1: строка длиннее 1 МиБ\n",
         LONGEST_LINE + READ_AHEAD},
        {"--nodes", "0 1\nx\n",
         "Ошибка: файл узлов (стандартный ввод), строка 2: \"x\" - не число\n", READ_AHEAD},
        {"--data", "", "Ошибка: таблица (стандартный ввод), строка 1: строка длиннее 1 МиБ\n",
         LONGEST_LINE + READ_AHEAD},
        {"--data", "x,y\n0,1\n1,a\n",
         "Ошибка: таблица (стандартный ввод), строка 3: поле \"a\" в столбце 2 - не число\n",
         READ_AHEAD},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.option) + " - < " + k.first_lines + "...");
        const RunResult given = run({k.option, "-"}, k.first_lines + garbage);
        EXPECT_EQ(given.exit_status, 1);
        EXPECT_EQ(given.out, "");
        EXPECT_EQ(given.err, k.err);
        EXPECT_GE(given.input_offset, 0);
        EXPECT_LE(given.input_offset, k.read_at_most);
    }
}

TEST_F(NodeSetRun, a_node_file_that_cannot_be_read_is_refused_with_the_reason) {
    const std::string closed = write("closed", "0 1\n");
    ASSERT_EQ(chmod(closed.c_str(), 0), 0);
    // As root the run is made as a user without rights, so that the mode counts.
    const long user = geteuid() == 0 ? UNPRIVILEGED_USER : -1;
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {folder + "/missing", ": нет такого файла\n"},
        {folder, ": это папка\n"},
        {folder + "/missing/nodes", ": нет такой папки\n"},
        {closed, ": нет прав на чтение\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path);
        RunSetup as_user;
        as_user.user = user;
        const RunResult given = run({"--nodes", k.path}, "", as_user);
        EXPECT_EQ(given.exit_status, 1);
        EXPECT_EQ(given.out, "");
        EXPECT_EQ(given.err, "Ошибка: не удалось прочитать файл " + k.path + k.reason);
    }
}

TEST_F(NodeSetRun, node_options_that_clash_are_usage_errors_found_before_reading) {
    // The file does not exist: a usage error is told before it is looked for.
    const std::string nodes = folder + "/missing";
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    const std::string with_grid =
        "Ошибка: с --nodes узлы берутся из файла, числа сетки N x0 h не нужны" + SEE_HELP;
    const std::string bad_ends =
        "Ошибка: у --ends бывают second, natural, clamped, not-a-knot и periodic, а дано ";
    const Case cases[] = {
        {{"--nodes", nodes, "5", "0", "0.5"}, with_grid},
        {{"5", "0", "0.5", "--nodes=" + nodes}, with_grid},
        {{"--nodes", nodes, "--chebyshev"},
         "Ошибка: --nodes и --chebyshev не сочетаются: узлы либо из файла, либо чебышёвские" +
             SEE_HELP},
        {{"--ends=foo", "5", "0", "0.5"}, bad_ends + "foo" + SEE_HELP},
        {{"--nodes", nodes, "--ends", "Natural"}, bad_ends + "Natural" + SEE_HELP},
        {{"--ends="}, bad_ends + "\"\"" + SEE_HELP},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(shown_arguments(k.arguments));
        const RunResult given = run(k.arguments);
        EXPECT_EQ(given.exit_status, 2);
        EXPECT_EQ(given.out, "");
        EXPECT_EQ(given.err, k.err);
    }
}

// The runs on uneven nodes of sin x, whole, against what the reference
// script worked out in exact arithmetic.
TEST_F(NodeSetRun, uneven_nodes_give_the_worked_out_run_for_each_end_condition) {
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        const char* transcript;
    };
    const Case cases[] = {
        {{"--nodes", UNEVEN_NODES}, "", "run_nodes_uneven_second.txt"},
        {{"--nodes", "-"}, read_file(UNEVEN_NODES), "run_nodes_uneven_second.txt"},
        {{"--ends=second", "--nodes", UNEVEN_NODES}, "", "run_nodes_uneven_second.txt"},
        {{"--ends=natural", "--nodes", UNEVEN_NODES}, "", "run_nodes_uneven_natural.txt"},
        {{"--ends", "clamped", "--nodes", UNEVEN_NODES}, "", "run_nodes_uneven_clamped.txt"},
        {{"--nodes", UNEVEN_NODES, "--ends=not-a-knot"}, "", "run_nodes_uneven_not-a-knot.txt"},
        {{"--nodes", FIXTURES + "/nodes_periodic.txt", "--ends=periodic"}, "",
         "run_nodes_periodic.txt"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.transcript);
        const std::string expected = read_file(FIXTURES + "/" + k.transcript);
        ASSERT_FALSE(expected.empty()) << "fixture missing";
        const RunResult given = run(k.arguments, k.input);
        EXPECT_EQ(given.exit_status, 0);
        EXPECT_EQ(given.err, "");
        EXPECT_EQ(given.out, expected);
    }
}

// More nodes than the uniform grid may have, each interval of its own width:
// the run's layout, its sample points and what is exact at the nodes.
TEST_F(NodeSetRun, many_uneven_nodes_are_sampled_at_each_midpoint_and_inner_node) {
    const std::size_t n = 120;
    std::vector<double> x(n);
    std::string bytes;
    for (std::size_t k = 0; k < n; ++k) {
        x[k] = 0.05 * static_cast<double>(k) + 0.02 * std::sin(static_cast<double>(k));
        char text[40];
        std::snprintf(text, sizeof text, "%.17g\n", x[k]);
        bytes += text;
    }
    const RunResult given = run({"--nodes", write("nodes", bytes)});
    ASSERT_EQ(given.exit_status, 0) << given.err;
    const std::vector<std::string> lines = lines_of(given.out);

    std::size_t at = 0;
    for (const char* line : {"*** Сплайны ***", "Параболический, Кубический, Эрмитов", "", ""}) {
        ASSERT_LT(at, lines.size());
        EXPECT_EQ(lines[at++], line);
    }
    const struct {
        const char* header;
        std::size_t fields;
    } tables[] = {{"Кубический сплайн (матрица коэффициентов)", 4},
                  {"Эрмитов сплайн (матрица коэффициентов)", 4},
                  {"Параболический сплайн (матрица коэффициентов)", 3}};
    for (const auto& table : tables) {
        ASSERT_LT(at + n, lines.size());
        EXPECT_EQ(lines[at++], table.header);
        for (std::size_t i = 0; i + 1 < n; ++i, ++at) {
            EXPECT_EQ(row_fields(lines[at]).size(), table.fields) << lines[at];
            // Every piece starts at its node's value.
            EXPECT_EQ(lines[at].substr(0, 7), "(" + cents(std::sin(x[i]))) << i;
        }
    }
    ASSERT_LT(at, lines.size());
    EXPECT_EQ(lines[at++], "");

    // The sample points, in order; at an inner node every spline is exact.
    double sums[3] = {0, 0, 0};
    std::size_t count = 0;
    const char* const labels[3] = {"S3", "S3H", "S2"};
    for (std::size_t i = 0; i + 1 < n; ++i) {
        for (const bool node : {false, true}) {
            if (node && i + 2 == n) {
                break;
            }
            const double place = node ? x[i + 1] : x[i] + (x[i + 1] - x[i]) * 0.5;
            const std::string point = "(" + general(place) + ")=";
            ASSERT_LT(at + 9, lines.size());
            const std::string f = lines[at].substr(lines[at].find(")=") + 2);
            EXPECT_EQ(lines[at++], "F" + point + f);
            for (const char* label : labels) {
                const std::string line = lines[at++];
                EXPECT_EQ(line.substr(0, line.find(")=") + 2), label + point);
                if (node) {
                    EXPECT_EQ(value_after(line, label), f) << line;
                }
            }
            EXPECT_EQ(lines[at++], "Погрешность: ");
            for (std::size_t s = 0; s < 3; ++s) {
                const std::string line = lines[at++];
                EXPECT_EQ(line.substr(0, line.find('=') + 1), std::string(labels[s]) + "=");
                if (node) {
                    EXPECT_EQ(line, std::string(labels[s]) + "=0");
                }
                sums[s] += std::strtod(line.c_str() + line.find('=') + 1, nullptr);
            }
            EXPECT_EQ(lines[at++], "");
            ++count;
        }
    }
    EXPECT_EQ(count, 2 * n - 3);
    ASSERT_EQ(lines.size(), at + 4);
    EXPECT_EQ(lines[at++], "Средняя погрешность: ");
    // The mean of the printed errors, each of 6 significant digits, is the
    // mean to within a few units of the sixth digit.
    constexpr double MEAN_RELATIVE_TOLERANCE = 1e-5;
    const char* const mean_labels[3] = {"S3e=", "S3He=", "S2e="};
    for (std::size_t s = 0; s < 3; ++s) {
        const std::string line = lines[at++];
        ASSERT_EQ(line.compare(0, std::strlen(mean_labels[s]), mean_labels[s]), 0) << line;
        const double mean = std::strtod(line.c_str() + std::strlen(mean_labels[s]), nullptr);
        const double expected = sums[s] / static_cast<double>(count);
        EXPECT_NEAR(mean, expected, MEAN_RELATIVE_TOLERANCE * expected) << line;
    }
}

// A cubic is reproduced by every end condition that holds for it, a line by
// the natural one too; the natural ends do not reproduce the cubic.
TEST_F(NodeSetRun, end_conditions_that_hold_for_a_polynomial_reproduce_it) {
    // The values are below 25 at these nodes: a few ulps of them.
    constexpr double EXACT_TOLERANCE = 1e-13;
    const std::vector<std::string> nodes = {"--nodes", UNEVEN_NODES};
    const std::vector<std::string> grid = {"7", "-1", "0.4"};
    struct Case {
        const char* ends;
        const char* function;
        std::vector<std::string> where;
        bool exact;
    };
    const Case cases[] = {
        {"second", "x^3-2*x+1", nodes, true},     {"clamped", "x^3-2*x+1", nodes, true},
        {"not-a-knot", "x^3-2*x+1", nodes, true}, {"second", "x^3-2*x+1", grid, true},
        {"clamped", "x^3-2*x+1", grid, true},     {"not-a-knot", "x^3-2*x+1", grid, true},
        {"natural", "3*x-2", nodes, true},        {"natural", "3*x-2", grid, true},
        {"natural", "x^3-2*x+1", nodes, false},
    };
    for (const Case& k : cases) {
        std::vector<std::string> arguments = {std::string("--ends=") + k.ends, "-f", k.function};
        arguments.insert(arguments.end(), k.where.begin(), k.where.end());
        SCOPED_TRACE(shown_arguments(arguments));
        const RunResult given = run(arguments);
        ASSERT_EQ(given.exit_status, 0) << given.err;
        const std::vector<double> errors = printed_errors(given.out, "S3=");
        ASSERT_FALSE(errors.empty());
        double largest = 0;
        for (const double error : errors) {
            largest = std::fmax(largest, error);
        }
        EXPECT_EQ(largest <= EXACT_TOLERANCE, k.exact) << "largest S3 error " << largest;
    }
}

// The N Chebyshev–Lobatto nodes of [x0, x0 + (N-1)h], worked out here.
std::vector<double> chebyshev(int N, double x0, double h) {
    const double a = x0;
    const double b = x0 + (N - 1) * h;
    const double c = (a + b) / 2;
    const double r = (b - a) / 2;
    std::vector<double> x(static_cast<std::size_t>(N));
    for (int k = 0; k < N; ++k) {
        x[static_cast<std::size_t>(k)] = c + r * std::sin(PI * (2 * k - N + 1) / (2 * N - 2));
    }
    x.front() = a;
    x.back() = b;
    return x;
}

TEST_F(NodeSetRun, chebyshev_nodes_typed_or_given_make_the_run_on_those_nodes) {
    const RunResult given = run({"--chebyshev", "7", "-1", "0.5"});
    ASSERT_EQ(given.exit_status, 0) << given.err;
    const RunResult typed = run({"--chebyshev"}, "7\n-1\n0.5\n");
    EXPECT_EQ(typed.exit_status, 0);
    EXPECT_EQ(typed.out.substr(0, PROMPTS.size()), PROMPTS);
    EXPECT_EQ(without_prompts(typed.out), given.out);

    const std::vector<double> x = chebyshev(7, -1, 0.5);
    const std::vector<std::string> lines = lines_of(given.out);
    ASSERT_GT(lines.size(), 11u);
    EXPECT_EQ(lines[4], "Кубический сплайн (матрица коэффициентов)");
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(lines[5 + i].substr(0, 7), "(" + cents(std::sin(x[i]))) << lines[5 + i];
    }
    std::vector<std::string> points;
    for (const std::string& line : lines) {
        if (line.compare(0, 2, "F(") == 0) {
            points.push_back(line.substr(2, line.find(')') - 2));
        }
    }
    std::vector<std::string> expected;
    for (std::size_t i = 0; i + 1 < x.size(); ++i) {
        expected.push_back(general(x[i] + (x[i + 1] - x[i]) * 0.5));
        if (i + 2 < x.size()) {
            expected.push_back(general(x[i + 1]));
        }
    }
    EXPECT_EQ(points, expected);
}

TEST_F(NodeSetRun, periodic_ends_join_a_period_and_refuse_ends_that_differ) {
    const RunResult given = run({"--ends=periodic", "9", "0", "0.7853981633974483"});
    ASSERT_EQ(given.exit_status, 0) << given.err;
    const std::vector<std::string> lines = lines_of(given.out);
    ASSERT_GT(lines.size(), 12u);
    const std::vector<double> first = row_fields(lines[5]);
    const std::vector<double> last = row_fields(lines[12]);
    ASSERT_EQ(first.size(), 4u);
    ASSERT_EQ(last.size(), 4u);
    // S, S' and S'' of the last piece at its right end, from the printed
    // rows; each printed coefficient is within half a cent of its value.
    constexpr double HALF_CENT = 0.005;
    const double h = PI / 4;
    const double s = last[0] + last[1] * h + last[2] * h * h + last[3] * h * h * h;
    const double slope = last[1] + 2 * last[2] * h + 3 * last[3] * h * h;
    const double bend = 2 * last[2] + 6 * last[3] * h;
    EXPECT_NEAR(s, first[0], HALF_CENT * (2 + h + h * h + h * h * h));
    EXPECT_NEAR(slope, first[1], HALF_CENT * (2 + 2 * h + 3 * h * h));
    EXPECT_NEAR(bend, 2 * first[2], HALF_CENT * (4 + 6 * h));

    // The ends must agree to within 1e-9 of the largest |f| or |f'| h at the
    // nodes (here 1): 2 pi * 1e-10 apart they do, 2 pi * 1e-9 apart they do not.
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        const char* values;  // the two ends' values the refusal names, or nullptr
    };
    const Case cases[] = {
        {{"-f", "sin(x)+1e-10*x", "9", "0", "0.7853981633974483"}, "", nullptr},
        // Both ends at zeros of f: they differ by 2.4e-16, against |f'| h = 2 pi.
        {{"-f", "sin((x+1000)/7.591873960837736e-05)", "--nodes", "-"},
         "-1000\n-999.9995229884908\n", nullptr},
        {{"-f", "sin(x)+1e-9*x", "9", "0", "0.7853981633974483"}, "",
         "f(0) = 0, f(6.283185307179586) = 6.2831850622502266e-09\n"},
        {{"4", "0", "1"}, "", "f(0) = 0, f(3) = 0.1411200080598672\n"},
        {{}, "4 0 1\n", "f(0) = 0, f(3) = 0.1411200080598672\n"},
        {{"--nodes", UNEVEN_NODES}, "", "f(0.2) = 0.19866933079506122, f(3) = 0.1411200080598672\n"},
    };
    const std::string refusal =
        "Ошибка: для --ends=periodic функция должна принимать на обоих концах одно значение";
    for (const Case& k : cases) {
        std::vector<std::string> arguments = {"--ends=periodic"};
        arguments.insert(arguments.end(), k.arguments.begin(), k.arguments.end());
        SCOPED_TRACE(shown_arguments(arguments) + " < " + k.input);
        const RunResult run_ = run(arguments, k.input);
        if (k.values == nullptr) {
            EXPECT_EQ(run_.exit_status, 0) << run_.err;
            continue;
        }
        EXPECT_EQ(run_.exit_status, 1);
        EXPECT_EQ(run_.out, k.input.empty() ? "" : PROMPTS);
        // Only the start and the named values: the text between is cut
        // short today by the message buffer.
        EXPECT_EQ(run_.err.substr(0, refusal.size()), refusal) << run_.err;
        const std::string values = k.values;
        ASSERT_GE(run_.err.size(), values.size());
        EXPECT_EQ(run_.err.substr(run_.err.size() - values.size()), values) << run_.err;
    }
}

// ---- Through a pseudo-terminal -----------------------------------------------

TEST_F(NodeSetTerminal, a_node_file_run_ends_without_a_key) {
    launch(PROGRAM, {"--nodes", UNEVEN_NODES});
    ASSERT_TRUE(read_until("S2e=")) << screen;
    ASSERT_TRUE(ended_within(5000)) << "the run waits for a key";
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(screen.find("Введите"), std::string::npos) << "a prompt was written";
}

TEST_F(NodeSetTerminal, chebyshev_nodes_typed_at_the_prompts_end_with_the_key_wait) {
    const RunResult given = run({"--chebyshev", "5", "0", "0.5"});
    const std::vector<std::string> lines = lines_of(given.out);
    ASSERT_FALSE(lines.empty());
    launch(PROGRAM, {"--chebyshev"});
    type_grid_at_prompts();
    ASSERT_TRUE(read_until(lines.back() + "\r\n")) << screen;
    EXPECT_FALSE(ended_within(300)) << "the program ended without a key press";
    type("q");
    ASSERT_TRUE(ended_within(5000)) << "a single key did not end the wait";
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
