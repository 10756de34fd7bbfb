// The built program in both languages: --lang and SPLINES_LANG choose it,
// every text of a run or a refusal is in it, whole, and the figures are the
// same whatever the language.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fixtures.h"
#include "program_run.h"
#include "temp_folder.h"

namespace {

// The Russian transcript with each of its texts put in English, line by
// line; the numbers stay as they are.
std::string in_english(std::string transcript) {
    // Both sides of a pair carry their line feeds, colons and padding, since the match is byte for
    // byte and the two languages pad their prompts differently. No Russian text here is part of
    // another, so the order of the pairs does not matter.
    const std::pair<std::string, std::string> texts[] = {
        {"*** Сплайны ***\n", "*** Splines ***\n"},
        {"Параболический, Кубический, Эрмитов\n", "Parabolic, Cubic, Hermite\n"},
        {"Введите кол-во узлов: ", "Number of nodes: "},
        {"Начальное значение  : ", "Start value    : "},
        {"Введите шаг         : ", "Step           : "},
        {"Кубический сплайн (матрица коэффициентов)\n", "Cubic spline (coefficient matrix)\n"},
        {"Эрмитов сплайн (матрица коэффициентов)\n", "Hermite spline (coefficient matrix)\n"},
        {"Параболический сплайн (матрица коэффициентов)\n", "Parabolic spline (coefficient matrix)\n"},
        {"\nПогрешность: \n", "\nError: \n"},
        {"\nСредняя погрешность: \n", "\nMean error: \n"},
    };
    // A pair is applied at each place its Russian text occurs before the next pair is tried, so a
    // text the program prints several times is translated throughout.
    for (const auto& [russian, english] : texts) {
        std::size_t replaced = 0;
        // The search resumes just behind the inserted English. The step is english.size() because
        // the replacement has already changed the length; Cyrillic letters take two bytes each in
        // UTF-8, so stepping by russian.size() could jump over a following occurrence.
        for (std::size_t at = transcript.find(russian); at != std::string::npos;
             at = transcript.find(russian, at + english.size())) {
            transcript.replace(at, russian.size(), english);
            ++replaced;
        }
        // A pair that matches nothing means the fixture and this table have drifted apart, and the
        // failure names the text at fault instead of leaving only a long transcript mismatch.
        // EXPECT is needed here, as gtest's ASSERT macros work only in functions that return void.
        EXPECT_GT(replaced, 0u) << russian;
    }
    return transcript;
}

// In UTF-8 each byte of a non-ASCII character is 0x80 or above, so one leftover Cyrillic letter is
// enough to give false. An empty text gives true, so callers must check separately that something
// was printed.
bool ascii_only(const std::string& text) {
    for (const char c : text) {
        // Plain char may be signed, and a byte such as 0xD0 would then be negative and pass as
        // less than 0x80; the cast prevents that.
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Runs the program once per row of a table and compares the exit status and both output streams in
// full, so an extra line, a missing line feed or a text in the wrong language fails the row.
TEST(Language, each_run_and_refusal_speaks_the_language_chosen) {
    // The expected English session is derived from the Russian fixture and not stored separately,
    // which ties the figures of both languages to the same digits.
    const std::string russian = read_file(FIXTURES + "/run_5_0_0.5.txt");
    const std::string english = in_english(russian);
    // The prompts follow one another without line feeds: the answers come through standard input
    // and leave no trace in the program's output.
    const std::string prompts = "Number of nodes: Start value    : Step           : ";
    // Expected output of a session whose typed grid is refused: the heading and the three prompts
    // are already out by then, and the error itself goes to the error stream.
    const std::string english_prompts = "*** Splines ***\nParabolic, Cubic, Hermite\n\n" + prompts;
    std::string given = english;  // the run with the grid as arguments
    // Must stop the test here: erase with a position of npos would throw std::out_of_range.
    ASSERT_NE(given.find(prompts), std::string::npos);
    given.erase(given.find(prompts), prompts.size());
    const Environment en = {{"SPLINES_LANG", "en"}};
    // Ends the English refusals of the command line, those with status 2. Errors of status 1 and 3
    // end in a plain line feed without it.
    const std::string see_help = "; see splines --help\n";
    // Positions count from 1. In "2x" the x is at position 2, and "sin(x" has 5 characters, so its
    // missing parenthesis is reported at 6.
    const std::string at = "Error in the function's expression at position ";
    // 329 bytes, as a user's own long names go.
    const std::string long_picture = "/nonexistent-folder/" + std::string(300, 'n') + "-picture.svg";
    // One run and what it must give. `env` and `input` are the variables and the standard input
    // handed to the program; an empty `out` or `err` requires that stream to stay empty.
    struct Case {
        std::vector<std::string> arguments;
        Environment env;
        std::string input;
        int status;
        std::string out;
        std::string err;
    };
    // The statuses expected are 0 for a finished run, 1 for a grid, values or input file that
    // cannot be used, 2 for a faulty command line and 3 for an output file that cannot be created.
    // A refused --lang value leaves the choice to SPLINES_LANG, and without it to Russian, which
    // is why --lang=fr is answered in Russian but --lang= with `en` in English. Inputs holding
    // zero bytes pass their length, since a std::string made from a bare literal stops at the
    // first zero.
    const Case cases[] = {
        // Sessions, and where the choice comes from.
        {{}, en, "5 0 0.5\n", 0, english, ""},
        {{"--lang=en", "5", "0", "0.5"}, {}, "", 0, given, ""},
        {{"5", "0", "0.5", "--lang", "en"}, {{"SPLINES_LANG", "ru"}}, "", 0, given, ""},
        {{"--lang=ru"}, en, "5 0 0.5\n", 0, russian, ""},
        {{"--lang=ru", "--lang=en"}, {}, "5 0 0.5\n", 0, english, ""},
        // An unknown SPLINES_LANG is no choice at all.
        {{}, {{"SPLINES_LANG", "fr"}}, "5 0 0.5\n", 0, russian, ""},
        {{}, {{"SPLINES_LANG", "EN"}}, "5 0 0.5\n", 0, russian, ""},
        {{}, {{"SPLINES_LANG", ""}}, "5 0 0.5\n", 0, russian, ""},
        // Grid refusals, given and typed.
        {{"--lang=en", "1", "0", "0.5"}, {}, "", 1, "",
         "Error: the number of nodes must be a whole number from 2 to 50\n"},
        {{}, en, "5 0 0\n", 1, english_prompts, "Error: the step must be a number greater than 0\n"},
        {{}, en, "5 0 1e-160\n", 1, english_prompts,
         "Error: the values and the interval widths together are beyond the range of a double: the "
         "splines' coefficients of the powers of x - x_i cannot be held in doubles (for values of "
         "order 1 the widths must lie between about 1e-102 and 1e102)\n"},
        // Usage errors; --lang counts wherever it stands.
        {{"--bogus", "--lang=en"}, {}, "", 2, "", "Error: unknown option --bogus" + see_help},
        {{"--lang=en", "--plot"}, {}, "", 2, "", "Error: option --plot needs a value" + see_help},
        {{"--help=1", "--lang=en"}, {}, "", 2, "", "Error: option --help=1 takes no value" + see_help},
        {{"--lang=en", "5", "0"}, {}, "", 2, "",
         "Error: the grid is given as three numbers N x0 h or not at all; numbers given: 2" + see_help},
        {{"--lang=en", "--orders=17", "5", "0", "0.5"}, {}, "", 2, "",
         "Error: --orders=ROWS takes a whole number of rows from 2 to 16, but 17 was given" + see_help},
        {{"--lang=en", "--plot=-"}, {}, "", 2, "",
         "Error: --plot writes its picture to a file only, as standard output carries the run "
         "itself" + see_help},
        {{"--lang=fr"}, {}, "", 2, "",
         "Ошибка: у --lang=ЯЗЫК бывает язык en или ru, а дано fr; справка: splines --help\n"},
        {{"--lang="}, en, "", 2, "",
         "Error: --lang=LANG takes en or ru, but \"\" was given" + see_help},
        // The expression's faults; the value of -f is not a --lang.
        {{"-f", "2x", "--lang=en", "5", "0", "0.5"}, {}, "", 2, "",
         at + "2: expected an operator (+ - * / ^), a closing parenthesis or the end of the "
              "expression, but found \"x\"" + see_help},
        {{"--lang=en", "-f", "sin(x", "5", "0", "0.5"}, {}, "", 2, "",
         at + "6: expected a closing parenthesis, but the expression ended" + see_help},
        {{"--lang=en", "-f", "Sin(x)"}, {}, "", 2, "",
         at + "1: unknown name \"Sin\" (names are lower case: x, pi, e, sin, cos, tan, asin, acos, "
              "atan, sinh, cosh, tanh, exp, log, sqrt, abs)" + see_help},
        {{"-f", "--lang=en", "5", "0", "0.5"}, {}, "", 2, "",
         "Ошибка в выражении функции, позиция 3: неизвестное имя \"lang\" (имена пишутся строчными: "
         "x, pi, e, sin, cos, tan, asin, acos, atan, sinh, cosh, tanh, exp, log, sqrt, abs); "
         "справка: splines --help\n"},
        // Values the run cannot show, and a picture that cannot be made.
        {{"--lang=en", "-f", "sqrt(x)", "5", "0", "0.5"}, {}, "", 1, "",
         "Error: f'(x) is undefined at x = 0\n"},
        {{"-f", "exp(x)", "5", "800", "0.5"}, en, "", 1, "",
         "Error: the values of the function or the splines overflow a double\n"},
        {{"--lang=en", "--plot", "/nonexistent-folder/run.svg", "5", "0", "0.5"}, {}, "", 3, "",
         "Error: the picture file /nonexistent-folder/run.svg could not be created: there is no "
         "such folder\n"},
        // A file's name is shown whole, however long; a long value shortened,
        // with its whole length.
        {{"--plot", long_picture, "5", "0", "0.5"}, {}, "", 3, "",
         "Ошибка: не удалось создать файл картинки " + long_picture + ": нет такой папки\n"},
        {{"--lang=en", "--csv", long_picture, "5", "0", "0.5"}, {}, "", 3, "",
         "Error: the CSV file " + long_picture + " could not be created: there is no such folder\n"},
        {{"--lang=en", "--ends", std::string(100, 'k')}, {}, "", 2, "",
         "Error: --ends takes second, natural, clamped, not-a-knot or periodic, but " +
             std::string(60, 'k') + "... (100 bytes in all) was given" + see_help},
        // Nodes, ends and tables: the options that cannot be used together, the
        // files that cannot be read or used, and ends that cannot be periodic.
        {{"--lang=en", "--data", "t.csv", "--nodes", "n.txt"}, {}, "", 2, "",
         "Error: --data and --nodes cannot be used together: the nodes come from the table" + see_help},
        {{"--ends=loose"}, en, "", 2, "",
         "Error: --ends takes second, natural, clamped, not-a-knot or periodic, but loose was "
         "given" + see_help},
        {{"--lang=en", "--nodes", "/nonexistent-folder/n.txt"}, {}, "", 1, "",
         "Error: the file /nonexistent-folder/n.txt could not be read: there is no such folder\n"},
        {{"--lang=en", "--data", ""}, {}, "", 1, "",
         "Error: the file \"\" could not be read: the file name is empty\n"},
        {{"--lang=en", "--nodes", "-"}, {}, "0\n0\n", 1, "",
         "Error: node file (standard input), line 2: the nodes must strictly increase, but 0 is not greater than "
         "the node on line 1\n"},
        {{"--lang=en", "--nodes", "-"}, {}, "0 1e-160\n", 1, "",
         "Error: the values and the interval widths together are beyond the range of a double: the "
         "splines' coefficients of the powers of x - x_i cannot be held in doubles (for values of "
         "order 1 the widths must lie between about 1e-102 and 1e102)\n"},
        {{"--nodes", "-"}, {}, "0 1e-160\n", 1, "",
         "Ошибка: значения и ширины интервалов вместе выходят за пределы double: коэффициенты "
         "сплайнов при степенях x - x_i не умещаются в double (при значениях порядка 1 ширины "
         "интервалов должны лежать примерно от 1e-102 до 1e102)\n"},
        {{"--lang=en", "--nodes", "-"}, {}, "-1e308 1e308\n", 1, "",
         "Error: two nodes are so far apart that the distance between them overflows a double: "
         "x[0] = -1e+308, x[1] = 1e+308\n"},
        {{"--lang=en", "--data", "-"}, {}, "x,y\n1,\n", 1, "",
         "Error: table (standard input), line 2: the field \"\" in column 2 is not a number\n"},
        {{"--lang=en", "--data", "-"}, {}, std::string("x\0,\0y\0\n\0", 8), 1, "",
         "Error: table (standard input) is not a text file: line 1 holds a zero byte\n"},
        {{"--nodes", "-"}, {}, std::string("0\n1\n\0", 5), 1, "",
         "Ошибка: файл узлов (стандартный ввод) - не текстовый файл: в строке 3 нулевой байт\n"},
        {{"--lang=en", "--data", "-", "--ends=periodic"}, {}, "0 1\n1 2\n", 1, "",
         "Error: table (standard input): --ends=periodic needs the first and the last values of y to be equal, "
         "but they are 1 and 2\n"},
        {{"--lang=en", "--ends=periodic", "-f", "x^2", "3", "0", "1"}, {}, "", 1, "",
         "Error: --ends=periodic needs a function that takes the same value at both ends (to within "
         "1e-9 of the largest |f| or |f'|*h at the nodes, h the width of an interval beside the "
         "node), but f(0) = 0, f(2) = 4\n"},
    };
    for (const Case& k : cases) {
        // The rows share the same checks below, so a failure's line number does not tell which row
        // it came from; the variables and arguments in the trace do.
        std::string where;
        for (const auto& [name, value] : k.env) {
            where += name + "=" + value + " ";
        }
        SCOPED_TRACE(where + shown_arguments(k.arguments));
        // A fresh setup for each row, so that the variables of one row do not carry over into the
        // next.
        RunSetup setup;
        setup.env = k.env;
        const RunResult result = run(k.arguments, k.input, setup);
        // Without a normal end the status and the texts mean nothing, so the test stops here and
        // the remaining rows are not run.
        ASSERT_TRUE(result.ended);
        EXPECT_EQ(result.exit_status, k.status);
        EXPECT_EQ(result.out, k.out);
        EXPECT_EQ(result.err, k.err);
    }
}

// --help, the order study and the picture: English through and through, and
// nothing cut at the end; the same figures as in Russian.
TEST(Language, help_study_and_picture_read_in_english) {
    // Here --lang stands after --help and must still decide the language of the help.
    const RunResult help = run({"--help", "--lang=en"});
    EXPECT_EQ(help.exit_status, 0);
    // rfind with position 0 can match only at the very start, so this tests for a prefix without
    // searching the rest of the text.
    EXPECT_EQ(help.out.rfind("Usage: splines [OPTIONS] [N x0 h]\n\n", 0), 0u) << help.out;
    const std::string last = "SIGPIPE (status 141 in the shell).\n";
    // Guards the subtraction below: sizes are unsigned, and a shorter text would wrap around and
    // make substr throw.
    ASSERT_GE(help.out.size(), last.size());
    EXPECT_EQ(help.out.substr(help.out.size() - last.size()), last);
    EXPECT_TRUE(ascii_only(help.out));
    for (const char* text : {"--lang=LANG", "SPLINES_LANG", "0,5", "Exit statuses:"}) {
        EXPECT_NE(help.out.find(text), std::string::npos) << text;
    }

    const TempFolder folder;
    // With an empty path the picture's name would become "/run.svg", in the root folder.
    ASSERT_FALSE(folder.path().empty());
    const std::string picture = folder.path() + "/run.svg";
    // --orders is given without a value here, and the option after it is not taken for one.
    const RunResult study = run({"--lang=en", "--orders", "--plot", picture, "5", "0", "0.5"});
    EXPECT_EQ(study.exit_status, 0);
    EXPECT_EQ(study.err, "");
    EXPECT_TRUE(ascii_only(study.out));
    // The interval follows from the grid: 5 nodes from 0 with step 0.5 end at 0 + 4 * 0.5 = 2.
    const std::string header =
        "\nOrder of accuracy on [0, 2]: the largest error E and the order p = log2(E prev. / E)\n"
        "intervals         step       E_S3   p_S3      E_S3H  p_S3H       E_S2   p_S2\n";
    const std::size_t header_at = study.out.find(header);
    ASSERT_NE(header_at, std::string::npos) << study.out;
    // The 5 after --orders is the grid's N, not a number of rows; a row count is joined with an
    // equals sign, as in --orders=2.
    const RunResult russian = run({"--orders", "5", "0", "0.5"});
    const std::string rows = study.out.substr(header_at + header.size());
    // Empty rows would make the next comparison hold trivially, as an empty tail equals an empty
    // text.
    ASSERT_GT(rows.size(), 0u);
    // The study's rows close the output in both languages, so the tail of the Russian run can be
    // compared without knowing its header.
    EXPECT_EQ(russian.out.substr(russian.out.size() - rows.size()), rows);

    const std::string svg = read_file(picture);
    // The angle brackets tie a label to the edges of its element's text, so extra words beside it
    // would fail. The last label has no closing bracket and fixes only how its text begins.
    for (const char* label : {">Splines of sin x: N = 5, x0 = 0, h = 0.5<", ">S3 — cubic<",
                              ">S3H — Hermite<", ">S2 — parabolic<", ">nodes<", ">sample points<",
                              ">Mean error: S3e = 9.5151e-05, S3He = 6.62693e-05, S2e = 0.00155969<",
                              ">Function and splines<", ">Largest error E against the step h"}) {
        EXPECT_NE(svg.find(label), std::string::npos) << label;
    }
    // No Cyrillic letter is left (U+0400..U+04FF: lead bytes 0xD0 to 0xD3).
    for (const char lead : {'\xD0', '\xD1', '\xD2', '\xD3'}) {
        // ascii_only cannot serve for the picture, whose English labels hold a long dash. That
        // dash is the bytes E2 80 94 in UTF-8, none of which is among the bytes sought here.
        EXPECT_EQ(svg.find(lead), std::string::npos);
    }
}

// The line that names a table's columns, and a study's row where the
// function is undefined, read as whole English sentences.
TEST(Language, the_table_line_and_undefined_study_rows_read_in_english) {
    // The lone "-" makes the program read its table from standard input, the second argument of
    // run. The header line "x,y" supplies the column names quoted in the expected text.
    const RunResult data =
        run({"--lang=en", "--data", "-", "--slopes=monotone"}, "x,y\n0,1\n1,2\n2,0\n");
    EXPECT_EQ(data.exit_status, 0);
    // Only the start of the output is compared; the coefficients and errors that follow are not
    // checked here. No prompts appear, as the table supplies the nodes.
    EXPECT_EQ(data.out.rfind("*** Splines ***\nParabolic, Cubic, Hermite\n\n"
                             "Table (standard input): x in column 1 \"x\", y in column 2 \"y\"; S3 ends: "
                             "not-a-knot; S3H and S2 slopes estimated by the monotone rule\n",
                             0),
              0u)
        << data.out;

    // 1/x on nodes -1, 0.5 and 2: every refined grid of the study has 0 as a node.
    const RunResult study = run({"--lang=en", "--orders=2", "-f", "1/x", "3", "-1", "1.5"});
    // Undefined values in the study's grids do not fail the run, because the run's own nodes avoid
    // 0. A function undefined at one of those ends with status 1, as sqrt(x) does above for its
    // derivative at 0.
    EXPECT_EQ(study.exit_status, 0);
    // The span is [-1, 2]. With 6 intervals the width is 0.5 and -1 + 2 * 0.5 = 0; with 12 it is
    // 0.25 and -1 + 4 * 0.25 = 0, so both rows meet the undefined point.
    const std::string rows = "        6  f(x) is undefined at x = 0\n"
                             "       12  f(x) is undefined at x = 0\n";
    // Keeps the subtraction below from wrapping around when the output is shorter than the two
    // rows.
    ASSERT_GE(study.out.size(), rows.size());
    EXPECT_EQ(study.out.substr(study.out.size() - rows.size()), rows);
}

}  // namespace
