// The built program end to end: the whole transcript, the locale, and the
// console as a terminal user has it.
#include <gtest/gtest.h>

#include <iconv.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "fixtures.h"
#include "program_run.h"
#include "reference_run.h"
#include "terminal.h"

namespace {

// Locales that CI generates; on a machine without them the tests that need
// them are skipped, unless SPLINES_REQUIRE_LOCALES is set.
void report_missing_locales(const std::string& names) {
    if (std::getenv("SPLINES_REQUIRE_LOCALES") != nullptr) {
        FAIL() << "not installed: " << names;
    }
    GTEST_SKIP() << "not installed: " << names;
}

void require_locale(const char* name) {
    if (!locale_available(name)) {
        report_missing_locales(name);
    }
}

TEST(TypedRun, whole_run_matches_the_transcript) {
    const RunResult result = run({}, "5 0 0.5\n");
    ASSERT_TRUE(result.ended) << "the program did not end after end of input";
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, read_file(FIXTURES + "/run_5_0_0.5.txt"));
    EXPECT_EQ(result.err, "");
}

// Typed grids against the run written out apart from the program, whole
// output byte for byte: ordinary grids, grids whose formed right ends miss
// the next node, and starts typed as -0, where the cubic's start end
// -sin(x0)/2 is +0 while node 0, formed as 0*h + x0, is +0 as well.
TEST(TypedRun, typed_grids_print_the_reference_run) {
    struct Case {
        const char* typed;
        int N;
        double x0, h;
    };
    const Case cases[] = {
        {"5 0 0.5\n", 5, 0.0, 0.5},        {"50 0 0.1\n", 50, 0.0, 0.1},
        {"11 -1 0.2\n", 11, -1.0, 0.2},    {"9 -2.3 0.4\n", 9, -2.3, 0.4},
        {"50 -3 0.13\n", 50, -3.0, 0.13},  {"20 1000 0.001\n", 20, 1000.0, 0.001},
        {"3 1 1\n", 3, 1.0, 1.0},          {"7 -0 0.3\n", 7, -0.0, 0.3},
        {"4 -0 0.75\n", 4, -0.0, 0.75},    {"5 -0 0.5\n", 5, -0.0, 0.5},
        {"2 -0 1\n", 2, -0.0, 1.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        const RunResult result = run({}, k.typed);
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, reference_run(k.N, k.x0, k.h));
    }
    // The first row of the cubic of a start typed as -0, as the original
    // program printed it.
    EXPECT_NE(run({}, "7 -0 0.3\n").out.find("\n(  0.00   1.00   0.00  -0.17 )\n"),
              std::string::npos);
}

TEST(TypedInput, numbers_may_come_one_per_line_or_on_one_line) {
    const RunResult one_line = run({}, "5 0 0.5\n");
    for (const std::string& input :
         {std::string("  5\n0\n\n  +5e-1\n"), std::string("+5\t0.0\r\n0.5"),
          std::string(999, '0') + "5 0 5e-1\n",
          // A decimal comma reads as the full stop.
          std::string("5 0 0,5\n"), std::string("5 0,0 ,5\n"), std::string("5 +0,000 5,0e-1\n")}) {
        SCOPED_TRACE(input.substr(0, 40));
        const RunResult result = run({}, input);
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(result.out == one_line.out) << result.out;
    }
}

TEST(UsersLocale, russian_locale_keeps_the_full_stop) {
    require_locale("ru_RU.UTF-8");
    RunSetup setup;
    setup.env = {{"LANG", "ru_RU.UTF-8"}, {"LC_ALL", "ru_RU.UTF-8"}};
    const RunResult result = run({}, "5 0 0.5\n", setup);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, read_file(FIXTURES + "/run_5_0_0.5.txt"));
}

