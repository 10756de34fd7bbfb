// The driver: takes the grid from the prompts or from the command line, runs
// the three spline stages and the accuracy sweep in their fixed order, and
// waits for a key when the grid was typed in.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <locale>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "accuracy.h"
#include "command_line.h"
#include "console.h"
#include "grid_check.h"
#include "memory_guard.h"
#include "messages.h"
#include "orders.h"
#include "picture_file.h"
#include "platform.h"
#include "report.h"
#include "spline.h"
#include "svg_plot.h"

namespace {

// Exit statuses; --help lists the same.
constexpr int EXIT_REFUSED = 1;        // the grid cannot be sampled
constexpr int EXIT_USAGE = 2;          // the command line cannot be used
constexpr int EXIT_OUTPUT_FAILED = 3;  // standard output or the picture was lost

// Ends every run: whatever standard output lost is reported, once, with
// its own status unless the run has already failed.
int finish(int status) {
    if (!standard_output_complete()) {
        print_error_text(OUTPUT_LOST);
        return status == 0 ? EXIT_OUTPUT_FAILED : status;
    }
    return status;
}

int refuse(const char* refusal) {
    print_error_text(refusal);
    return finish(EXIT_REFUSED);
}

// Reads the grid at the three prompts. std::cin is tied to std::cout, so
// each prompt is flushed before its read. Each value is checked as soon as
// it is read, the grid as a whole after the step. Returns nullptr, or the
// refusal to write.
const char* read_grid_at_prompts(Grid& grid) {
    print_text(NODE_COUNT_PROMPT);
    const char* refusal = read_typed_grid_value(std::cin, GridValue::node_count, grid);
    if (refusal != nullptr || !node_count_fits(grid.N)) {
        return refusal != nullptr ? refusal : BAD_NODE_COUNT;
    }
    print_text(START_PROMPT);
    refusal = read_typed_grid_value(std::cin, GridValue::start, grid);
    if (refusal != nullptr) {
        return refusal;
    }
    print_text(STEP_PROMPT);
    refusal = read_typed_grid_value(std::cin, GridValue::step, grid);
    if (refusal != nullptr || !step_is_positive(grid.h)) {
        return refusal != nullptr ? refusal : BAD_STEP;
    }
    return grid_refusal_text(check_grid(grid));
}

// Everything a run prints or draws, computed before its first line.
struct RunResults {
    FixedSplines splines;
    SweepResult sweep;
    std::vector<OrderRow> order_rows;
    std::string picture;  // the SVG, when --plot asked for one
};

// Computes the whole run of `grid`: the splines, the sweep, the order study
// and the picture, as the command line asks. False when something the run
// would print or draw is not finite; the function then tells where it was
// undefined, if it was.
bool compute_run(const CommandLine& line, const Grid& grid, RunResults& results) {
    const Function& fn = line.function;
    SplineSet set = results.splines.view();
    build_all_splines(fn, grid, set);
    run_accuracy_sweep(fn, grid, set, results.sweep);
    bool finite = tables_finite(grid, set) && sweep_finite(results.sweep);

    if (line.order_rows > 0) {
        results.order_rows.resize(static_cast<std::size_t>(line.order_rows));
        study_orders(fn, grid, line.order_rows, results.order_rows.data());
        for (const OrderRow& row : results.order_rows) {
            finite = finite && row.finite;
        }
    }

    if (line.plot_file != nullptr) {
        const PlotData data{&fn,
                            grid,
                            &set,
                            &results.sweep,
                            results.order_rows.data(),
                            static_cast<int>(results.order_rows.size())};
        std::ostringstream svg;
        svg.imbue(std::locale::classic());
        finite = write_svg_plot(svg, data) && finite;
        results.picture = svg.str();
    }
    return finite && !fn.undefined.seen;
}

// x with six significant digits, as the run prints numbers, or with as
// many more as it takes to read back as x itself: the point named must be
// the one where the function is undefined, not a neighbour where it is not.
// A zero keeps its sign (-0), whatever the C library makes of it.
std::string exact_text(double x) {
    if (x == 0) {
        return std::signbit(x) ? "-0" : "0";
    }
    char text[32];
    for (int digits = 6; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, x);
        if (std::strtod(text, nullptr) == x) {
            break;
        }
    }
    return text;
}

// The reason a computed run cannot be shown: the first point where the
// function or a derivative is undefined, or values beyond the doubles.
int refuse_values(const Function& fn) {
    static const char* const ORDER_NAMES[] = {"f(x)", "f'(x)", "f''(x)"};
    if (fn.undefined.seen && !overflows_at(fn, fn.undefined.x, fn.undefined.order)) {
        print_error_text(ERROR_START);
        std::cerr << ORDER_NAMES[fn.undefined.order];
        print_error_text(UNDEFINED_AT);
        std::cerr << exact_text(fn.undefined.x) << "\n";
    } else {
        print_error_text(OUT_OF_RANGE);
    }
    return finish(EXIT_REFUSED);
}

