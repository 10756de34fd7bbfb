// The driver: takes the grid from the prompts or from the command line, runs
// the three spline stages and the accuracy sweep in their fixed order, and
// waits for a key when the grid was typed in.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <locale>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "accuracy.h"
#include "command_line.h"
#include "console.h"
#include "grid_check.h"
#include "messages.h"
#include "orders.h"
#include "picture_file.h"
#include "platform.h"
#include "plot_labels.h"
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
        print_error_without_memory(Message::OUTPUT_LOST);  // kept ready at start-up
        return status == 0 ? EXIT_OUTPUT_FAILED : status;
    }
    return status;
}

int refuse(Message refusal) {
    print_error(refusal);
    return finish(EXIT_REFUSED);
}

// Reads the grid at the three prompts. std::cin is tied to std::cout, so
// each prompt is flushed before its read. Each value is checked as soon as
// it is read, the grid as a whole after the step. Returns no refusal, or
// the one to write.
GridRefusal read_grid_at_prompts(Grid& grid) {
    print_text(Message::NODE_COUNT_PROMPT);
    GridRefusal refusal = read_typed_grid_value(std::cin, GridValue::node_count, grid);
    if (refusal || !node_count_fits(grid.N)) {
        return refusal ? refusal : Message::BAD_NODE_COUNT;
    }
    print_text(Message::START_PROMPT);
    refusal = read_typed_grid_value(std::cin, GridValue::start, grid);
    if (refusal) {
        return refusal;
    }
    print_text(Message::STEP_PROMPT);
    refusal = read_typed_grid_value(std::cin, GridValue::step, grid);
    if (refusal || !step_is_positive(grid.h)) {
        return refusal ? refusal : Message::BAD_STEP;
    }
    return grid_refusal(check_grid(grid));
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
        finite = write_svg_plot(svg, data, plot_labels(current_language())) && finite;
        results.picture = svg.str();
    }
    return finite && !fn.undefined.seen;
}

// x with six significant digits, as the run prints numbers, or with as
// many more as it takes to read back as x itself: the point named must be
// the one where the function is undefined, not a neighbour where it is not.
std::string exact_text(double x) {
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
        print_error(Message::UNDEFINED_AT,
                    {plain(ORDER_NAMES[fn.undefined.order]), plain(exact_text(fn.undefined.x))});
    } else {
        print_error(Message::OUT_OF_RANGE);
    }
    return finish(EXIT_REFUSED);
}

// Tells that the picture file `path` could not be made or written (the
// message `plain_form`, or `reasoned_form` with the reason for `fault`).
void report_picture_fault(Message plain_form, Message reasoned_form, const char* path, FileFault fault) {
    const std::optional<Message> reason = file_fault_reason(fault);
    if (reason) {
        print_error(reasoned_form, {as_typed(path), message_argument(*reason)});
    } else {
        print_error(plain_form, {as_typed(path)});
    }
}

