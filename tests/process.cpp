#include "process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <locale.h>
#include <sstream>
#include <thread>

namespace {

const char* const LOCALE_VARIABLES[] = {"LANG", "LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_MESSAGES"};

int temp_file(const std::string& contents, std::string& path) {
    char name[] = "/tmp/splines-test-XXXXXX";
    const int fd = mkstemp(name);
    path = name;
    if (fd >= 0 && !contents.empty()) {
        if (write(fd, contents.data(), contents.size()) < 0) {
            std::perror("write");
        }
        lseek(fd, 0, SEEK_SET);
    }
    return fd;
}

}  // namespace

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool locale_available(const char* name) {
    locale_t loc = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) {
        return false;
    }
    freelocale(loc);
    return true;
}

RunResult run_with_input(const std::string& program, const std::string& input,
                         const Environment& env) {
    std::string in_path, out_path, err_path;
    const int in_fd = temp_file(input, in_path);
    const int out_fd = temp_file("", out_path);
    const int err_fd = temp_file("", err_path);

    RunResult result;
    const pid_t child = fork();
    if (child == 0) {
        dup2(in_fd, STDIN_FILENO);
        dup2(out_fd, STDOUT_FILENO);
        dup2(err_fd, STDERR_FILENO);
        for (const char* name : LOCALE_VARIABLES) {
            unsetenv(name);
        }
        for (const auto& [name, value] : env) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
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
    result.out = read_file(out_path);
    result.err = read_file(err_path);
    for (const int fd : {in_fd, out_fd, err_fd}) {
        close(fd);
    }
    for (const std::string* path : {&in_path, &out_path, &err_path}) {
        unlink(path->c_str());
    }
    return result;
}
