// The driver: takes the grid from the prompts or from the command line, runs
// the three spline stages and the accuracy sweep in their fixed order, and
// waits for a key when the grid was typed in.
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
#include "sampling.h"
#include "command_line.h"
#include "console.h"
#include "grid_check.h"
#include "messages.h"
#include "orders.h"
#include "picture_file.h"
#include "platform.h"
#include "report.h"
#include "sources.h"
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
    Knots knots;
    SplineSet splines;
    Samples samples;
    std::vector<OrderRow> order_rows;
    std::string picture;  // the SVG, when --plot asked for one
};

// Where the run's nodes come from: the uniform grid (walked in half steps)
// or a node set.
struct NodeSource {
    Grid grid;         // the typed grid; its span and step name the run
    bool walk;         // the uniform grid's half-step walk
};

// Why a computed run cannot be shown.
enum class RunFault { none, values, not_periodic };

// Computes what the run prints: the splines on `results.knots` and the
// sample points. Whether the run is shown is decided here and only here,
// from what the report prints; the options computed after it never refuse.
RunFault compute_report(const CommandLine& line, const NodeSource& source, RunResults& results) {
    const Function& fn = line.function;
    if (build_function_splines(fn, results.knots, line.ends, results.splines) !=
        SamplingFault::none) {
        return RunFault::not_periodic;
    }
    const std::vector<SamplePlace> places =
        sample_places(results.knots, source.walk ? &source.grid : nullptr);
    results.samples = evaluate_samples(&fn, results.knots, results.splines, places);
    const bool finite = coefficients_finite(results.splines) && samples_finite(results.samples);
    return finite && !fn.undefined.seen ? RunFault::none : RunFault::values;
}