int run_program(const CommandLine& line) {
    Grid grid{0, 0.0, 0.0};

    const bool interactive = line.action == Action::interactive;
    if (!interactive) {
        // Checked before anything is written.
        const char* refusal = read_grid_arguments(line.grid_arguments, grid);
        if (refusal != nullptr) {
            return refuse(refusal);
        }
    }
    // A picture that cannot be made is found before the first prompt.
    if (line.plot_file != nullptr) {
        const FileFault fault = check_picture_target(line.plot_file);
        if (fault != FileFault::none) {
            print_error_with_argument(PLOT_NOT_CREATED, line.plot_file, file_fault_text(fault));
            return finish(EXIT_OUTPUT_FAILED);
        }
    }

    // Default-initialised: the tables are written by their builders before
    // they are read, so there is nothing to clear.
    const std::unique_ptr<RunResults> results(new RunResults);
    if (interactive) {
        print_text(TITLE);
        print_text(SUBTITLE);
        const char* refusal = read_grid_at_prompts(grid);
        if (refusal != nullptr) {
            return refuse(refusal);
        }
    }
    // Everything is computed before the first line of the run; with the grid
    // as arguments, before the title, so that a refusal writes nothing.
    if (!compute_run(line, grid, *results)) {
        return refuse_values(line.function);
    }
    if (!interactive) {
        print_text(TITLE);
        print_text(SUBTITLE);
    }

    print_run(grid, results->splines.view(), results->sweep);
    if (line.order_rows > 0) {
        print_order_study(grid, results->order_rows.data(), line.order_rows);
    }
    int status = EXIT_SUCCESS;
    if (line.plot_file != nullptr) {
        // The run goes out before the picture, should both reach one terminal.
        std::cout.flush();
        const FileFault fault = write_picture_target(line.plot_file, results->picture.data(),
                                                     results->picture.size());
        if (fault != FileFault::none) {
            print_error_with_argument(PLOT_NOT_WRITTEN, line.plot_file, file_fault_text(fault));
            status = EXIT_OUTPUT_FAILED;
        }
    }

    if (interactive) {
        wait_for_key();
    }
    return finish(status);
}

// One line naming where the expression went wrong and what was expected
// or found there.
void report_parse_error(const ParseError& error) {
    print_error_text(EXPRESSION_AT);
    std::cerr << error.position << ": ";
    const char* found_before = FOUND_BEFORE;
    const char* found_after = FOUND_AFTER;
    switch (error.fault) {
    case ParseFault::expected_operand:
        print_error_text(EXPECTED_OPERAND);
        break;
    case ParseFault::expected_operator:
        print_error_text(EXPECTED_OPERATOR);
        break;
    case ParseFault::expected_open:
        print_error_text(EXPECTED_OPEN);
        break;
    case ParseFault::expected_close:
        print_error_text(EXPECTED_CLOSE);
        break;
    case ParseFault::unknown_name:
        found_before = UNKNOWN_NAME;
        found_after = UNKNOWN_NAME_END;
        break;
    case ParseFault::stray_character:
        found_before = STRAY_CHARACTER;
        break;
    case ParseFault::number_out_of_range:
        found_before = NUMBER_OUT_OF_RANGE;
        break;
    case ParseFault::too_deep:
    case ParseFault::none:
        print_error_text(TOO_DEEP);
        std::cerr << MAX_NESTING;
        print_error_text(TOO_DEEP_END);
        print_error_text(SEE_HELP);
        return;
    }
    if (error.found.empty()) {
        print_error_text(FOUND_END);
        print_error_text(SEE_HELP);
        return;
    }
    print_error_with_argument(found_before, error.found.c_str(), found_after);
    print_error_text(SEE_HELP);
}

int usage_error(const CommandLine& line) {
    switch (line.error) {
    case UsageError::unknown_option:
        print_error_with_argument(UNKNOWN_OPTION, line.offending, SEE_HELP);
        break;
    case UsageError::missing_value:
        print_error_with_argument(MISSING_VALUE, line.offending, SEE_HELP);
        break;
    case UsageError::unexpected_value:
        print_error_with_argument(UNEXPECTED_VALUE, line.offending, SEE_HELP);
        break;
    case UsageError::bad_order_rows:
        print_error_with_argument(BAD_ORDER_ROWS, line.offending, SEE_HELP);
        break;
    case UsageError::bad_function:
        report_parse_error(line.parse_error);
        break;
    case UsageError::plot_to_standard_output:
        print_error_text(PLOT_TO_STANDARD_OUTPUT);
        print_error_text(SEE_HELP);
        break;
    case UsageError::grid_argument_count:
    case UsageError::none:
        print_error_text(GRID_ARGUMENT_COUNT);
        std::cerr << line.grid_argument_count;
        print_error_text(SEE_HELP);
        break;
    }
    return finish(EXIT_USAGE);
}

int show_help() {
    print_text_lines(HELP_TEXT);
    return finish(EXIT_SUCCESS);
}

int show_version() {
    std::cout << "splines " << SPLINES_VERSION << "\n";
    return finish(EXIT_SUCCESS);
}

int run_command_line(int argc, char** argv) {
    const CommandLine line = parse_command_line(argc, argv);
    switch (line.action) {
    case Action::help:
        return show_help();
    case Action::version:
        return show_version();
    case Action::usage_error:
        return usage_error(line);
    case Action::interactive:
    case Action::grid_from_arguments:
        break;
    }
    return run_program(line);
}

}  // namespace

int main(int argc, char** argv) {
    guard_standard_streams();
    prepare_process_limits();
    if (!arm_memory_guard()) {
        print_error_text(OUT_OF_MEMORY);
        return finish(EXIT_OUTPUT_FAILED);
    }
    try {
        return run_command_line(argc, argv);
    } catch (const std::bad_alloc&) {
        // What the run wrote so far stays written; the message needs no
        // memory of its own.
        print_error_text(OUT_OF_MEMORY);
        return finish(EXIT_OUTPUT_FAILED);
    }
}
