// The built program on a pseudo-terminal, as a user at a terminal has it:
// started directly, or as a job of a small shell so that Ctrl-Z can stop it.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

class Terminal : public ::testing::Test {
protected:
    // Starts the program on a new terminal as the session's only process.
    void launch(const std::string& program, const std::vector<std::string>& arguments = {}) {
        child = forkpty(&master, nullptr, nullptr, nullptr);
        ASSERT_GE(child, 0);
        if (child == 0) {
            exec(program, arguments);
        }
        program_pid = child;
        open_second_handle();
    }

    // Starts the program as the foreground job of a minimal shell, the
    // session leader, which reports on a pipe the program's pid, each stop
    // ("stopped") and its end ("exit N" or "signal N"). A job control stop
    // needs this: the kernel does not stop a process group without a parent
    // in the session.
    void launch_as_job(const std::string& program, const std::vector<std::string>& arguments = {}) {
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        child = forkpty(&master, nullptr, nullptr, nullptr);
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            run_shell(program, arguments, report[1]);
        }
        close(report[1]);
        reports = fdopen(report[0], "r");
        ASSERT_NE(reports, nullptr);
        ASSERT_EQ(std::fscanf(reports, "%d", &program_pid), 1);
        open_second_handle();
    }

    void TearDown() override {
        if (program_pid > 0 && program_pid != child) {
            kill(program_pid, SIGKILL);
        }
        if (child > 0 && !reaped) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        if (reports != nullptr) {
            std::fclose(reports);
        }
        close(slave);
        close(master);
    }

    // The shell's next report, e.g. "stopped" or "exit 0".
    std::string next_report() {
        char line[64] = "";
        if (reports == nullptr || std::fscanf(reports, " %63[^\n]", line) != 1) {
            return "";
        }
        return line;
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
    // Waits up to `timeout_ms` for the session leader to end; true if it did.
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
    // Waits up to `timeout_ms` for the terminal to be in the given mode.
    bool mode_within(bool canonical, int timeout_ms) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (std::chrono::steady_clock::now() < deadline) {
            if (canonical_with_echo() == canonical) {
                return true;
            }
            read_some(std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
        }
        return false;
    }
    // Types the grid 5 0 0.5, each value at its prompt.
    void type_grid_at_prompts() {
        ASSERT_TRUE(read_until("Введите кол-во узлов: ")) << screen;
        type("5\n");
        ASSERT_TRUE(read_until("Начальное значение  : ")) << screen;
        type("0\n");
        ASSERT_TRUE(read_until("Введите шаг         : ")) << screen;
        type("0.5\n");
    }
    // Types the grid at its prompts and reads up to the end of the mean block.
    void answer_prompts() {
        type_grid_at_prompts();
        ASSERT_TRUE(read_until("S2e=0.00155969\r\n")) << screen;
    }
    bool canonical_with_echo() const {
        termios now;
        return tcgetattr(slave, &now) == 0 && (now.c_lflag & ICANON) && (now.c_lflag & ECHO);
    }

    int master = -1;
    int slave = -1;
    pid_t child = -1;        // the session leader
    pid_t program_pid = -1;  // the program itself
    bool reaped = false;
    int status = 0;
    std::FILE* reports = nullptr;
    std::string screen;

private:
    [[noreturn]] static void exec(const std::string& program, const std::vector<std::string>& arguments) {
        setenv("LC_ALL", "C.UTF-8", 1);
        // A signal that dumps core (SIGQUIT) leaves no core file behind.
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }

    [[noreturn]] static void run_shell(const std::string& program,
                                       const std::vector<std::string>& arguments, int report) {
        const pid_t job = fork();
        if (job == 0) {
            // A process group of its own in the foreground, as a shell's job.
            setpgid(0, 0);
            signal(SIGTTOU, SIG_IGN);
            tcsetpgrp(STDIN_FILENO, getpid());
            signal(SIGTTOU, SIG_DFL);
            close(report);
            exec(program, arguments);
        }
        setpgid(job, job);
        dprintf(report, "%d\n", static_cast<int>(job));
        while (true) {
            int job_status = 0;
            if (waitpid(job, &job_status, WUNTRACED) != job) {
                _exit(1);
            }
            if (WIFSTOPPED(job_status)) {
                dprintf(report, "stopped\n");
            } else if (WIFEXITED(job_status)) {
                dprintf(report, "exit %d\n", WEXITSTATUS(job_status));
                _exit(0);
            } else if (WIFSIGNALED(job_status)) {
                dprintf(report, "signal %d\n", WTERMSIG(job_status));
                _exit(0);
            }
        }
    }

    // A second handle on the terminal, to read its settings after the
    // program has gone.
    void open_second_handle() {
        slave = open(ptsname(master), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave, 0);
    }
};