// Recodes UTF-8 text into `charset` with the C library's converter.
std::string recode(const std::string& text, const char* charset) {
    const iconv_t cd = iconv_open(charset, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "no converter to " << charset;
        return "";
    }
    std::string out(text.size() * 4, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    char* next = &out[0];
    std::size_t out_left = out.size();
    if (iconv(cd, &in, &in_left, &next, &out_left) == static_cast<std::size_t>(-1)) {
        ADD_FAILURE() << "cannot recode into " << charset;
    }
    iconv_close(cd);
    out.resize(out.size() - out_left);
    return out;
}

TEST(UsersLocale, output_is_in_the_users_character_set) {
    struct Case {
        Environment env;
        const char* charset;  // what the program must write
        const char* needs;    // the locale that must be installed, if any
    };
    const Case cases[] = {
        {{{"LANG", "ru_RU.UTF-8"}}, "UTF-8", "ru_RU.UTF-8"},
        {{{"LANG", "ru_RU.KOI8-R"}}, "KOI8-R", "ru_RU.KOI8-R"},
        {{{"LC_ALL", "ru_RU.CP1251"}}, "CP1251", "ru_RU.CP1251"},
        // LC_ALL over LC_CTYPE over LANG, as the C library resolves them.
        {{{"LANG", "ru_RU.KOI8-R"}, {"LC_CTYPE", "ru_RU.UTF-8"}}, "UTF-8", "ru_RU.KOI8-R"},
        {{{"LC_CTYPE", "ru_RU.UTF-8"}, {"LC_ALL", "ru_RU.CP1251"}}, "CP1251", "ru_RU.CP1251"},
        // Plain ASCII cannot hold the texts: UTF-8 then.
        {{{"LC_ALL", "C"}}, "UTF-8", nullptr},
        {{{"LC_ALL", "POSIX"}}, "UTF-8", nullptr},
        {{}, "UTF-8", nullptr},
    };
    const std::string transcript = read_file(FIXTURES + "/run_5_0_0.5.txt");
    // A row whose locale is missing is passed over; the others still run.
    std::set<std::string> missing;
    for (const Case& k : cases) {
        std::string where;
        for (const auto& [name, value] : k.env) {
            where += name + "=" + value + " ";
        }
        if (k.needs != nullptr && !locale_available(k.needs)) {
            missing.insert(k.needs);
            continue;
        }
        RunSetup setup;
        setup.env = k.env;
        const RunResult result = run({}, "5 0 0.5\n", setup);
        EXPECT_EQ(result.exit_status, 0) << where;
        EXPECT_EQ(result.out, recode(transcript, k.charset)) << where;
    }
    if (!missing.empty()) {
        std::string names;
        for (const std::string& name : missing) {
            names += (names.empty() ? "" : ", ") + name;
        }
        report_missing_locales(names);
    }
}

// The user's own text in a message (here a value of --ends) is shown as the
// caller's character set reads it. Under UTF-8 (and C, whose texts go out
// in UTF-8) a C1 control character (U+009B acts as ESC [ on a terminal) or
// a byte that begins no character becomes '?'; in KOI8-R and Windows-1251
// the bytes 0x80..0x9F are letters and signs and stay, but for 0x98, which
// Windows-1251 leaves unused. C0 controls are '?' in every set.
TEST(UsersLocale, the_users_text_is_shown_without_control_characters) {
    const std::string typed = "a\xC2\x9B" "31m\x9B" "b\xE2\x80\x94\xD0\x96\xC2\x85\xC2\xA0\xFF"
                              "\xE2\x9Bx\x97\x98\x1B";
    struct Case {
        Environment env;
        const char* needs;  // the locale that must be installed, if any
        std::string shown;
    };
    const std::string utf8_shown = "a?31m?b\xE2\x80\x94\xD0\x96?\xC2\xA0???x???";
    const Case cases[] = {
        {{{"LC_ALL", "C"}}, nullptr, utf8_shown},
        {{{"LC_ALL", "ru_RU.UTF-8"}}, "ru_RU.UTF-8", utf8_shown},
        {{{"LANG", "ru_RU.KOI8-R"}}, "ru_RU.KOI8-R", typed.substr(0, typed.size() - 1) + "?"},
        {{{"LC_ALL", "ru_RU.CP1251"}}, "ru_RU.CP1251", typed.substr(0, typed.size() - 2) + "??"},
    };
    std::set<std::string> missing;
    for (const Case& k : cases) {
        if (k.needs != nullptr && !locale_available(k.needs)) {
            missing.insert(k.needs);
            continue;
        }
        SCOPED_TRACE(k.env.front().first + "=" + k.env.front().second);
        RunSetup setup;
        setup.env = k.env;
        const RunResult result = run({"--lang=en", "--ends=" + typed}, "", setup);
        EXPECT_EQ(result.exit_status, 2);
        EXPECT_EQ(result.err, "Error: --ends takes second, natural, clamped, not-a-knot or periodic, "
                              "but " + k.shown + " was given; see splines --help\n");
    }
    if (!missing.empty()) {
        std::string names;
        for (const std::string& name : missing) {
            names += (names.empty() ? "" : ", ") + name;
        }
        report_missing_locales(names);
    }
}

// ---- Through a pseudo-terminal -----------------------------------------------

TEST_F(Terminal, one_key_without_enter_ends_the_wait) {
    launch(PROGRAM);
    answer_prompts();
    // The line feed that ended the step is not the key press.
    EXPECT_FALSE(ended_within(300)) << "the program ended without a key press";
    EXPECT_FALSE(canonical_with_echo()) << "the wait should read one key, unechoed";
    const std::size_t before_key = screen.size();
    type("q");
    ASSERT_TRUE(ended_within(5000)) << "a single key did not end the wait";
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(screen.find('q', before_key), std::string::npos) << "the key was echoed";
    EXPECT_TRUE(canonical_with_echo()) << "terminal settings not restored";
}

TEST_F(Terminal, ctrl_c_during_the_wait_restores_the_terminal) {
    launch(PROGRAM);
    answer_prompts();
    EXPECT_FALSE(ended_within(200));
    type("\x03");
    ASSERT_TRUE(ended_within(5000)) << "Ctrl-C did not end the wait";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT)
        << "the program should end as interrupted";
    EXPECT_TRUE(canonical_with_echo()) << "terminal settings not restored";
}

