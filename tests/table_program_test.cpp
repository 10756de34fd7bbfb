// --data, --columns and --slopes in the built program: the runs on a
// table against transcripts worked out apart from the program
// (fixtures/reference_runs.py), the ways a table may be written, the slope
// rules and the slope column, and what a table that cannot be used gets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures.h"
#include "input_files.h"
#include "program_run.h"

namespace {

const std::string SEE_HELP = "; справка: splines --help\n";

// Where the data line stands: after the title, the subtitle and its empty line.
constexpr std::size_t DATA_LINE = 3;

class TableRun : public InputFiles {
protected:
    // Runs `--data` on a file of `bytes` with `options` after it; the
    // file's path is left in `path`.
    RunResult run_table(const std::string& bytes, const std::vector<std::string>& options,
                        std::string& path) {
        path = write("table", bytes);
        std::vector<std::string> arguments = {"--data", path};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return run(arguments);
    }
};

// The run's text with its data line replaced by `line`.
std::string with_data_line(const std::string& out, const std::string& line) {
    std::vector<std::string> lines = lines_of(out);
    if (lines.size() > DATA_LINE) {
        lines[DATA_LINE] = line;
    }
    std::string text;
    for (const std::string& each : lines) {
        text += each + "\n";
    }
    return text;
}

std::string data_line(const std::string& file, const std::string& columns,
                      const std::string& ends = "not-a-knot",
                      const std::string& slopes = "оценка parabola") {
    return "Таблица " + file + ": " + columns + "; концы S3: " + ends + "; наклоны S3H и S2: " +
           slopes;
}

// The values printed for `label` ("S3", "S3H", "S2") at every sample point.
std::vector<std::string> values_of(const std::string& out, const std::string& label) {
    std::vector<std::string> values;
    for (const std::string& line : lines_of(out)) {
        const std::string value = value_after(line, label);
        if (!value.empty()) {
            values.push_back(value);
        }
    }
    return values;
}

// The coefficient rows under `header`, up to the next line that is not one.
std::vector<std::string> rows_under(const std::string& out, const std::string& header) {
    const std::vector<std::string> lines = lines_of(out);
    std::vector<std::string> rows;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        if (lines[at] == header) {
            while (++at < lines.size() && lines[at].compare(0, 1, "(") == 0) {
                rows.push_back(lines[at]);
            }
            break;
        }
    }
    return rows;
}

const std::string CUBIC_HEADER = "Кубический сплайн (матрица коэффициентов)";
const std::string HERMITE_HEADER = "Эрмитов сплайн (матрица коэффициентов)";
const std::string PARABOLIC_HEADER = "Параболический сплайн (матрица коэффициентов)";

