// The driver. A run goes in three steps: its input is resolved and read
// (the grid at the prompts or as arguments, a node file or a table), then
// everything it shows is computed, then presented: the report, the picture
// and the data files, and the key wait where the grid was typed.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <locale>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <splines/version.h>

#include "accuracy.h"
#include "command_line.h"
#include "console.h"
#include "data_files.h"
#include "exit_status.h"
#include "integrals.h"
#include "memory_guard.h"
#include "messages.h"
#include "orders.h"
#include "output_files.h"
#include "plot_labels.h"
#include "process_limits.h"
#include "progress_line.h"
#include "report.h"
#include "run_input.h"
#include "sampling.h"
#include "smoothing_spline.h"
#include "sources.h"
#include "spline_list.h"
#include "standard_streams.h"
#include "svg_plot.h"
#include "usage_errors.h"

namespace {

// Ends every run: whatever standard output lost is reported, once, with
// its own status unless the run has already failed.
int finish(int status) {
    if (!standard_output_complete()) {
        print_error_without_memory(Message::OUTPUT_LOST);  // kept ready at start-up
        return status == 0 ? EXIT_OUTPUT_FAILED : status;
    }
    return status;
}

// Everything a run prints or draws, computed before its first line.
struct RunResults {
    SplineList splines;
    Samples samples;
    std::optional<RunIntegrals> integrals;  // with --integral
    std::optional<std::vector<OrderRow>> order_rows;  // with --orders
    std::optional<Smoothing> smoothing;  // S3s's lambda and residuals, with --smooth
    std::string picture;  // the SVG, when --plot asked for one
};

// ---- Compute ---------------------------------------------------------------

// Re-arms the guard against memory running out where a thread could not
// be started for want of memory and its work went on here.
void rearm_after_out_of_memory() { rearm_memory_guard(); }

// The places of the run's points: those of --at, else the half-step walk
// of the uniform grid or the node set's own.
SamplePlaces sample_places(const CommandLine& line, RunInput& input) {
    if (line.at.kind == PointsKind::none) {
        return SamplePlaces(input.knots, input.walk_grid());
    }
    return SamplePlaces::given(input.knots, std::move(*input.at_points));
}

// The run's splines, and its function where it has one, sampled at its
// points. False, with the refusal written, where a point of --at or an end
// of --integral lies outside the nodes.
bool sample_run(const CommandLine& line, RunInput& input, RunResults& results) {
    if (!take_at_points(line, input)) {
        return false;
    }
    const ProgressLine line_of_samples(Message::PROGRESS_SAMPLES, is_terminal(stderr));
    results.samples = sample_splines_at(input.fn, input.knots, results.splines,
                                        sample_places(line, input), line.derivative,
                                        line_of_samples.progress());
    return true;
}

// The refusal of a run whose function or a derivative is undefined at the
// point `undefined`, or whose values leave the doubles.
void refuse_values(const Function& fn, const UndefinedPoint& undefined) {
    if (undefined.seen && !overflows_at(fn, undefined.x, undefined.order)) {
        print_error(Message::UNDEFINED_AT,
                    {plain(order_name(undefined.order)), plain(exact_text(undefined.x))});
    } else {
        print_error(Message::OUT_OF_RANGE);
    }
}

// The refusal of periodic ends asked of a function whose values at the
// two ends differ.
void refuse_not_periodic(const Function& fn, const Knots& knots) {
    const double a = knots.x().front();
    const double b = knots.x().back();
    print_error(Message::NOT_PERIODIC, {plain(exact_text(a)), plain(exact_text(f(fn, a))),
                                        plain(exact_text(b)), plain(exact_text(f(fn, b)))});
}

// The splines of the function on the input's nodes and their samples at
// the run's points. Whether the run is shown is decided here and only here,
// from what the report prints; the options computed after it never refuse.
// Returns EXIT_SUCCESS, or the status of the refusal written.
int compute_function_run(const CommandLine& line, RunInput& input, RunResults& results) {
    const Function& fn = *input.fn;
    UndefinedPoint undefined;  // where the report's evaluations of the function were not finite
    const SamplingFault fault = build_function_splines(fn, input.knots, line.ends, results.splines,
                                                       undefined, line.splines);
    if (fault == SamplingFault::not_periodic) {
        refuse_not_periodic(fn, input.knots);
        return EXIT_REFUSED;
    }
    if (fault == SamplingFault::out_of_scale) {
        print_error(Message::OUT_OF_SCALE);
        return EXIT_REFUSED;
    }
    // Splines that could not be built leave the function alone to be
    // sampled at the points, for the record of where it is undefined.
    if (!sample_run(line, input, results)) {
        return EXIT_REFUSED;
    }
    merge_undefined(undefined, results.samples.undefined);
    if (fault != SamplingFault::none || !samples_finite(results.samples) || undefined.seen) {
        refuse_values(fn, undefined);
        return EXIT_REFUSED;
    }
    return EXIT_SUCCESS;
}

// The smoothing spline S3s of the table, as --smooth asks: into `spline`
// and `smoothing`; false when a refusal was written.
bool smooth_table(const CommandLine& line, const Knots& knots, Table& table,
                  std::optional<splines::PiecewisePolynomial>& spline,
                  std::optional<Smoothing>& smoothing) {
    Smoothing made;
    const LambdaChoice choice =
        line.smooth == SmoothChoice::gcv ? LambdaChoice::gcv : LambdaChoice::given;
    const SmoothingFault fault =
        build_smoothing_spline(knots, table.y, table.w, choice, line.smooth_lambda, spline, made);
    std::vector<double>().swap(table.w);  // S3s alone needs them
    switch (fault) {
    case SmoothingFault::none:
        smoothing = std::move(made);
        return true;
    case SmoothingFault::too_few_rows:
        print_error(Message::SMOOTHING_TOO_FEW_ROWS,
                    {input_file_argument(line.data_file), plain(std::to_string(table.y.size()))});
        return false;
    case SmoothingFault::out_of_range:
        break;
    }
    print_error(Message::SMOOTHING_OUT_OF_RANGE);
    return false;
}

// The splines of the table's values (and the smoothing spline, with
// --smooth) and their samples at the run's points. Returns EXIT_SUCCESS, or
// the status of the refusal written.
int compute_table_run(const CommandLine& line, RunInput& input, RunResults& results) {
    Table& table = input.table;
    // The smoothing spline first: its search's storage is given back before
    // the other splines take theirs. Left out by --splines, it is not made at all.
    std::optional<splines::PiecewisePolynomial> smoothed;
    if (line.smooth != SmoothChoice::none && keeps_spline(line.splines, SplineName::S3s) &&
        !smooth_table(line, input.knots, table, smoothed, results.smoothing)) {
        return EXIT_REFUSED;
    }
    const SamplingFault fault =
        build_data_splines(input.knots, table.y, table.has_slopes ? &table.dy : nullptr, line.ends,
                           line.slopes, results.splines, line.splines);
    if (fault != SamplingFault::none) {
        print_error(fault == SamplingFault::out_of_scale ? Message::OUT_OF_SCALE
                                                         : Message::DATA_OUT_OF_RANGE);
        return EXIT_REFUSED;
    }
    if (smoothed) {
        results.splines.push_back(
            {spline_label(SplineName::S3s), Message::SMOOTHING_HEADER, std::move(*smoothed)});
    }
    if (!sample_run(line, input, results)) {
        return EXIT_REFUSED;
    }
    if (!samples_finite(results.samples)) {
        print_error(Message::DATA_OUT_OF_RANGE);
        return EXIT_REFUSED;
    }
    return EXIT_SUCCESS;
}

PlotNodes plot_nodes(InputKind kind) {
    switch (kind) {
    case InputKind::uniform_grid:
        break;
    case InputKind::chebyshev_nodes:
        return PlotNodes::chebyshev;
    case InputKind::node_file:
        return PlotNodes::node_file;
    case InputKind::table:
        return PlotNodes::data_file;
    }
    return PlotNodes::grid;
}

// The picture of the run, as an SVG document.
std::string draw_picture(const RunInput& input, const RunResults& results) {
    PlotData data{input.fn,
                  input.grid,
                  &input.knots,
                  &results.splines,
                  &results.samples,
                  results.order_rows ? results.order_rows->data() : nullptr,
                  results.order_rows ? static_cast<int>(results.order_rows->size()) : 0};
    data.texts = plot_texts(current_language());
    data.nodes = plot_nodes(input.kind);
    data.file_name = input.file_name;
    if (input.kind == InputKind::table) {
        data.node_values = input.table.y.data();
        if (results.smoothing) {
            data.residuals = results.smoothing->residuals.data();
        }
    }
    std::ostringstream svg;
    svg.imbue(std::locale::classic());
    write_svg_plot(svg, data);
    return svg.str();
}

// The integral, the order study and the picture, as the command line asks.
// A point where the function is undefined or too large for them becomes a
// statement or a row that says so, or a gap in a curve.
void compute_options(const CommandLine& line, const RunInput& input, RunResults& results) {
    if (line.integral_given) {
        results.integrals =
            integrate_run(input.fn, results.splines, line.integral_a, line.integral_b);
    }
    if (line.order_rows > 0) {
        const ProgressLine line_of_study(Message::PROGRESS_ORDERS, is_terminal(stderr));
        results.order_rows = study_orders(*input.fn, input.walk_grid(), input.knots, line.ends,
                                          line.order_rows, order_study_threads(),
                                          line_of_study.progress(), rearm_after_out_of_memory,
                                          line.splines);
    }
    if (line.plot_file != nullptr) {
        results.picture = draw_picture(input, results);
    }
}

// Everything the run shows, before its first line. Returns EXIT_SUCCESS, or
// the status of the refusal written.
int compute_run(const CommandLine& line, RunInput& input, RunResults& results) {
    const int status = input.fn != nullptr ? compute_function_run(line, input, results)
                                           : compute_table_run(line, input, results);
    if (status == EXIT_SUCCESS) {
        compute_options(line, input, results);
    }
    return status;
}

// ---- Present ---------------------------------------------------------------

// The report on standard output: the title (where no prompt showed it),
// the table's source, the splines and their samples, then the integral and
// the order study where asked for.
void print_report(const CommandLine& line, const RunInput& input, const RunResults& results) {
    if (!input.at_prompts) {
        print_text(Message::TITLE);
        print_text(Message::SUBTITLE);
    }
    if (input.kind == InputKind::table) {
        print_data_source(line, input.table);
    }
    {
        // The report on a terminal shows its own progress.
        const ProgressLine line_of_report(Message::PROGRESS_REPORT,
                                          is_terminal(stderr) && !is_terminal(stdout));
        // Points of the user's own, or a derivative, make the table.
        const Smoothing* smoothing = results.smoothing ? &*results.smoothing : nullptr;
        if (line.at.kind != PointsKind::none || line.derivative_given) {
            print_run_table(input.knots, results.splines, results.samples,
                            line_of_report.progress(), smoothing);
        } else {
            print_run(input.knots, results.splines, results.samples, line_of_report.progress(),
                      smoothing);
        }
    }
    if (results.integrals) {
        print_integrals(*results.integrals, results.splines);
    }
    if (results.order_rows) {
        const Grid* walk = input.walk_grid();
        print_order_study(input.knots.x().front(),
                          walk != nullptr ? node_position(walk->N - 1, walk->h, walk->x0)
                                          : input.knots.x().back(),
                          results.splines, *results.order_rows);
    }
}

// What the data files tell of the run.
RunRecord run_record(const CommandLine& line, const RunInput& input, const RunResults& results) {
    const bool table = input.kind == InputKind::table;
    RunRecord record{};
    record.program = "splines";
    record.version = SPLINES_VERSION_STRING;
    record.function = table                ? nullptr
                      : line.function_given ? line.function.text.c_str()
                                            : "sin(x)";
    record.data = table ? input.file_name : nullptr;
    record.ends = end_kind_name(line.ends);
    record.slopes = !table                  ? "exact"
                    : input.table.has_slopes ? "given"
                                             : slope_rule_name(line.slopes);
    record.knots = &input.knots;
    record.splines = &results.splines;
    record.samples = &results.samples;
    record.orders = results.order_rows ? &*results.order_rows : nullptr;
    record.smoothing = results.smoothing ? &*results.smoothing : nullptr;
    record.decimal_comma = line.decimal_comma;
    record.derivative_given = line.derivative_given;
    record.integral = results.integrals ? &*results.integrals : nullptr;
    return record;
}

// Shows the computed run: the report (unless a data file takes standard
// output), then the output files, then the key wait where the grid was
// typed. Returns the run's status.
int present_run(const CommandLine& line, const RunInput& input, const RunResults& results) {
    if (!output_to_standard_output(line)) {
        print_report(line, input, results);
    }
    // The run goes out before the files, should both reach one terminal.
    std::cout.flush();
    const bool written =
        write_output_files(line, results.picture, run_record(line, input, results));
    if (input.at_prompts) {
        wait_for_key();
    }
    return written ? EXIT_SUCCESS : EXIT_OUTPUT_FAILED;
}

// ---- The run ---------------------------------------------------------------

// One run: the input read (what the command line names, the output files
// checked, then the prompts), everything computed, then presented. Returns
// the run's status, its refusal written where it has one.
int run_program(const CommandLine& line) {
    if (!outputs_apart(line)) {
        return EXIT_USAGE;
    }
    const std::unique_ptr<RunInput> input(new RunInput);
    int status = read_given_input(line, *input);
    if (status != EXIT_SUCCESS) {
        return status;
    }
    // An output file that cannot be made is found before the first prompt.
    if (!output_files_usable(line)) {
        return EXIT_OUTPUT_FAILED;
    }
    status = complete_input(line, *input);
    if (status != EXIT_SUCCESS) {
        return status;
    }
    const std::unique_ptr<RunResults> results(new RunResults);
    status = compute_run(line, *input, *results);
    if (status != EXIT_SUCCESS) {
        return status;
    }
    return present_run(line, *input, *results);
}

int run_command_line(int argc, char** argv) {
    const CommandLine line = parse_command_line(argc, argv);
    switch (line.action) {
    case Action::help:
        print_text(Message::HELP_TEXT);
        return finish(EXIT_SUCCESS);
    case Action::version:
        std::cout << "splines " << SPLINES_VERSION_STRING << "\n";
        return finish(EXIT_SUCCESS);
    case Action::usage_error:
        print_usage_error(line);
        return finish(EXIT_USAGE);
    case Action::interactive:
    case Action::grid_from_arguments:
    case Action::nodes_from_file:
    case Action::data_from_file:
        break;
    }
    return finish(run_program(line));
}

}  // namespace

int main(int argc, char** argv) {
    guard_standard_streams();
    prepare_process_limits();
    // The language is chosen once, before the first text.
    set_language(choose_language(argc, argv, std::getenv("SPLINES_LANG")));
    if (!arm_memory_guard()) {
        print_error_without_memory(Message::OUT_OF_MEMORY);
        return finish(EXIT_OUTPUT_FAILED);
    }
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