TEST_F(Terminal, ctrl_z_during_the_wait_stops_with_the_terminal_restored) {
    launch_as_job(PROGRAM);
    answer_prompts();
    ASSERT_TRUE(mode_within(false, 5000)) << "the wait should read one key, unechoed";
    type("\x1a");
    ASSERT_EQ(next_report(), "stopped");
    EXPECT_TRUE(canonical_with_echo()) << "stopped with the terminal still in the wait's mode";

    // fg: the job is still in the foreground; continue it.
    ASSERT_EQ(kill(program_pid, SIGCONT), 0);
    EXPECT_TRUE(mode_within(false, 5000)) << "continued without taking the wait's mode again";
    const std::size_t before_key = screen.size();
    type("q");
    EXPECT_EQ(next_report(), "exit 0") << "a single key did not end the wait";
    EXPECT_EQ(screen.find('q', before_key), std::string::npos) << "the key was echoed";
    EXPECT_TRUE(canonical_with_echo()) << "terminal settings not restored";
}

// Every signal whose default action ends the program, sent at the wait
// (a hang-up, kill, a timer, a user's signal): the terminal is put back,
// and the program still ends by that signal.
struct Signal {
    int number;
    const char* name;
};

// The test's name in listings, not the structure's bytes.
void PrintTo(const Signal& signal, std::ostream* out) { *out << "SIG" << signal.name; }

class EndingSignal : public Terminal, public ::testing::WithParamInterface<Signal> {};

TEST_P(EndingSignal, at_the_wait_restores_the_terminal_and_ends_by_it) {
    const int signal_number = GetParam().number;
    launch(PROGRAM);
    answer_prompts();
    ASSERT_TRUE(mode_within(false, 5000)) << "the wait should read one key, unechoed";
    ASSERT_EQ(kill(program_pid, signal_number), 0);
    ASSERT_TRUE(ended_within(5000)) << "the signal did not end the wait";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number)
        << "ended otherwise than by the signal sent";
    EXPECT_TRUE(canonical_with_echo()) << "terminal settings not restored";
}

INSTANTIATE_TEST_SUITE_P(
    Terminal, EndingSignal,
    ::testing::Values(Signal{SIGHUP, "HUP"}, Signal{SIGINT, "INT"}, Signal{SIGQUIT, "QUIT"},
                      Signal{SIGTERM, "TERM"}, Signal{SIGALRM, "ALRM"}, Signal{SIGUSR1, "USR1"},
                      Signal{SIGUSR2, "USR2"}, Signal{SIGPIPE, "PIPE"}, Signal{SIGXCPU, "XCPU"},
                      Signal{SIGVTALRM, "VTALRM"}, Signal{SIGRTMIN + 1, "RTMIN_1"}),
    [](const ::testing::TestParamInfo<Signal>& param) { return std::string(param.param.name); });