TEST_F(TableRun, table_options_that_clash_are_usage_errors_that_say_why) {
    // The file does not exist: a usage error is told before it is looked for.
    const std::string table = folder + "/missing";
    const std::string two_columns = write("two", "0,1\n1,2\n2,3\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
        bool whole;  // false: only the start, the text is cut short today
    };
    const Case cases[] = {
        {{"--data", table, "--function", "x^2"},
         "Ошибка: --data и --function не сочетаются: значения берутся из таблицы" + SEE_HELP, true},
        {{"--data", table, "--nodes", table},
         "Ошибка: --data и --nodes не сочетаются: узлы берутся из таблицы" + SEE_HELP, true},
        {{"--chebyshev", "--data", table},
         "Ошибка: --data и --chebyshev не сочетаются: узлы берутся из таблицы" + SEE_HELP, true},
        {{"--data", table, "5", "0", "0.5"},
         "Ошибка: с --data узлы берутся из таблицы, числа сетки N x0 h не нужны" + SEE_HELP, true},
        {{"--data", table, "--orders=3"},
         "Ошибка: --data и --orders не сочетаются: порядку точности нужна функция", false},
        {{"--data", table, "--ends=second"},
         "Ошибка: --ends=second берёт f'' на концах, а у таблицы её нет (бывают natural, clamped, "
         "not-a-knot, periodic)" + SEE_HELP,
         true},
        {{"--columns", "1,2", "5", "0", "0.5"},
         "Ошибка: --columns выбирает столбцы таблицы и бывает только с --data" + SEE_HELP, true},
        {{"--slopes=monotone", "5", "0", "0.5"},
         "Ошибка: --slopes оценивает наклоны по таблице и бывает только с --data" + SEE_HELP, true},
        {{"--data", table, "--slopes=foo"},
         "Ошибка: у --slopes бывают parabola и monotone, а дано foo" + SEE_HELP, true},
        {{"--data", table, "--columns", "1,2,3,4"},
         "Ошибка: --columns ждёт X,Y или X,Y,DY: номера столбцов с 1 или имена из заголовка, а "
         "дано 1,2,3,4" + SEE_HELP,
         true},
        {{"--data", table, "--columns=0,1"},
         "Ошибка: --columns ждёт X,Y или X,Y,DY: номера столбцов с 1 или имена из заголовка, а "
         "дано 0,1" + SEE_HELP,
         true},
        {{"--data", two_columns, "--ends=clamped"},
         "Ошибка: --ends=clamped берёт наклоны на концах из столбца наклонов, а он не назван "
         "(--columns X,Y,DY)" +
             SEE_HELP,
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(shown_arguments(k.arguments));
        const RunResult given = run(k.arguments);
        EXPECT_EQ(given.exit_status, 2);
        EXPECT_EQ(given.out, "");
        if (k.whole) {
            EXPECT_EQ(given.err, k.err);
        } else {
            EXPECT_EQ(given.err.substr(0, k.err.size()), k.err) << given.err;
            EXPECT_EQ(given.err.size() > SEE_HELP.size() &&
                          given.err.substr(given.err.size() - SEE_HELP.size()) == SEE_HELP,
                      true)
                << given.err;
        }
    }
}

TEST_F(TableRun, tables_that_cannot_be_used_are_refused_naming_the_line) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> options;
        std::string err;  // "@" stands for the file's path
    };
    const Case cases[] = {
        {"not a number", "x,y\n0,1\n1,2x\n", {},
         "Ошибка: таблица @, строка 3: поле \"2x\" в столбце 2 - не число\n"},
        {"beyond the doubles", "0;1\n1;1e999\n", {},
         "Ошибка: таблица @, строка 2: число \"1e999\" в столбце 2 выходит за пределы double\n"},
        {"an empty slope in the first row, which is data", "0,1,\n1,2,\n2,3,\n",
         {"--columns", "1,2,3"}, "Ошибка: таблица @, строка 1: поле \"\" в столбце 3 - не число\n"},
        {"too few fields", "0,1\n1\n2,3\n", {},
         "Ошибка: таблица @, строка 2: в строке полей 1, а нужен столбец 2\n"},
        {"a name the header lacks", "time,value\n1,2\n2,3\n", {"--columns", "time,speed"},
         "Ошибка: таблица @, строка 1: в заголовке нет столбца \"speed\"\n"},
        {"a name without a header", "0,1\n1,2\n", {"--columns", "time,value"},
         "Ошибка: таблица @: у неё нет заголовка, а столбец \"time\" указан по имени\n"},
        {"a column beyond the row", "0,1\n1,2\n", {"--columns", "1,5"},
         "Ошибка: таблица @, строка 1: столбца 5 нет, в строке полей 2\n"},
        {"not increasing, past a comment and a blank line", "0,1\n2,2\n# a note\n\n1,3\n", {},
         "Ошибка: таблица @, строки 2 и 5: x должен строго возрастать\n"},
        {"x repeated", "x\ty\n0\t1\n0\t2\n", {},
         "Ошибка: таблица @, строки 2 и 3: x должен строго возрастать\n"},
        {"empty", "", {}, "Ошибка: таблица @: в файле нет данных\n"},
        {"a header only", "x,y\n# nothing yet\n", {}, "Ошибка: таблица @: в файле нет данных\n"},
        {"one row", "x,y\n0,1\n", {},
         "Ошибка: таблица @: нужно не меньше 2 строк данных, а в ней 1\n"},
        {"an unclosed quote", "0,1\n1,\"2\n2,3\n", {},
         "Ошибка: таблица @, строка 2: кавычка не закрыта до конца файла\n"},
        {"a line over 1 MiB", "0,1\n1,2" + std::string(std::size_t{1} << 20, ' ') + "\n", {},
         "Ошибка: таблица @, строка 2: строка длиннее 1 МиБ\n"},
        {"periodic ends that differ", "0,1\n1,2\n2,3\n", {"--ends=periodic"},
         "Ошибка: таблица @: для --ends=periodic первое и последнее значения y должны совпадать, "
         "а они 1 и 3\n"},
        {"values and a width too fine for the doubles", "0,1\n1e-200,2\n1,3\n", {},
         "Ошибка: значения и ширины интервалов вместе выходят за пределы double: коэффициенты "
         "сплайнов при степенях x - x_i не умещаются в double (при значениях порядка 1 ширины "
         "интервалов должны лежать примерно от 1e-102 до 1e102)\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::string path;
        const RunResult given = run_table(k.bytes, k.options, path);
        EXPECT_EQ(given.exit_status, 1);
        EXPECT_EQ(given.out, "");
        EXPECT_EQ(given.err, naming(k.err, path));
    }
    const RunResult missing = run({"--data", folder + "/missing"});
    EXPECT_EQ(missing.exit_status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "Ошибка: не удалось прочитать файл " + folder + "/missing: нет такого файла\n");
}

