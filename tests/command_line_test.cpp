// The command line of the built program: the grid as arguments, usage
// errors, --help and --version, and what standard output and error get.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fixtures.h"
#include "program_run.h"
#include "temp_folder.h"

namespace {

// What a run with the grid 5 0 0.5 as arguments writes.
std::string transcript_without_prompts() {
    // The expected text comes from a recorded session in which the grid was typed at the prompts.
    // A run with arguments must match it byte for byte once the prompts are gone, so a change to
    // the report needs a new fixture, not an edit in these tests.
    const std::string transcript = read_file(FIXTURES + "/run_5_0_0.5.txt");
    // The difference in length is counted in bytes, where each Cyrillic letter takes two in UTF-8.
    // If a prompt is reworded and its removal misses it, the check below fails here, before the
    // leftover prompt can pass as part of the expected report.
    const std::string text = without_prompts(transcript);
    // All three prompts were there to take away.
    EXPECT_EQ(transcript.size() - text.size(),
              std::string("Введите кол-во узлов: Начальное значение  : Введите шаг         : ").size());
    return text;
}

// The text on standard input is a valid grid too, but a different one from 5 0 0.5. A program that
// read it by mistake would print another report instead of failing quietly.
RunResult run_with_arguments(const std::vector<std::string>& arguments,
                             RunSetup::Input input_kind = RunSetup::Input::file) {
    RunSetup setup;
    setup.input_kind = input_kind;
    return run(arguments, "7 1 0.25\n", setup);  // must never be read when the grid is given
}

TEST(CommandLine, grid_as_arguments_writes_the_run_without_prompts) {
    const std::string expected = transcript_without_prompts();
    // The open pipe is the telling case: a needless read there has nothing to end it, and the run
    // shows up as not ended. With a file or a closed input such a read would return at once.
    const RunSetup::Input inputs[] = {RunSetup::Input::file, RunSetup::Input::open_pipe,
                                      RunSetup::Input::closed};
    for (const RunSetup::Input input : inputs) {
        // From here to the end of the block the name run is the result and hides the function
        // run(), so another run inside the loop has to go through run_with_arguments().
        const RunResult run = run_with_arguments({"5", "0", "0.5"}, input);
        // A run that did not end has no exit status or complete output to compare, so the test
        // stops here.
        ASSERT_TRUE(run.ended) << "the program waits for input it does not need";
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(run.err, "");
    }
}

// In the table below, this tail marks the usage errors of status 2. Refused grid values, status 1,
// end without it.
const std::string SEE_HELP = "; справка: splines --help\n";
// This string is built from SEE_HELP when the program starts. Objects at namespace scope in one
// source file are initialised in the order they are defined, so SEE_HELP must stay above it.
const std::string PLOT_TO_STANDARD_OUTPUT =
    "Ошибка: картинка --plot пишется только в файл, стандартный вывод занят самой работой" + SEE_HELP;

TEST(CommandLine, each_argument_list_gets_its_status_and_streams) {
    // Taken once, before the loop, so the fixture is read and its prompts are checked a single
    // time for all the rows marked "same".
    const std::string same_run = transcript_without_prompts();
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string out;  // exact, or "same" for the 5 0 0.5 run, "title" for any run
        std::string err;
    };
    const std::string node_count = "Ошибка: кол-во узлов должно быть целым числом от 2 до 50\n";
    const std::string start = "Ошибка: начальное значение должно быть числом в пределах double\n";
    const std::string step = "Ошибка: шаг должен быть числом больше 0\n";
    // Left open at the end because the message quotes the value given: each row adds its own text
    // and then SEE_HELP. An empty value is quoted as "".
    const std::string orders_rows =
        "Ошибка: у --orders=СТРОК должно быть целое число строк от 2 до 16, а дано ";
    // Rows pair values that differ by little but end differently. "-inf" is a number word, so it
    // is refused as a step with status 1, while "-infinit" is no number and becomes an unknown
    // option with status 2. For 1e17 with step 1, neighbouring doubles are 16 apart, so adding
    // half a step, 0.5, changes nothing.
    const Case cases[] = {
        // The same grid written in other forms, and options ended by "--".
        {{"+5", "0.0", "5e-1"}, 0, "same", ""},
        {{"--", "5", "0", ".5"}, 0, "same", ""},
        // However long, a number is read whole.
        {{std::string(2000, '0') + "5", "0." + std::string(2000, '0'), "0.5" + std::string(2000, '0')},
         0, "same", ""},
        {{std::string(999, '0') + "5", "0", "0.5"}, 0, "same", ""},
        {{"5", "-2.5", "0.5"}, 0, "title", ""},
        {{"--", "5", "-2.5", "0.5"}, 0, "title", ""},
        // Arguments that are not wholly their value: refused as typed input is.
        {{"5.5", "0", "0.5"}, 1, "", node_count},
        {{" 5", "0", "0.5"}, 1, "", node_count},
        {{"0x5", "0", "0.5"}, 1, "", node_count},
        {{"51", "0", "0.5"}, 1, "", node_count},
        {{"99999999999", "0", "0.5"}, 1, "", node_count},
        {{"5", "0.5x", "0.5"}, 1, "", start},
        // A decimal comma stands for the full stop in x0 and h, once.
        {{"5", "0,0", "0,5"}, 0, "same", ""},
        {{"5", "-2,5", "5e-1"}, 0, "title", ""},
        {{"5", "0", "-,5"}, 1, "", step},
        {{"5,0", "0", "0.5"}, 1, "", node_count},
        {{"5", "0,5.5", "0.5"}, 1, "", start},
        {{"5", "1,000,000", "0.5"}, 1, "", start},
        {{"5", "0", "0,5,"}, 1, "", step},
        {{"5", "", "0.5"}, 1, "", start},
        {{"5", "nan", "0.5"}, 1, "", start},
        {{"5", "1e400", "0.5"}, 1, "", start},
        {{"5", "0", "inf"}, 1, "", step},
        {{"5", "0", "-0.5"}, 1, "", step},
        // A dash before a number word is a number, refused as such.
        {{"5", "0", "-inf"}, 1, "", step},
        {{"5", "-nan", "0.5"}, 1, "", start},
        {{"5", "-Infinity", "0.5"}, 1, "", start},
        {{"-INF", "0", "0.5"}, 1, "", node_count},
        {{"5", "0", "1e400"}, 1, "", "Ошибка: шаг выходит за пределы double\n"},
        {{"5", "0", "1e-400"}, 1, "", "Ошибка: шаг так мал, что в double становится нулём\n"},
        {{"5", "0", "-1e400"}, 1, "", step},
        {{"5", "0", "0.5 "}, 1, "", step},
        {{"5", "1e17", "1"}, 1, "",
         "Ошибка: шаг слишком мал: половина шага не сдвигает точку выборки\n"},
        // Usage errors: nothing on standard output, status 2.
        {{"--bogus"}, 2, "", "Ошибка: неизвестный параметр --bogus" + SEE_HELP},
        {{"5", "0", "0.5", "-x"}, 2, "", "Ошибка: неизвестный параметр -x" + SEE_HELP},
        {{"5", "0", "-infinit"}, 2, "", "Ошибка: неизвестный параметр -infinit" + SEE_HELP},
        {{"--plot", "-", "5", "0", "0.5"}, 2, "", PLOT_TO_STANDARD_OUTPUT},
        {{"--plot=-"}, 2, "", PLOT_TO_STANDARD_OUTPUT},
        {{"--version=2"}, 2, "", "Ошибка: не бывает значения у параметра --version=2" + SEE_HELP},
        // The depth of the order study: a whole number of rows from 2 to 16.
        {{"--orders=1", "5", "0", "0.5"}, 2, "", orders_rows + "1" + SEE_HELP},
        {{"--orders=17", "5", "0", "0.5"}, 2, "", orders_rows + "17" + SEE_HELP},
        {{"5", "0", "0.5", "--orders=4x"}, 2, "", orders_rows + "4x" + SEE_HELP},
        {{"--orders=2.0", "5", "0", "0.5"}, 2, "", orders_rows + "2.0" + SEE_HELP},
        {{"--orders= 4", "5", "0", "0.5"}, 2, "", orders_rows + " 4" + SEE_HELP},
        {{"--orders=", "5", "0", "0.5"}, 2, "", orders_rows + "\"\"" + SEE_HELP},
        {{"--bad\x1b[2J"}, 2, "", "Ошибка: неизвестный параметр --bad?[2J" + SEE_HELP},
        {{"5"}, 2, "",
         "Ошибка: сетку задают три числа N x0 h или ни одного, а дано чисел: 1" + SEE_HELP},
        {{"5", "0"}, 2, "",
         "Ошибка: сетку задают три числа N x0 h или ни одного, а дано чисел: 2" + SEE_HELP},
        {{"5", "0", "0.5", "1"}, 2, "",
         "Ошибка: сетку задают три числа N x0 h или ни одного, а дано чисел: 4" + SEE_HELP},
        {{"--", "--help"}, 2, "",
         "Ошибка: сетку задают три числа N x0 h или ни одного, а дано чисел: 1" + SEE_HELP},
        // --help and --version act where they stand.
        {{"--version"}, 0, "splines " SPLINES_VERSION "\n", ""},
        {{"--version", "--bogus"}, 0, "splines " SPLINES_VERSION "\n", ""},
        {{"--bogus", "--version"}, 2, "", "Ошибка: неизвестный параметр --bogus" + SEE_HELP},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(shown_arguments(k.arguments));
        const RunResult run = run_with_arguments(k.arguments);
        ASSERT_TRUE(run.ended);
        // Having ended is not enough: a program stopped by a signal has ended as well, but it has
        // no exit status of its own.
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(run.exit_status, k.status);
        EXPECT_EQ(run.err, k.err);
        if (k.out == "same") {
            EXPECT_EQ(run.out, same_run);
        } else if (k.out == "title") {
            // Searching backwards from position 0 can match only at position 0, so this asks
            // whether the output starts with the title. Rows marked "title" use a grid without a
            // recorded report, so only the start and the absence of prompts are checked.
            EXPECT_EQ(run.out.rfind("*** Сплайны ***\n", 0), 0u) << run.out;
            EXPECT_EQ(run.out.find("Введите"), std::string::npos) << "a prompt was written";
        } else {
            // Refused rows land here with an empty string, which requires that not even the title
            // was written before the error.
            EXPECT_EQ(run.out, k.out);
        }
    }
}

