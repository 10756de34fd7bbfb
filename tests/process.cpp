/*
 * Runs a program in a child process and reports how it ended and what it wrote. The parent makes
 * temporary files for the three standard streams and forks; the child rewires its descriptors,
 * takes on the limits, rights and environment asked for, and calls execv, while the parent polls
 * until the child ends or the time limit passes. Because output goes to files, the parent can read
 * it after the end without a full pipe ever blocking the child. Exit status 126 marks a set-up
 * step that failed in the child, and 127 a failed execv. Two small helpers stand apart from this,
 * one for transcripts and one for locales.
 */
#include "process.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <thread>
#include <vector>

#include "temp_file.h"

namespace {

// An LC_ALL left over from the caller would outrank a LANG set by a test, so run_program clears
// these in the child before it applies setup.env.
const char* const LOCALE_VARIABLES[] = {"LANG", "LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_MESSAGES"};

}  // namespace

std::string without_prompts(std::string transcript) {
    // Each prompt is removed once, at its first place, and one that is absent is passed over.
    for (const std::string prompt :
         {"Введите кол-во узлов: ", "Начальное значение  : ", "Введите шаг         : "}) {
        const std::size_t at = transcript.find(prompt);
        if (at != std::string::npos) {
            transcript.erase(at, prompt.size());
        }
    }
    return transcript;
}

bool locale_available(const char* name) {
    // newlocale builds a separate locale object, so asking does not change the locale this process
    // runs in.
    locale_t loc = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) {
        return false;
    }
    freelocale(loc);
    return true;
}

RunResult run_program(const std::string& program, const RunSetup& setup) {
    std::string in_path, out_path, err_path;
    const int in_fd = temp_file(setup.input, in_path);
    const int out_fd = temp_file("", out_path);
    const int err_fd = temp_file("", err_path);
    // Closes and removes the three files, those of them that were made.
    const auto release = [&]() {
        for (const int fd : {in_fd, out_fd, err_fd}) {
            if (fd >= 0) {
                close(fd);
            }
        }
        for (const std::string* path : {&in_path, &out_path, &err_path}) {
            if (!path->empty()) {
                unlink(path->c_str());
            }
        }
    };
    if (in_fd < 0 || out_fd < 0 || err_fd < 0) {
        // No run without its three files: a result that no test takes for
        // a pass.
        std::perror("temporary file");
        release();
        RunResult failed;
        failed.err = "no temporary file could be made for the run\n";
        return failed;
    }

    int open_pipe[2] = {-1, -1};
    if (setup.input_kind == RunSetup::Input::open_pipe && pipe(open_pipe) != 0) {
        std::perror("pipe");
    }

    RunResult result;
    const pid_t child = fork();
    if (child == 0) {
        switch (setup.input_kind) {
        case RunSetup::Input::file:
            dup2(in_fd, STDIN_FILENO);
            break;
        case RunSetup::Input::open_pipe:
            // The parent keeps the write end open until the child has ended, so a read here waits
            // instead of meeting the end of input.
            dup2(open_pipe[0], STDIN_FILENO);
            close(open_pipe[0]);
            close(open_pipe[1]);
            break;
        case RunSetup::Input::closed:
            close(STDIN_FILENO);
            break;
        }
        dup2(err_fd, STDERR_FILENO);
        switch (setup.output) {
        case RunSetup::Output::captured:
            dup2(out_fd, STDOUT_FILENO);
            break;
        case RunSetup::Output::full_device:
            // Writes to /dev/full fail with ENOSPC, as on a disk with no room left.
            dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
            break;
        case RunSetup::Output::closed:
            close(STDOUT_FILENO);
            break;
        case RunSetup::Output::closed_pipe: {
            int gone[2];
            if (pipe(gone) != 0) {
                _exit(126);
            }
            // With the only read end closed, a write to standard output raises SIGPIPE. Its
            // default action is set back below because an ignored signal stays ignored across
            // execv.
            close(gone[0]);
            dup2(gone[1], STDOUT_FILENO);
            close(gone[1]);
            signal(SIGPIPE, SIG_DFL);
            break;
        }
        }
        for (const int fd : {in_fd, out_fd, err_fd}) {
            close(fd);
        }
        if (setup.file_size_limit > 0) {
            // A write beyond the limit fails with EFBIG instead of killing.
            signal(SIGXFSZ, SIG_IGN);
            // The captured output and error are regular files, so the limit holds for them as well
            // as for files the program opens itself.
            const rlimit limit{static_cast<rlim_t>(setup.file_size_limit),
                               static_cast<rlim_t>(setup.file_size_limit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (setup.new_session && setsid() < 0) {
            _exit(126);
        }
        // Done before the user changes, so the folder is entered with the caller's rights. A
        // relative program path is then looked up from this folder.
        if (!setup.working_folder.empty() && chdir(setup.working_folder.c_str()) != 0) {
            _exit(126);
        }
        if (setup.user >= 0) {
            const auto id = static_cast<uid_t>(setup.user);
            // The order matters: once setuid has given up root, the groups can no longer be
            // changed.
            if (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(id)) != 0 || setuid(id) != 0) {
                _exit(126);
            }
        }
        for (const char* name : LOCALE_VARIABLES) {
            unsetenv(name);
        }
        for (const auto& [name, value] : setup.env) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : setup.arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        // execv returns only when it fails. _exit then ends the child without running the exit
        // handlers or flushing the stdio buffers copied from the parent.
        execv(program.c_str(), argv.data());
        _exit(127);
    }

    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(RUN_TIME_LIMIT_MS);
    while (true) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            result.ended = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            // The second waitpid reaps the killed child. ended stays false, so the SIGKILL sent
            // here is not reported as the run's own signal.
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (result.ended && WIFEXITED(status)) {
        result.exited = true;
        result.exit_status = WEXITSTATUS(status);
    }
    if (result.ended && WIFSIGNALED(status)) {
        result.signal_number = WTERMSIG(status);
    }
    for (const int fd : open_pipe) {
        if (fd >= 0) {
            close(fd);
        }
    }
    // The child shared the input file's offset: where it stopped reading.
    result.input_offset = static_cast<long>(lseek(in_fd, 0, SEEK_CUR));
    // Read by path, so this has to come before release removes the files.
    result.out = read_file(out_path);
    result.err = read_file(err_path);
    release();
    return result;
}