// The airmiles table of R's data sets (a row number first), by the header's
// names and by the columns' numbers, against the worked-out run.
TEST_F(TableRun, the_airmiles_table_by_names_or_numbers_gives_the_worked_out_run) {
    const std::string bytes = read_file(FIXTURES + "/airmiles.csv");
    const std::string expected = read_file(FIXTURES + "/run_airmiles.txt");
    ASSERT_FALSE(bytes.empty() || expected.empty()) << "fixture missing";
    const std::string table = write("airmiles.csv", bytes);
    const std::string line =
        data_line(table, "x - столбец 2 \"time\", y - столбец 3 \"value\"");
    for (const char* columns : {"time,value", "2,3"}) {
        SCOPED_TRACE(columns);
        const RunResult given = run({"--data", table, "--columns", columns});
        EXPECT_EQ(given.exit_status, 0);
        EXPECT_EQ(given.err, "");
        EXPECT_EQ(lines_of(given.out).at(DATA_LINE), line);
        EXPECT_EQ(given.out, with_data_line(expected, line));
    }
    // Without a function: the splines' values only, at 2n - 3 points.
    const std::size_t rows = 24;
    EXPECT_EQ(values_of(expected, "S3").size(), 2 * rows - 3);
    EXPECT_EQ(values_of(expected, "S3H").size(), 2 * rows - 3);
    EXPECT_EQ(values_of(expected, "S2").size(), 2 * rows - 3);
    for (const char* absent : {"F(", "Погрешность", "Средняя"}) {
        EXPECT_EQ(expected.find(absent), std::string::npos) << absent;
    }
}

// One small table written every way a table may be: each is read to the
// same nodes and values, and so to the same run.
TEST_F(TableRun, every_way_of_writing_a_table_gives_the_same_run) {
    const std::string base = read_file(FIXTURES + "/table_small.csv");
    const std::string expected = read_file(FIXTURES + "/run_table_small.txt");
    ASSERT_FALSE(base.empty() || expected.empty()) << "fixture missing";
    const std::string named = "x - столбец 1 \"x\", y - столбец 2 \"y\"";
    const std::string numbered = "x - столбец 1, y - столбец 2";
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> options;
        std::string columns;  // as the data line names them
    };
    const Case cases[] = {
        {"commas with a header", base, {}, named},
        {"commas, no header", "0,1\n0.5,1.25\n1.5,0.5\n2,2\n3.5,1\n", {}, numbered},
        {"semicolons and decimal commas", "x;y\n0;1\n0,5;1,25\n1,5;0,5\n2;2\n3,5;1\n", {}, named},
        {"tabs", "x\ty\n0\t1\n0.5\t1.25\n1.5\t0.5\n2\t2\n3.5\t1\n", {}, named},
        {"runs of blanks", "  x   y\n0 1\n 0.5  1.25\n1.5\t 0.5\n2 2\n3.5 1   \n", {}, named},
        {"quoted fields", "\"x\",\"y\"\n\"0\",\"1\"\n\"0.5\",1.25\n1.5,\"0.5\"\n2,2\n\"3.5\",\"1\"\n",
         {}, named},
        {"byte-order mark, CR LF, comments and blank lines",
         "\xEF\xBB\xBF# measured\r\nx,y\r\n\r\n0,1\r\n# again\r\n0.5,1.25\r\n1.5,0.5\r\n2,2\r\n3.5,1\r\n",
         {}, named},
        {"row names, the header one field short",
         "x y\n\"1\" 0 1\n\"2\" 0.5 1.25\n\"3\" 1.5 0.5\n\"4\" 2 2\n\"5\" 3.5 1\n",
         {"--columns", "x,y"}, "x - столбец 2 \"x\", y - столбец 3 \"y\""},
        {"columns picked past a third", "t,w,v\n0,9,1\n0.5,9,1.25\n1.5,9,0.5\n2,9,2\n3.5,9,1\n",
         {"--columns", "1,3"}, "x - столбец 1 \"t\", y - столбец 3 \"v\""},
        {"the ends named as by default", base, {"--ends=not-a-knot", "--slopes=parabola"}, named},
        // A first row with text only where no column is read is data.
        {"a separator ending every row", "0,1,\n0.5,1.25,\n1.5,0.5,\n2,2,\n3.5,1,\n",
         {"--columns", "1,2"}, numbered},
        {"notes in a column not read", "0 1 a\n0.5 1.25 b\n1.5 0.5 c\n2 2 d\n3.5 1 e\n",
         {"--columns", "1,2"}, numbered},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::string path;
        const RunResult given = run_table(k.bytes, k.options, path);
        EXPECT_EQ(given.exit_status, 0);
        EXPECT_EQ(given.err, "");
        EXPECT_EQ(given.out, with_data_line(expected, data_line(path, k.columns)));
    }
    const RunResult piped = run({"--data", "-"}, base);
    EXPECT_EQ(piped.exit_status, 0);
    EXPECT_EQ(piped.out, with_data_line(expected, data_line("(стандартный ввод)", named)));
}