// The order study and the picture, as the command line asks. They evaluate
// their own copies of the function: a point where the function is undefined
// or too large for them becomes a row that says so, or a gap in a curve.
void compute_options(const CommandLine& line, const NodeSource& source, RunResults& results) {
    if (line.order_rows > 0) {
        results.order_rows = study_orders(line.function, source.walk ? &source.grid : nullptr,
                                          results.knots, line.ends, line.order_rows);
    }
    if (line.plot_file != nullptr) {
        const Function fn = line.function;
        const bool table = line.action == Action::data_from_file;
        const PlotData data{table ? nullptr : &fn,
                            source.grid,
                            &results.knots,
                            &results.splines,
                            &results.samples,
                            results.order_rows.data(),
                            static_cast<int>(results.order_rows.size())};
        std::ostringstream svg;
        svg.imbue(std::locale::classic());
        write_svg_plot(svg, data);
        results.picture = svg.str();
    }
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

// Periodic ends asked of a function whose values at the two ends differ.
int refuse_not_periodic(const Function& typed, const Knots& knots) {
    const Function fn = typed;
    print_error_text(NOT_PERIODIC);
    std::cerr << "f(" << exact_text(knots.x.front()) << ") = " << exact_text(f(fn, knots.x.front()))
              << ", f(" << exact_text(knots.x.back()) << ") = " << exact_text(f(fn, knots.x.back()))
              << "\n";
    return finish(EXIT_REFUSED);
}

// Checks the nodes that the run would use: every interval within the steps
// the arithmetic allows. Returns nullptr or the refusal's text, with the
// failing interval [x[where], x[where + 1]] in `where`.
const char* node_set_refusal(const std::vector<double>& x, std::size_t& where) {
    switch (check_node_set(x, where)) {
    case NodeSetFault::none:
        return nullptr;
    case NodeSetFault::not_increasing:
        return NODES_NOT_INCREASING;
    case NodeSetFault::interval_too_short:
        return NODES_TOO_CLOSE;
    case NodeSetFault::interval_too_long:
        break;
    }
    return NODES_TOO_FAR;
}

int refuse_node_set(const char* refusal, const std::vector<double>& x, std::size_t where) {
    print_error_text(refusal);
    std::cerr << "x[" << where << "] = " << exact_text(x[where]) << ", x[" << where + 1
              << "] = " << exact_text(x[where + 1]) << "\n";
    return finish(EXIT_REFUSED);
}

// Reads the nodes of the run that come before any prompt: the grid as
// arguments, a node file or a table. False when a refusal was written, with
// the run's exit status in `status`.
bool read_given_nodes(const CommandLine& line, NodeSource& source, RunResults& results,
                      Table& table, int& status) {
    status = EXIT_REFUSED;
    switch (line.action) {
    case Action::grid_from_arguments: {
        const char* refusal = read_grid_arguments(line.grid_arguments, source.grid);
        if (refusal != nullptr) {
            print_error_text(refusal);
            return false;
        }
        return true;
    }
    case Action::nodes_from_file:
        source.walk = false;
        return read_node_file(line.nodes_file, results.knots.x);
    case Action::data_from_file:
        source.walk = false;
        if (!read_data_file(line, table, status)) {
            return false;
        }
        results.knots.x = table.x;
        return true;
    case Action::interactive:
    case Action::help:
    case Action::version:
    case Action::usage_error:
        break;
    }
    return true;
}

// The knots of a grid read at the prompts or as arguments: the uniform
// grid, or its Chebyshev nodes. False when a refusal was written.
bool grid_knots(const CommandLine& line, NodeSource& source, Knots& knots) {
    if (!line.chebyshev) {
        knots = uniform_knots(source.grid, line.function.closed_sin);
        return true;
    }
    source.walk = false;
    knots.x = chebyshev_nodes(source.grid);
    std::size_t where = 0;
    const char* refusal = node_set_refusal(knots.x, where);
    if (refusal != nullptr) {
        refuse_node_set(refusal, knots.x, where);
        return false;
    }
    return true;
}

int run_program(const CommandLine& line) {
    NodeSource source{{0, 0.0, 0.0}, true};
    const std::unique_ptr<RunResults> results(new RunResults);
    Table table;
    const bool interactive = line.action == Action::interactive;
    const bool data = line.action == Action::data_from_file;

    // Checked before anything is written.
    int status = EXIT_SUCCESS;
    if (!read_given_nodes(line, source, *results, table, status)) {
        return finish(status);
    }
    status = EXIT_SUCCESS;
    // A picture that cannot be made is found before the first prompt.
    if (line.plot_file != nullptr) {
        const FileFault fault = check_picture_target(line.plot_file);
        if (fault != FileFault::none) {
            print_error_with_argument(PLOT_NOT_CREATED, line.plot_file, file_fault_text(fault));
            return finish(EXIT_OUTPUT_FAILED);
        }
    }

    if (interactive) {
        print_text(TITLE);
        print_text(SUBTITLE);
        const char* refusal = read_grid_at_prompts(source.grid);
        if (refusal != nullptr) {
            return refuse(refusal);
        }
    }
    if ((interactive || line.action == Action::grid_from_arguments) &&
        !grid_knots(line, source, results->knots)) {
        return finish(EXIT_REFUSED);
    }

    // Everything is computed before the first line of the run; with the grid
    // as arguments, before the title, so that a refusal writes nothing.
    if (data) {
        results->splines = build_data_splines(results->knots, table.y,
                                              table.has_slopes ? &table.dy : nullptr, line.ends,
                                              line.slopes);
        results->samples = evaluate_samples(nullptr, results->knots, results->splines,
                                            sample_places(results->knots, nullptr));
        if (!coefficients_finite(results->splines) || !samples_finite(results->samples)) {
            return refuse(OUT_OF_RANGE);
        }
    } else {
        switch (compute_report(line, source, *results)) {
        case RunFault::none:
            break;
        case RunFault::values:
            return refuse_values(line.function);
        case RunFault::not_periodic:
            return refuse_not_periodic(line.function, results->knots);
        }
    }
    compute_options(line, source, *results);
    if (!interactive) {
        print_text(TITLE);
        print_text(SUBTITLE);
    }
    if (data) {
        print_data_source(line, table);
    }

    print_run(results->splines, results->samples);
    if (line.order_rows > 0) {
        print_order_study(results->knots.x.front(),
                          source.walk ? node_position(source.grid.N - 1, source.grid.h, source.grid.x0)
                                      : results->knots.x.back(),
                          results->order_rows);
    }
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
    print_error_with_argument(found_before, shown_token(error).c_str(), found_after);
    print_error_text(SEE_HELP);
}

// A usage error told by one whole text.
int usage_text(const char* text) {
    print_error_text(text);
    print_error_text(SEE_HELP);
    return finish(EXIT_USAGE);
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
    case UsageError::nodes_with_grid:
        return usage_text(NODES_WITH_GRID);
    case UsageError::nodes_with_chebyshev:
        return usage_text(NODES_WITH_CHEBYSHEV);
    case UsageError::bad_ends:
        print_error_with_argument(BAD_ENDS, line.offending, SEE_HELP);
        break;
    case UsageError::bad_slopes:
        print_error_with_argument(BAD_SLOPES, line.offending, SEE_HELP);
        break;
    case UsageError::data_with_function:
        return usage_text(DATA_WITH_FUNCTION);
    case UsageError::data_with_nodes:
        return usage_text(DATA_WITH_NODES);
    case UsageError::data_with_chebyshev:
        return usage_text(DATA_WITH_CHEBYSHEV);
    case UsageError::data_with_grid:
        return usage_text(DATA_WITH_GRID);
    case UsageError::data_with_orders:
        return usage_text(DATA_WITH_ORDERS);
    case UsageError::second_ends_with_data:
        return usage_text(SECOND_ENDS_WITH_DATA);
    case UsageError::columns_without_data:
        return usage_text(COLUMNS_WITHOUT_DATA);
    case UsageError::slopes_without_data:
        return usage_text(SLOPES_WITHOUT_DATA);
    case UsageError::two_standard_outputs:
        return usage_text(TWO_STANDARD_OUTPUTS);
    case UsageError::standard_output_needs_grid:
        return usage_text(STANDARD_OUTPUT_NEEDS_GRID);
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
    case Action::nodes_from_file:
    case Action::data_from_file:
        break;
    }
    return run_program(line);
}

// Memory held back from the start and given up when an allocation fails,
// so that the std::bad_alloc about to be thrown finds room for itself even
// where the runtime's own reserve for exceptions could not be set up.
constexpr std::size_t MEMORY_RESERVE = 64 * 1024;
void* memory_reserve = nullptr;

[[noreturn]] void give_up_reserve_and_throw() {
    std::free(memory_reserve);
    memory_reserve = nullptr;
    std::set_new_handler(nullptr);
    throw std::bad_alloc();
}

}  // namespace

int main(int argc, char** argv) {
    guard_standard_streams();
    prepare_process_limits();
    memory_reserve = std::malloc(MEMORY_RESERVE);
    if (memory_reserve == nullptr) {
        print_error_text(OUT_OF_MEMORY);
        return finish(EXIT_OUTPUT_FAILED);
    }
    std::set_new_handler(give_up_reserve_and_throw);
    try {
        return run_command_line(argc, argv);
    } catch (const std::bad_alloc&) {
        // What the run wrote so far stays written; the message needs no
        // memory of its own.
        print_error_text(OUT_OF_MEMORY);
        return finish(EXIT_OUTPUT_FAILED);
    }
}
