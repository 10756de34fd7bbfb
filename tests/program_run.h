// The built program, run as a user runs it with a test's arguments and
// input (process.h says how).
#pragma once

#include <string>
#include <vector>

#include "process.h"

// The program under test, as the build made it.
inline const std::string PROGRAM = SPLINES_BINARY;

// Runs the program with `arguments` and with `input` on its standard input,
// read from a file; the rest of `setup` (the environment, where standard
// output goes, the user, a file size limit) as given.
inline RunResult run(const std::vector<std::string>& arguments, const std::string& input = "",
                     RunSetup setup = {}) {
    setup.arguments = arguments;
    setup.input = input;
    return run_program(PROGRAM, setup);
}

// The arguments as a failing case's trace shows them: each in brackets, so
// that an empty or blank one can be seen.
inline std::string shown_arguments(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) {
        text += (text.empty() ? "[" : " [") + argument + "]";
    }
    return text;
}