// A step: flat, a rise, flat. The parabola's slopes make S3H dip below the
// first flat and rise above the second; the monotone slopes keep it within
// them. Only S3H changes, and only at the points where it overshot.
TEST_F(TableRun, monotone_slopes_change_the_hermite_spline_only_where_it_overshoots) {
    const std::string table = write("step", "0 0\n1 0\n2 0\n3 1\n4 1\n5 1\n");
    const RunResult parabola = run({"--data", table});
    const RunResult monotone = run({"--data", table, "--slopes=monotone"});
    ASSERT_EQ(parabola.exit_status, 0) << parabola.err;
    ASSERT_EQ(monotone.exit_status, 0) << monotone.err;
    EXPECT_EQ(lines_of(monotone.out).at(DATA_LINE),
              data_line(table, "x - столбец 1, y - столбец 2", "not-a-knot", "оценка monotone"));
    for (const char* label : {"S3", "S2"}) {
        EXPECT_EQ(values_of(parabola.out, label), values_of(monotone.out, label)) << label;
    }
    EXPECT_EQ(rows_under(parabola.out, CUBIC_HEADER), rows_under(monotone.out, CUBIC_HEADER));
    EXPECT_EQ(rows_under(parabola.out, PARABOLIC_HEADER),
              rows_under(monotone.out, PARABOLIC_HEADER));

    const std::vector<std::string> before = values_of(parabola.out, "S3H");
    const std::vector<std::string> after = values_of(monotone.out, "S3H");
    ASSERT_EQ(before.size(), 9u);
    ASSERT_EQ(after.size(), before.size());
    int overshoots = 0;
    double previous = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        const double was = std::strtod(before[i].c_str(), nullptr);
        const double is = std::strtod(after[i].c_str(), nullptr);
        const bool overshot = was < 0 || was > 1;
        overshoots += overshot ? 1 : 0;
        EXPECT_EQ(before[i] != after[i], overshot) << before[i] << " -> " << after[i];
        EXPECT_TRUE(is >= previous && is <= 1) << after[i];
        previous = is;
    }
    EXPECT_GT(overshoots, 0) << "the table should make the parabola's slopes overshoot";
}