int run_program(const CommandLine& line) {
    Grid grid{0, 0.0, 0.0};

    const bool interactive = line.action == Action::interactive;
    if (!interactive) {
        // Checked before anything is written.
        const GridRefusal refusal = read_grid_arguments(line.grid_arguments, grid);
        if (refusal) {
            return refuse(*refusal);
        }
    }
    // A picture that cannot be made is found before the first prompt.
    if (line.plot_file != nullptr) {
        const FileFault fault = check_picture_target(line.plot_file);
        if (fault != FileFault::none) {
            report_picture_fault(Message::PLOT_NOT_CREATED, Message::PLOT_NOT_CREATED_BECAUSE,
                                 line.plot_file, fault);
            return finish(EXIT_OUTPUT_FAILED);
        }
    }

    // Default-initialised: the tables are written by their builders before
    // they are read, so there is nothing to clear.
    const std::unique_ptr<RunResults> results(new RunResults);
    if (interactive) {
        print_text(Message::TITLE);
        print_text(Message::SUBTITLE);
        const GridRefusal refusal = read_grid_at_prompts(grid);
        if (refusal) {
            return refuse(*refusal);
        }
    }
    // Everything is computed before the first line of the run; with the grid
    // as arguments, before the title, so that a refusal writes nothing.
    if (!compute_run(line, grid, *results)) {
        return refuse_values(line.function);
    }
    if (!interactive) {
        print_text(Message::TITLE);
        print_text(Message::SUBTITLE);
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
            report_picture_fault(Message::PLOT_NOT_WRITTEN, Message::PLOT_NOT_WRITTEN_BECAUSE,
                                 line.plot_file, fault);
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
    struct FaultMessages {
        Message found;   // with what was found there
        Message at_end;  // where the expression ended instead
    };
    FaultMessages messages{Message::EXPECTED_OPERAND, Message::EXPECTED_OPERAND_AT_END};
    switch (error.fault) {
    case ParseFault::expected_operand:
        break;
    case ParseFault::expected_operator:
        messages = {Message::EXPECTED_OPERATOR, Message::EXPECTED_OPERATOR_AT_END};
        break;
    case ParseFault::expected_open:
        messages = {Message::EXPECTED_OPEN, Message::EXPECTED_OPEN_AT_END};
        break;
    case ParseFault::expected_close:
        messages = {Message::EXPECTED_CLOSE, Message::EXPECTED_CLOSE_AT_END};
        break;
    case ParseFault::unknown_name:
        messages = {Message::UNKNOWN_NAME, Message::UNKNOWN_NAME};
        break;
    case ParseFault::stray_character:
        messages = {Message::STRAY_CHARACTER, Message::STRAY_CHARACTER};
        break;
    case ParseFault::number_out_of_range:
        messages = {Message::NUMBER_OUT_OF_RANGE, Message::NUMBER_OUT_OF_RANGE};
        break;
    case ParseFault::too_deep:
    case ParseFault::none:
        print_error(Message::TOO_DEEP,
                    {plain(std::to_string(error.position)), plain(std::to_string(MAX_NESTING))});
        return;
    }
    const MessageArgument position = plain(std::to_string(error.position));
    if (error.found.empty()) {
        print_error(messages.at_end, {position});
        return;
    }
    print_error(messages.found, {position, as_typed(error.found.c_str())});
}

int usage_error(const CommandLine& line) {
    switch (line.error) {
    case UsageError::unknown_option:
        print_error(Message::UNKNOWN_OPTION, {as_typed(line.offending)});
        break;
    case UsageError::missing_value:
        print_error(Message::MISSING_VALUE, {as_typed(line.offending)});
        break;
    case UsageError::unexpected_value:
        print_error(Message::UNEXPECTED_VALUE, {as_typed(line.offending)});
        break;
    case UsageError::bad_order_rows:
        print_error(Message::BAD_ORDER_ROWS, {as_typed(line.offending)});
        break;
    case UsageError::unknown_language:
        print_error(Message::UNKNOWN_LANGUAGE, {as_typed(line.offending)});
        break;
    case UsageError::bad_function:
        report_parse_error(line.parse_error);
        break;
    case UsageError::plot_to_standard_output:
        print_error(Message::PLOT_TO_STANDARD_OUTPUT);
        break;
    case UsageError::grid_argument_count:
    case UsageError::none:
        print_error(Message::GRID_ARGUMENT_COUNT, {plain(std::to_string(line.grid_argument_count))});
        break;
    }
    return finish(EXIT_USAGE);
}

int show_help() {
    print_text(Message::HELP_TEXT);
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
    // The language is chosen once, before the first text.
    set_language(choose_language(argc, argv, std::getenv("SPLINES_LANG")));
    memory_reserve = std::malloc(MEMORY_RESERVE);
    if (memory_reserve == nullptr) {
        print_error_without_memory(Message::OUT_OF_MEMORY);
        return finish(EXIT_OUTPUT_FAILED);
    }
    std::set_new_handler(give_up_reserve_and_throw);
    try {
        // The two messages that may come when memory has run out, made
        // ready while there is some.
        keep_error_ready(Message::OUT_OF_MEMORY);
        keep_error_ready(Message::OUTPUT_LOST);
        return run_command_line(argc, argv);
    } catch (const std::bad_alloc&) {
        // What the run wrote so far stays written; the message needs no
        // memory of its own.
        print_error_without_memory(Message::OUT_OF_MEMORY);
        return finish(EXIT_OUTPUT_FAILED);
    }
}