// A progress line on the terminal, ended by Ctrl-C, Ctrl-\, a hang-up or a
// kill: the line is cleared, and the signal ends the program.
class ProgressSignal : public Terminal, public ::testing::WithParamInterface<Signal> {};

TEST_P(ProgressSignal, clears_the_line_and_ends_by_it) {
    const int signal_number = GetParam().number;
    std::string expression = "sin(x)";
    for (int k = 1; k < 30; ++k) {
        expression += "+sin(x)";
    }
    launch(PROGRAM, {"--orders=16", "-f", expression, "5", "0", "0.5"});
    const std::string label = "\rПорядок точности: ";
    ASSERT_TRUE(read_until(label + "1")) << screen.substr(0, 200);
    if (signal_number == SIGINT) {
        type("\x03");  // as the user types them
    } else if (signal_number == SIGQUIT) {
        type("\x1c");
    } else {
        ASSERT_EQ(kill(program_pid, signal_number), 0);
    }
    ASSERT_TRUE(ended_within(10000)) << "the signal did not end the study";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number)
        << "ended otherwise than by the signal sent";
    while (read_some(std::chrono::steady_clock::now() + std::chrono::milliseconds(50))) {
    }
    // Blanks over the label's 17 characters and " 100%", after the last
    // percentage shown.
    const std::string cleared = "\r" + std::string(17 + 5, ' ') + "\r";
    const std::size_t last_shown = screen.rfind(label);
    ASSERT_NE(last_shown, std::string::npos);
    const std::size_t erased = screen.rfind(cleared);
    ASSERT_NE(erased, std::string::npos) << "the line was left";
    EXPECT_GT(erased, last_shown);
    const std::string after = screen.substr(erased + cleared.size());
    EXPECT_EQ(after.find_first_not_of("^C\\\r\n"), std::string::npos) << "more came after the line was cleared";
}

INSTANTIATE_TEST_SUITE_P(Terminal, ProgressSignal,
                         ::testing::Values(Signal{SIGINT, "INT"}, Signal{SIGQUIT, "QUIT"},
                                           Signal{SIGHUP, "HUP"}, Signal{SIGTERM, "TERM"}),
                         [](const ::testing::TestParamInfo<Signal>& param) { return std::string(param.param.name); });

TEST_F(Terminal, grid_as_arguments_waits_for_nothing) {
    launch(PROGRAM, {"5", "0", "0.5"});
    ASSERT_TRUE(read_until("S2e=0.00155969\r\n")) << screen;
    ASSERT_TRUE(ended_within(5000)) << "the program waits though the grid was given";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(screen.find("Введите"), std::string::npos) << "a prompt was written";
    EXPECT_TRUE(canonical_with_echo());
}

}  // namespace

// ---- Input the program refuses -----------------------------------------------

