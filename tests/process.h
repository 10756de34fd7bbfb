// Runs the built program as a user would: input through a pipe-like file,
// standard output and standard error kept apart, the locale variables set
// only as the test asks.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "files.h"

using Environment = std::vector<std::pair<std::string, std::string>>;

struct RunResult {
    bool ended = false;  // false: still running after the time limit, killed
    bool exited = false;
    int exit_status = -1;
    int signal_number = 0;  // the signal that ended the run, if one did
    long input_offset = -1;  // how far standard input, read from a file, was read
    std::string out;
    std::string err;
};

// How long a run may take before it counts as a hang; generous for the
// sanitizer build.
constexpr int RUN_TIME_LIMIT_MS = 20000;

// How a run is started.
struct RunSetup {
    std::vector<std::string> arguments;  // after the program's name
    std::string input;                   // standard input, read from a file
    enum class Input { file, open_pipe, closed };
    Input input_kind = Input::file;  // open_pipe: a pipe the test never writes to or closes
    Environment env;
    enum class Output { captured, full_device, closed, closed_pipe };
    Output output = Output::captured;  // where standard output goes; closed_pipe: a pipe
                                       // whose reader has gone
    long file_size_limit = 0;          // RLIMIT_FSIZE in bytes, 0 for none
    long user = -1;  // run as this user and group id (the caller must be root); -1: as the caller
    bool new_session = false;    // in a session of its own: no controlling terminal
    std::string working_folder;  // the folder it runs in; empty: the caller's
};

// Starts `program` as `setup` says. The locale variables (LANG, LC_ALL,
// LC_CTYPE, LC_NUMERIC, LC_MESSAGES) are cleared first, then `env` is set.
RunResult run_program(const std::string& program, const RunSetup& setup);

// An interactive transcript without its three prompts: what a run with the
// grid as arguments writes for the same grid.
std::string without_prompts(std::string transcript);

// A user id with no rights of its own, for runs that must meet refused
// permissions though the tests run as root.
constexpr long UNPRIVILEGED_USER = 65534;

// True when the C library can load `name` as a locale.
bool locale_available(const char* name);