// The options of the points, the derivative, the integral and the splines:
// each refusal is a usage error before anything is written, and names the
// option and what of its value is wrong; what they accept runs.
TEST(CommandLine, points_derivative_integral_and_splines_are_refused_naming_the_option) {
    struct Case {
        std::vector<std::string> arguments;
        std::string option;  // named in the message
        // An empty piece is found in any text, so rows that leave it empty check only the option's
        // name.
        std::string piece;   // and this
        // Rows that name another source for the nodes, or that leave the grid to the prompts, set
        // this to false. Adding 5 0 0.5 to them would test a different mistake.
        bool grid = true;    // with the grid 5 0 0.5 as arguments
    };
    // In the row -1e308:1e308:3 both ends are finite doubles, but the distance between them,
    // 2e308, is not: the largest double is about 1.8e308. That message therefore has to show the
    // whole range, not one bad number.
    const Case cases[] = {
        {{"--at="}, "--at", ""},
        {{"--at=0.5,1;2"}, "--at", "1;2"},
        {{"--at=0.5,,1"}, "--at", "\"\""},
        {{"--at=1,inf"}, "--at", "inf"},
        {{"--at=1e999"}, "--at", "1e999"},
        {{"--at=0:1"}, "--at=A:B:COUNT", "0:1"},
        {{"--at=0:nan:3"}, "--at=A:B:COUNT", "0:nan:3"},
        {{"--at=0:1:0"}, "--at=A:B:COUNT", "0 was given"},
        {{"--at=0:1:100000001"}, "--at=A:B:COUNT", "100000001"},
        {{"--at=-1e308:1e308:3"}, "--at=-1e308:1e308:3", ""},
        {{"--at=@-", "--nodes", "-"}, "--nodes -", "", false},
        {{"--at=@-", "--data", "-"}, "--data -", "", false},
        {{"--at=@-", "-f", "x^2"}, "--at=@-", "prompts", false},
        {{"--derivative=4"}, "--derivative", "4"},
        {{"--derivative=1.0"}, "--derivative", "1.0"},
        {{"--integral=0"}, "--integral", "0"},
        {{"--integral=0:1,5"}, "--integral", "0:1,5"},
        {{"--extrapolate"}, "--extrapolate", ""},
        {{"--splines=S3,s2"}, "--splines", "s2"},
        {{"--splines=S3,S3s"}, "--splines", "S3s"},
        {{"--splines="}, "--splines", ""},
    };
    for (const Case& k : cases) {
        std::vector<std::string> arguments = k.arguments;
        // The language goes in front of the option under test, which moves that option to index 1,
        // where the trace below takes it from.
        arguments.insert(arguments.begin(), "--lang=en");
        if (k.grid) {
            arguments.insert(arguments.end(), {"5", "0", "0.5"});
        }
        SCOPED_TRACE(arguments[1]);
        const RunResult run = run_with_arguments(arguments);
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind("Error: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(k.option), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(k.piece), std::string::npos) << run.err;
        // The first line break must also be the last byte, so the message is exactly one line with
        // nothing after it.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
    // And in Russian, from its own row.
    const RunResult run = run_with_arguments({"--at=0.5,x", "5", "0", "0.5"});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err,
              "Ошибка: точка x в --at - не конечное число с точкой (точки списка разделяются "
              "запятыми: --at=0.5,1.25,2)" + SEE_HELP);

    // Accepted: points within the nodes [0, 2], or beyond them with --extrapolate.
    const TempFolder folder;
    const std::string points = folder.path() + "/points.txt";
    std::FILE* file = std::fopen(points.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // The file holds a plain number, a comment line and a number with a decimal comma. "1,5" has
    // to be read as 1.5: a separate point 5 would lie beyond the last node, 0 + 4 * 0.5 = 2, and
    // would need --extrapolate.
    std::fputs("0.5\n# a comment\n1,5\n", file);
    std::fclose(file);
    // On the command line the comma separates points, so "0,2" stands for both end nodes, which
    // count as inside. The integral may run backwards, as in 2:0, and --extrapolate may stand
    // before or after the option it permits.
    for (const std::vector<std::string>& accepted : std::vector<std::vector<std::string>>{
             {"--at=0,2"}, {"--at", "-1:3:9", "--extrapolate"}, {"--at=@" + points},
             {"--derivative=3"}, {"--integral=2:0"}, {"--integral=2:-1", "--extrapolate"},
             {"--extrapolate", "--at=9"}, {"--splines=S2,S3"}}) {
        std::vector<std::string> arguments = accepted;
        arguments.insert(arguments.end(), {"5", "0", "0.5"});
        SCOPED_TRACE(accepted.front());
        const RunResult accepted_run = run_with_arguments(arguments);
        EXPECT_EQ(accepted_run.exit_status, 0);
        EXPECT_EQ(accepted_run.err, "");
    }
}

TEST(CommandLine, a_long_argument_is_shortened_in_the_message) {
    // Two dashes and 100 letters make 102 bytes. The message keeps the first 60 of them, the
    // dashes and 58 letters, and then gives the full length.
    const std::string long_option = "--" + std::string(100, 'a');
    const RunResult run = run_with_arguments({long_option});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.err, "Ошибка: неизвестный параметр --" + std::string(58, 'a') + "... (всего байт: 102)" + SEE_HELP);
}

TEST(CommandLine, help_names_every_option_and_status) {
    for (const char* option : {"--help", "-h"}) {
        // The unknown option after the help option must not matter: help acts as soon as it is
        // met, so the status is 0 and standard error stays empty.
        const RunResult run = run_with_arguments({option, "--bogus"});
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind("Использование: splines [ПАРАМЕТРЫ] [N x0 h]\n", 0), 0u) << run.out;
        // The blanks around "--" and the status digits tie them to entries of their own in the
        // help text. Without them a digit inside some range, or the dashes of any long option,
        // would satisfy the search.
        for (const char* text : {"--plot ФАЙЛ", "--orders", "-h, --help", "--version", "  --  ", "от 2 до 50",
                                 "от 1e-102 до 1e102", "Коды завершения:", "  0  ", "  1  ",
                                 "  2  ", "  3  "}) {
            EXPECT_NE(run.out.find(text), std::string::npos) << text;
        }
    }
}

}  // namespace
