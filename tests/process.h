// Runs the built program as a user would: input through a pipe-like file,
// standard output and standard error kept apart, the locale variables set
// only as the test asks.
#pragma once

#include <string>
#include <utility>
#include <vector>

using Environment = std::vector<std::pair<std::string, std::string>>;

struct RunResult {
    bool ended = false;  // false: still running after the time limit, killed
    bool exited = false;
    int exit_status = -1;
    std::string out;
    std::string err;
};

// How long a run may take before it counts as a hang; generous for the
// sanitizer build.
constexpr int RUN_TIME_LIMIT_MS = 20000;

// Starts `program` with `input` on standard input. The locale variables
// (LANG, LC_ALL, LC_CTYPE, LC_NUMERIC) are cleared first, then `env` is set.
RunResult run_with_input(const std::string& program, const std::string& input,
                         const Environment& env = {});

// Reads a whole file into a string; empty if it cannot be read.
std::string read_file(const std::string& path);

// True when the C library can load `name` as a locale.
bool locale_available(const char* name);
