// The command line: options from a small table, and the grid as three
// arguments N x0 h read by the same rules as the prompts.
#pragma once

#include "function.h"
#include "grid_check.h"
#include "spline.h"

// What a run is asked to do.
enum class Action {
    interactive,          // no grid arguments: prompts and the key wait
    grid_from_arguments,  // N x0 h given: no prompts, no key wait
    help,
    version,
    usage_error,
};

// Why the command line cannot be used.
enum class UsageError {
    none,
    unknown_option,
    missing_value,     // an option that takes a value ends the line
    unexpected_value,  // --name=value for an option that takes none
    grid_argument_count,
    bad_order_rows,  // --orders=ROWS with ROWS not a whole number in range
    bad_function,    // --function EXPR with EXPR not an expression
};

struct CommandLine {
    Action action;
    const char* grid_arguments[3];  // N, x0 and h as typed
    int grid_argument_count;        // grid arguments seen, also beyond three
    const char* plot_file;          // --plot FILE, or nullptr
    int order_rows;                 // rows of --orders[=ROWS]; 0 for no study
    Function function;              // --function EXPR, else the built-in sin x
    UsageError error;
    const char* offending;     // the option or value a usage error names
    ParseError parse_error;    // where --function's expression went wrong
};

// Reads argv[1..argc-1]. Options come before, between or after the grid
// arguments; "--" ends them. An argument is an option when it starts with '-'
// and the next character is neither a digit nor '.', so "-2.5" is a number.
// --help, -h and --version act at once; a later argument is not looked at.
// --function's expression is parsed here, so that a malformed one is a
// usage error found before anything is written.
CommandLine parse_command_line(int argc, const char* const* argv);

// Reads the three grid arguments into `grid` and checks it as typed input is
// checked. Each argument must be wholly a number: N a whole decimal, x0 and h
// in the classic locale's form, with nothing before or after. Returns the
// first fault (node_count, start or step for one that does not read).
GridFault read_grid_arguments(const char* const (&arguments)[3], Grid& grid);