// A cubic with its slopes in a third column: S3H takes those slopes (and so
// is the cubic), S2 starts with the first, and the clamped ends take the
// end slopes (and so S3 is the cubic too).
TEST_F(TableRun, a_slope_column_gives_the_hermite_slopes_and_the_clamped_ends) {
    const double x[] = {0, 0.5, 1, 2, 3, 4.5};
    auto f = [](double t) { return t * t * t - t; };
    auto df = [](double t) { return 3 * t * t - 1; };
    std::string bytes = "x,y,dy\n";
    for (const double t : x) {
        char row[80];
        std::snprintf(row, sizeof row, "%.17g,%.17g,%.17g\n", t, f(t), df(t));
        bytes += row;
    }
    const std::string table = write("cubic.csv", bytes);
    // %g keeps 6 significant digits: half a unit of the last is at most
    // 5e-6 of the value; the estimated slopes would be off by far more.
    constexpr double PRINTED_RELATIVE = 5e-6;
    // Three columns alone are no slopes: the third is read only when named.
    const RunResult unnamed = run({"--data", table});
    ASSERT_EQ(unnamed.exit_status, 0) << unnamed.err;
    EXPECT_EQ(lines_of(unnamed.out).at(DATA_LINE),
              data_line(table, "x - столбец 1 \"x\", y - столбец 2 \"y\""));
    EXPECT_NE(rows_under(unnamed.out, HERMITE_HEADER), rows_under(run({"--data", table, "--columns", "1,2,3"}).out,
                                                                  HERMITE_HEADER));
    const RunResult clamped_unnamed = run({"--data", table, "--ends=clamped"});
    EXPECT_EQ(clamped_unnamed.exit_status, 2);
    EXPECT_EQ(clamped_unnamed.out, "");
    for (const char* ends : {"not-a-knot", "clamped"}) {
        SCOPED_TRACE(ends);
        const RunResult given = run({"--data", table, "--columns", "x,y,dy", std::string("--ends=") + ends});
        ASSERT_EQ(given.exit_status, 0) << given.err;
        EXPECT_EQ(lines_of(given.out).at(DATA_LINE),
                  data_line(table, "x - столбец 1 \"x\", y - столбец 2 \"y\"", ends,
                            "столбец 3 \"dy\""));
        const std::vector<std::string> hermite = rows_under(given.out, HERMITE_HEADER);
        ASSERT_EQ(hermite.size(), 5u);
        for (std::size_t i = 0; i < hermite.size(); ++i) {
            const std::vector<double> fields = row_fields(hermite[i]);
            ASSERT_EQ(fields.size(), 4u);
            EXPECT_EQ(cents(fields[1]), cents(df(x[i]))) << hermite[i];
        }
        const std::vector<std::string> parabolic = rows_under(given.out, PARABOLIC_HEADER);
        ASSERT_FALSE(parabolic.empty());
        EXPECT_EQ(cents(row_fields(parabolic[0]).at(1)), cents(df(x[0])));

        // Both S3 and S3H are the cubic at every sample point.
        for (const std::string& line : lines_of(given.out)) {
            for (const std::string label : {"S3", "S3H"}) {
                const std::string value = value_after(line, label);
                if (!value.empty()) {
                    const double at = std::strtod(line.c_str() + label.size() + 1, nullptr);
                    EXPECT_NEAR(std::strtod(value.c_str(), nullptr), f(at),
                                PRINTED_RELATIVE * std::fabs(f(at)))
                        << line;
                }
            }
        }
    }
}

// The other end conditions on tables: natural reproduces a line (and so do
// the estimated slopes), periodic joins the ends of a table whose first and
// last values are equal.
TEST_F(TableRun, natural_and_periodic_ends_run_on_tables) {
    const RunResult line = run({"--data", write("line", "0 -1\n0.5 0\n2 3\n3 5\n"), "--ends=natural"});
    ASSERT_EQ(line.exit_status, 0) << line.err;
    for (const std::string label : {"S3", "S3H", "S2"}) {
        const std::vector<std::string> values = values_of(line.out, label);
        ASSERT_EQ(values.size(), 5u);
        const double at[] = {0.25, 0.5, 1.25, 2, 2.5};
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_EQ(values[i], general(2 * at[i] - 1)) << label;
        }
    }
    const std::string wave = write("wave", "0,0\n1,1\n2.5,3\n3,0\n");
    const RunResult periodic = run({"--data", wave, "--ends=periodic"});
    ASSERT_EQ(periodic.exit_status, 0) << periodic.err;
    EXPECT_EQ(lines_of(periodic.out).at(DATA_LINE),
              data_line(wave, "x - столбец 1, y - столбец 2", "periodic"));
    // Worked out from the periodic conditions in exact arithmetic; the
    // natural ends give 0.239437 at 0.5, not-a-knot -0.166667.
    const std::vector<std::string> expected = {"-0.568182", "1", "3.71307", "3", "1.46307"};
    EXPECT_EQ(values_of(periodic.out, "S3"), expected);
}

}  // namespace
