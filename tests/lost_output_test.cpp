// Output that does not arrive: the run must say so and must not end as a
// success.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures.h"
#include "program_run.h"
#include "temp_folder.h"

namespace {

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
        setup.output = k.output;
        const RunResult result = run(k.arguments, k.input, setup);
        ASSERT_TRUE(result.ended);
        EXPECT_TRUE(result.exited) << "the program should end by itself, not by a signal";
        EXPECT_EQ(result.exit_status, k.status) << testing::PrintToString(k.arguments) << k.input;
        EXPECT_EQ(result.err, k.err) << testing::PrintToString(k.arguments) << k.input;
    }
}

// A pipe whose reader has gone ends the program by SIGPIPE, as it ends
// any Unix tool (status 141 in the shell), the grid typed or given.
TEST(LostOutput, a_pipe_closed_early_ends_the_run_by_sigpipe) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"5", "0", "0.5"}}) {
        RunSetup setup;
        setup.output = RunSetup::Output::closed_pipe;
        const RunResult result = run(arguments, "5 0 0.5\n", setup);
        ASSERT_TRUE(result.ended);
        EXPECT_FALSE(result.exited);
        EXPECT_EQ(result.signal_number, SIGPIPE) << testing::PrintToString(arguments);
        EXPECT_EQ(result.err, "");
    }
}

// ---- Limits of the process ---------------------------------------------------

// Runs the program under `limit` (ulimit options) set by a shell, as a user
// would: the shell leaves every signal at its default.
RunResult run_limited(const std::string& limit, const std::vector<std::string>& arguments,
                      const std::string& input = "") {
    RunSetup setup;
    setup.arguments = {"-c", "ulimit " + limit + " && exec \"$0\" \"$@\"", PROGRAM};
    setup.arguments.insert(setup.arguments.end(), arguments.begin(), arguments.end());
    setup.input = input;
    return run_program("/bin/sh", setup);
}

class ProcessLimits : public TempFolderTest {
protected:
    std::string listing() const { return folder_listing(folder); }
};

// A write past the file-size limit fails like any write: status 3, the
// usual message, nothing half-written left; never the limit's signal.
TEST_F(ProcessLimits, a_file_size_limit_ends_like_any_failed_write) {
    const std::string transcript = read_file(FIXTURES + "/run_5_0_0.5.txt");
    const std::string run_out = without_prompts(transcript);
    const std::string picture = folder + "/run.svg";
    const std::string too_large = "Ошибка: не удалось записать картинку в файл " + picture +
                                  ": превышен предел размера файла\n";
    struct Case {
        const char* limit;
        std::vector<std::string> arguments;
        std::string input;
        std::string out;  // what standard output (a file here) holds
        std::string err;
    };
    const Case cases[] = {
        // 50 KiB: the run's 2 KiB fit, the picture's 160 KiB do not.
        {"-f 100", {"--plot", picture, "5", "0", "0.5"}, "", run_out, too_large},
        {"-f 100", {"--plot", picture}, "5 0 0.5\n", transcript, too_large},
        // 512 bytes: standard output itself is cut.
        {"-f 1", {"5", "0", "0.5"}, "", run_out.substr(0, 512), LOST},
        {"-f 1", {}, "5 0 0.5\n", transcript.substr(0, 512), LOST},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string("ulimit ") + k.limit + " " + testing::PrintToString(k.arguments));
        std::FILE* old = std::fopen(picture.c_str(), "w");
        ASSERT_NE(old, nullptr);
        std::fputs("old picture\n", old);
        std::fclose(old);
        const RunResult run = run_limited(k.limit, k.arguments, k.input);
        ASSERT_TRUE(run.ended);
        EXPECT_TRUE(run.exited) << "ended by a signal";
        EXPECT_EQ(run.exit_status, 3);
        EXPECT_EQ(run.err, k.err);
        EXPECT_TRUE(run.out == k.out) << run.out.size() << " bytes written";
        EXPECT_EQ(read_file(picture), "old picture\n");
        EXPECT_EQ(listing(), "run.svg\n") << "a temporary file was left behind";
    }
}

// A typed number of any length is read in bounded memory: 16 MiB of digits
// are read under a limit that could not hold them.
TEST_F(ProcessLimits, a_long_typed_number_is_read_in_bounded_memory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
#endif
    const std::string digits(std::size_t{16} << 20, '0');
    const RunResult run = run_limited("-v 12000", {}, "5 0 0.5" + digits + "\n");
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_TRUE(run.out == read_file(FIXTURES + "/run_5_0_0.5.txt"));
}

// Memory that runs out ends with a message and status 3, and what was
// written before stays written. Where the limit falls differs between
// machines, so a range of limits is tried: each run must end whole or so.
// The long order study also shares its rows among threads, which a tight
// limit may not let start: the run must then still come out whole.
TEST_F(ProcessLimits, memory_that_runs_out_ends_with_a_message) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers need more address space than any limit here leaves";
#endif
    struct Sweep {
        std::vector<std::string> arguments;
        int least_kilobytes, most_kilobytes, step;
    };
    const Sweep sweeps[] = {
        {{"--plot", folder + "/run.svg", "--orders", "5", "0", "0.5"}, 3000, 20000, 200},
        {{"--orders=16", "5", "0", "0.5"}, 10000, 410000, 40000},
    };
    for (const Sweep& sweep : sweeps) {
        const RunResult whole = run(sweep.arguments);
        ASSERT_EQ(whole.exit_status, 0);
        const std::string picture = sweep.arguments[0] == "--plot" ? "run.svg\n" : "";
        int ran_out = 0;
        int completed = 0;
        for (int kilobytes = sweep.least_kilobytes; kilobytes <= sweep.most_kilobytes;
             kilobytes += sweep.step) {
            SCOPED_TRACE("ulimit -v " + std::to_string(kilobytes) + " " + sweep.arguments[0]);
            std::remove((folder + "/run.svg").c_str());
            const RunResult run = run_limited("-v " + std::to_string(kilobytes), sweep.arguments);
            ASSERT_TRUE(run.exited) << "ended by a signal";
            // Too little for the program to be loaded at all: the dynamic
            // loader gives up before the program's first instruction, at the
            // libraries or at the first thread's own storage.
            if (run.exit_status == 127 &&
                (run.err.find("error while loading shared libraries") != std::string::npos ||
                 run.err == "cannot allocate TLS data structures for initial thread\n")) {
                continue;
            }
            if (run.exit_status == 0) {
                ++completed;
                EXPECT_TRUE(run.out == whole.out);
                EXPECT_EQ(listing(), picture);
                continue;
            }
            ++ran_out;
            EXPECT_EQ(run.exit_status, 3);
            EXPECT_EQ(run.err, "Ошибка: не хватило памяти, работа прервана\n");
            EXPECT_TRUE(whole.out.compare(0, run.out.size(), run.out) == 0) << run.out;
            EXPECT_EQ(listing(), "") << "a temporary file was left behind";
        }
        EXPECT_GT(ran_out, 0) << "no limit made the memory run out";
        EXPECT_GT(completed, 0) << "no limit let the run complete";
    }
}

}  // namespace
