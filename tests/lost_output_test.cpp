// Output that does not arrive: the run must say so and must not end as a
// success.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "process.h"

namespace {

const std::string PROGRAM = SPLINES_BINARY;
const std::string LOST = "Ошибка: не удалось записать стандартный вывод\n";

TEST(LostOutput, a_full_or_closed_standard_output_is_reported) {
    using Output = RunSetup::Output;
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        Output output;
        int status;
        std::string err;
    };
    const std::string refusal = "Ошибка: кол-во узлов должно быть целым числом от 2 до 50\n";
    const Case cases[] = {
        {{}, "5 0 0.5\n", Output::full_device, 3, LOST},
        {{}, "5 0 0.5\n", Output::closed, 3, LOST},
        {{"50", "-3", "0.13"}, "", Output::full_device, 3, LOST},
        {{"5", "0", "0.5"}, "", Output::closed, 3, LOST},
        {{"--help"}, "", Output::full_device, 3, LOST},
        {{"--version"}, "", Output::closed, 3, LOST},
        // A run that fails already keeps its own status.
        {{}, "1 0 0.5\n", Output::full_device, 1, refusal + LOST},
        // Nothing written, nothing lost.
        {{"--bogus"}, "", Output::closed, 2,
         "Ошибка: неизвестный параметр --bogus; справка: splines --help\n"},
        {{"5", "0", "0.5"}, "", Output::captured, 0, ""},
    };
    for (const Case& k : cases) {
        RunSetup setup;
        setup.arguments = k.arguments;
        setup.input = k.input;
        setup.output = k.output;
        const RunResult run = run_program(PROGRAM, setup);
        ASSERT_TRUE(run.ended);
        EXPECT_TRUE(run.exited) << "the program should end by itself, not by a signal";
        EXPECT_EQ(run.exit_status, k.status) << testing::PrintToString(k.arguments) << k.input;
        EXPECT_EQ(run.err, k.err) << testing::PrintToString(k.arguments) << k.input;
    }
}

}  // namespace
