// The driver: takes the grid from the prompts or from the command line, runs
// the three spline stages and the accuracy sweep in their fixed order, and
// waits for a key when the grid was typed in.
#include <cstdlib>
#include <iostream>
#include <locale>
#include <sstream>

#include "accuracy.h"
#include "command_line.h"
#include "console.h"
#include "grid_check.h"
#include "messages.h"
#include "orders.h"
#include "picture_file.h"
#include "platform.h"
#include "spline.h"
#include "svg_plot.h"

namespace {

// Exit statuses; --help lists the same.
constexpr int EXIT_REFUSED = 1;        // the grid cannot be sampled
constexpr int EXIT_USAGE = 2;          // the command line cannot be used
constexpr int EXIT_OUTPUT_FAILED = 3;  // standard output or the picture was lost

const char* refusal_text(GridFault fault) {
    switch (fault) {
    case GridFault::node_count:
        return BAD_NODE_COUNT;
    case GridFault::start:
        return BAD_START;
    case GridFault::step:
        return BAD_STEP;
    case GridFault::end_not_finite:
        return GRID_END_TOO_FAR;
    case GridFault::step_too_small:
        return STEP_TOO_SMALL;
    case GridFault::step_below_range:
        return STEP_BELOW_RANGE;
    case GridFault::step_above_range:
    case GridFault::none:
        break;
    }
    return STEP_ABOVE_RANGE;
}

// Ends every run: whatever standard output lost is reported, once, with
// its own status unless the run has already failed.
int finish(int status) {
    if (!standard_output_complete()) {
        print_error_text(OUTPUT_LOST);
        return status == 0 ? EXIT_OUTPUT_FAILED : status;
    }
    return status;
}

int refuse(GridFault fault) {
    print_error_text(refusal_text(fault));
    return finish(EXIT_REFUSED);
}

// Reads the grid at the three prompts. std::cin is tied to std::cout, so
// each prompt is flushed before its read. Each value is checked as soon as
// it is read, the grid as a whole after the step.
GridFault read_grid_at_prompts(Grid& grid) {
    print_text(NODE_COUNT_PROMPT);
    if (!(std::cin >> grid.N) || !node_count_fits(grid.N)) {
        return GridFault::node_count;
    }
    print_text(START_PROMPT);
    if (!(std::cin >> grid.x0)) {
        return GridFault::start;
    }
    print_text(STEP_PROMPT);
    if (!(std::cin >> grid.h) || !step_is_positive(grid.h)) {
        return GridFault::step;
    }
    return check_grid(grid);
}

// Draws the picture of the run into `path`; false, with the reason written,
// when the file could not be written whole.
bool write_plot(const char* path, const Grid& grid, const CoeffTable& cubic,
                const CoeffTable& hermite, const CoeffTable& parabolic,
                const ErrorTotals& totals) {
    PlotData data{grid, &cubic, &hermite, &parabolic, nullptr, 0, false, {0, 0, 0}};
    double points[SAMPLE_CAPACITY];
    data.sample_points = points;
    data.sample_count = collect_sample_points(grid, points);
    data.has_means = mean_errors(totals, data.means);
    std::ostringstream svg;
    svg.imbue(std::locale::classic());
    write_svg_plot(svg, data);
    if (write_picture(path, svg.str())) {
        return true;
    }
    print_error_with_argument(PLOT_NOT_WRITTEN, path, "\n");
    return false;
}

int run_program(const CommandLine& line) {
    Grid grid{0, 0.0, 0.0};
    double c[TABLE_CAPACITY];
    CoeffTable cubic_table;
    CoeffTable hermite_table;
    CoeffTable parabolic_table;

    const bool interactive = line.action == Action::interactive;
    if (!interactive) {
        // Checked before anything is written.
        const GridFault fault = read_grid_arguments(line.grid_arguments, grid);
        if (fault != GridFault::none) {
            return refuse(fault);
        }
    }
    // A picture that cannot be made is found before the first prompt.
    if (line.plot_file != nullptr && !picture_can_be_created(line.plot_file)) {
        print_error_with_argument(PLOT_NOT_CREATED, line.plot_file, "\n");
        return finish(EXIT_OUTPUT_FAILED);
    }

    print_text(TITLE);
    print_text(SUBTITLE);

    ErrorTotals totals{0.0, 0.0, 0.0, 0};

    if (interactive) {
        const GridFault fault = read_grid_at_prompts(grid);
        if (fault != GridFault::none) {
            return refuse(fault);
        }
    }

    run_cubic_stage(grid, c, cubic_table);
    run_hermite_stage(grid, hermite_table);
    run_parabolic_stage(grid, parabolic_table);
    std::cout << "\n";
    run_accuracy_sweep(grid, cubic_table, hermite_table, parabolic_table, totals);
    if (line.orders) {
        run_order_study(grid);
    }
    int status = EXIT_SUCCESS;
    if (line.plot_file != nullptr &&
        !write_plot(line.plot_file, grid, cubic_table, hermite_table, parabolic_table, totals)) {
        status = EXIT_OUTPUT_FAILED;
    }

    if (interactive) {
        wait_for_key();
    }
    return finish(status);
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

}  // namespace

int main(int argc, char** argv) {
    guard_standard_streams();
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