namespace {

// What stands on standard output before the refusal: the title and the
// prompts answered so far, and nothing else.
const std::string TITLE_AND_SUBTITLE = "*** Сплайны ***\nПараболический, Кубический, Эрмитов\n\n";
const std::string PROMPTS[] = {"Введите кол-во узлов: ", "Начальное значение  : ",
                               "Введите шаг         : "};

std::string exact(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

TEST(TypedInput, bad_input_ends_at_once_with_its_message) {
    const std::string node_count = "Ошибка: кол-во узлов должно быть целым числом от 2 до 50\n";
    const std::string start = "Ошибка: начальное значение должно быть числом в пределах double\n";
    const std::string step = "Ошибка: шаг должен быть числом больше 0\n";
    const std::string end = "Ошибка: конец сетки x0 + N*h выходит за пределы double\n";
    const std::string too_small = "Ошибка: шаг слишком мал: половина шага не сдвигает точку выборки\n";
    // Values of sin x and a step that together make coefficients beyond the doubles.
    const std::string out_of_scale =
        "Ошибка: значения и ширины интервалов вместе выходят за пределы double: коэффициенты "
        "сплайнов при степенях x - x_i не умещаются в double (при значениях порядка 1 ширины "
        "интервалов должны лежать примерно от 1e-102 до 1e102)\n";
    const double spacing_at_2_20 = std::ldexp(1.0, -32);
    struct Case {
        std::string input;
        int prompts_shown;
        const std::string& message;
    };
    const std::string ended = "Ошибка: ввод закончился раньше, чем были введены все три числа сетки\n";
    const std::string outside = "Ошибка: шаг выходит за пределы double\n";
    const std::string becomes_zero = "Ошибка: шаг так мал, что в double становится нулём\n";
    const Case cases[] = {
        {"1 0 0.5\n", 1, node_count},
        {"51 0 0.5\n", 1, node_count},
        {"0\n", 1, node_count},
        {"-5 0 0.5\n", 1, node_count},
        {"99999999999 0 0.5\n", 1, node_count},
        {"five\n", 1, node_count},
        // Each piece, up to a blank or a line end, must be wholly its value.
        {"5.5\n0.5\n", 1, node_count},
        {"5abc\n", 1, node_count},
        {"+5x 0 0.5\n", 1, node_count},
        {std::string("5\0 0 0.5\n", 9), 1, node_count},
        {"5 1.5.5\n", 2, start},
        // One decimal comma, standing for the full stop, and only in x0 and h.
        {"5,0 0 0.5\n", 1, node_count},
        {"5 0,5.5 0.5\n", 2, start},
        {"5 0,5,5 0.5\n", 2, start},
        {"5 0 0,,5\n", 3, step},
        {"5 0 -0,5\n", 3, step},
        {"5 -inf 0.5\n", 2, start},
        {"5 0 0.5x\n", 3, step},
        {"5 0 0.5.5\n", 3, step},
        // The input ends before a value.
        {"", 1, ended},
        {" \n\t\n", 1, ended},
        {"5", 2, ended},
        {"5\n", 2, ended},
        {"5 0\n", 3, ended},
        {"5 zero 0.5\n", 2, start},
        {"5 1e400 0.5\n", 2, start},
        {"5 0 0\n", 3, step},
        {"5 0 -0.5\n", 3, step},
        {"5 0 -1e400\n", 3, step},
        {"5 0 -1e-400\n", 3, step},
        {"5 0 half\n", 3, step},
        {"5 0 1e-400\n", 3, becomes_zero},
        {"5 0 1e309\n", 3, outside},
        {"5 0 1e400\n", 3, outside},
        {"2 0 9e307\n", 3, end},
        {"2 -1e308 1e308\n", 3, end},
        {"5 1e17 1\n", 3, too_small},
        {"2 0 8.9e307\n", 3, out_of_scale},
        {"3 0 5e307\n", 3, out_of_scale},
        {"2 0 1e150\n", 3, out_of_scale},
        {"2 0 1e-160\n", 3, out_of_scale},
        {"50 0 1e-154\n", 3, out_of_scale},
        {"2 1048576 " + exact(spacing_at_2_20) + "\n", 3, too_small},
        {"50 " + exact(1 - std::ldexp(1.0, -50)) + " " + exact(std::ldexp(1.0, -52)) + "\n", 3,
         too_small},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("input: " + k.input);
        const RunResult result = run({}, k.input);
        ASSERT_TRUE(result.ended) << "the program hangs";
        EXPECT_TRUE(result.exited);
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.err, k.message);
        std::string shown = TITLE_AND_SUBTITLE;
        for (int p = 0; p < k.prompts_shown; ++p) {
            shown += PROMPTS[p];
        }
        EXPECT_EQ(result.out, shown) << "nothing but the prompts before a refusal";
    }
}

// A typed piece past a mebibyte is not kept whole but read on as it comes,
// and gets the answer of the same number written short: the same run, or
// the same refusal.
TEST(TypedInput, a_typed_number_past_a_mebibyte_reads_as_written_short) {
    const std::string zeros(std::size_t{1} << 21, '0');
    const std::string nines(std::size_t{1} << 21, '9');
    // (2^53 + 1)·2^-105 exactly: halfway between h = 2^-52, which a grid of
    // 50 nodes from 1 - 2^-50 refuses, and the next double, which it takes.
    // A tie goes to 2^-52; any digit past it that is not 0, to the other.
    const std::string halfway =
        "2.22044604925031332736629621774782981616517665087069677287701097156968899071216583251953125e-16";
    const std::string grid_50 = "50 " + exact(1 - std::ldexp(1.0, -50)) + " ";
    struct Case {
        std::string typed;
        std::string short_form;
        int status;
    };
    const Case cases[] = {
        {zeros + "5 0 0.5\n", "5 0 0.5\n", 0},
        {"5 -" + zeros + " 0.5\n", "5 -0 0.5\n", 0},
        {"5 0." + zeros + "1 0.5\n", "5 1e-2097153 0.5\n", 0},
        {"5 0 0.4" + nines + "\n", "5 0 0.5\n", 0},
        {"5 0 0,4" + nines + "\n", "5 0 0,5\n", 0},
        {"5 -0,4" + nines + " 0.5\n", "5 -0,5 0.5\n", 0},
        {"5 0 5e-" + zeros + "1\n", "5 0 0.5\n", 0},
        {"5 0 5" + zeros + "e-2097152\n", "5 0 5\n", 0},
        {"5 0 0." + zeros + "5\n", "5 0 0.5e-2097152\n", 1},
        {"5 0 5" + zeros + "\n", "5 0 5e2097152\n", 1},
        {grid_50 + halfway.substr(0, halfway.size() - 4) + zeros + "1e-16\n",
         grid_50 + exact(std::nextafter(std::ldexp(1.0, -52), 1.0)) + "\n", 0},
        {grid_50 + halfway.substr(0, halfway.size() - 4) + zeros + "e-16\n", grid_50 + halfway + "\n",
         1},
        // Pieces that are no number, however long.
        {"1" + zeros + "\n", "11111111111\n", 1},
        {zeros + "5x 0 0.5\n", "5x 0 0.5\n", 1},
        {"5 1" + zeros + "e\n", "5 1e\n", 1},
        {"5 0 0,4" + nines + ",\n", "5 0 0,4,\n", 1},
        {"5 0 0,4" + nines + ".\n", "5 0 0,4.\n", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("short form: " + k.short_form);
        const RunResult typed = run({}, k.typed);
        const RunResult written_short = run({}, k.short_form);
        ASSERT_TRUE(typed.ended) << "the program hangs";
        EXPECT_EQ(written_short.exit_status, k.status);
        EXPECT_EQ(typed.exit_status, written_short.exit_status);
        EXPECT_EQ(typed.err, written_short.err);
        EXPECT_TRUE(typed.out == written_short.out) << typed.out.substr(0, 400);
    }
}

TEST(TypedInput, grids_just_inside_the_limits_run_to_the_end) {
    struct Case {
        std::string input;
        const char* last_line;
    };
    const Case cases[] = {
        {"50 0 0.01\n", nullptr},
        {"5 0 1e-1\n", nullptr},
        {"5 -0 0.5\n", nullptr},
        // sin x of order 1 at the coarsest step the scale rule takes, and of
        // the size of the grid near 0, where 1/h^2 is the finest's bound.
        {"5 0 1e102\n", nullptr},
        {"2 0 1e-150\n", nullptr},
        {"50 0 1e-153\n", nullptr},
        {"50 " + exact(1 - std::ldexp(1.0, -50)) + " " +
             exact(std::nextafter(std::ldexp(1.0, -52), 1.0)) + "\n",
         nullptr},
        // Every sample point rounds onto the last node or beyond it.
        {"2 1048576 " + exact(std::nextafter(std::ldexp(1.0, -32), 1.0)) + "\n",
         "Ни одна точка выборки не попала внутрь сетки\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("input: " + k.input);
        const RunResult result = run({}, k.input);
        ASSERT_TRUE(result.ended) << "the program hangs";
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(result.err, "");
        const std::string last = k.last_line != nullptr ? k.last_line : "S2e=";
        const std::size_t at = result.out.rfind('\n', result.out.size() - 2) + 1;
        EXPECT_EQ(result.out.compare(at, last.size(), last), 0) << result.out.substr(at);
    }
}

}  // namespace
