// The built program end to end: the whole transcript, the locale, and the
// console as a terminal user has it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "process.h"

namespace {

const std::string PROGRAM = SPLINES_BINARY;
const std::string FIXTURES = FIXTURE_DIR;

// Locales that CI generates; on a machine without them the tests that need
// them are skipped, unless SPLINES_REQUIRE_LOCALES is set.
void require_locale(const char* name) {
    if (!locale_available(name)) {
        if (std::getenv("SPLINES_REQUIRE_LOCALES") != nullptr) {
            FAIL() << "locale " << name << " is not installed";
        }
        GTEST_SKIP() << "locale " << name << " is not installed";
    }
}

TEST(Program, whole_run_matches_transcript) {
    const RunResult run = run_with_input(PROGRAM, "5 0 0.5\n");
    ASSERT_TRUE(run.ended) << "the program did not end after end of input";
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.out, read_file(FIXTURES + "/run_5_0_0.5.txt"));
    EXPECT_EQ(run.err, "");
}

TEST(Program, numbers_may_come_one_per_line_or_one_line) {
    const RunResult one_line = run_with_input(PROGRAM, "5 0 0.5\n");
    const RunResult three_lines = run_with_input(PROGRAM, "  5\n0\n\n  +5e-1\n");
    EXPECT_EQ(three_lines.exit_status, 0);
    EXPECT_EQ(three_lines.out, one_line.out);
}

TEST(Program, russian_locale_keeps_the_full_stop) {
    require_locale("ru_RU.UTF-8");
    const RunResult run = run_with_input(PROGRAM, "5 0 0.5\n",
                                         {{"LANG", "ru_RU.UTF-8"}, {"LC_ALL", "ru_RU.UTF-8"}});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.out, read_file(FIXTURES + "/run_5_0_0.5.txt"));
}

// ---- Through a pseudo-terminal -----------------------------------------------

class Terminal : public ::testing::Test {
protected:
    void SetUp() override {
        child = forkpty(&master, nullptr, nullptr, nullptr);
        ASSERT_GE(child, 0);
        if (child == 0) {
            setenv("LC_ALL", "C.UTF-8", 1);
            execl(PROGRAM.c_str(), PROGRAM.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // A second handle on the terminal, to read its settings after the
        // program has gone.
        slave = open(ptsname(master), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave, 0);
    }
    void TearDown() override {
        if (child > 0 && !reaped) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        close(slave);
        close(master);
    }

    // Reads until `text` has appeared in the output; false on time-out.
    bool read_until(const std::string& text, int timeout_ms = 10000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (screen.find(text) == std::string::npos) {
            if (!read_some(deadline)) {
                return false;
            }
        }
        return true;
    }
    bool read_some(std::chrono::steady_clock::time_point deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) {
            return false;
        }
        screen.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
    void type(const std::string& keys) {
        ASSERT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    // Waits up to `timeout_ms` for the program to end; true if it did.
    bool ended_within(int timeout_ms) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitpid(child, &status, WNOHANG) == child) {
                reaped = true;
                return true;
            }
            // Keep the terminal drained so the program never blocks on output.
            read_some(std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
        }
        return false;
    }
    // Types the grid at its prompts and reads up to the end of the mean block.
    void answer_prompts() {
        ASSERT_TRUE(read_until("Введите кол-во узлов: ")) << screen;
        type("5\n");
        ASSERT_TRUE(read_until("Начальное значение  : ")) << screen;
        type("0\n");
        ASSERT_TRUE(read_until("Введите шаг         : ")) << screen;
        type("0.5\n");
        ASSERT_TRUE(read_until("S2e=0.00155969\r\n")) << screen;
    }
    bool canonical_with_echo() const {
        termios now;
        return tcgetattr(slave, &now) == 0 && (now.c_lflag & ICANON) && (now.c_lflag & ECHO);
    }

    int master = -1;
    int slave = -1;
    pid_t child = -1;
    bool reaped = false;
    int status = 0;
    std::string screen;
};

TEST_F(Terminal, one_key_without_enter_ends_the_wait) {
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

}  // namespace
