// The driver: takes the grid from the prompts or from the command line, runs
// the three spline stages and the accuracy sweep in their fixed order, and
// waits for a key when the grid was typed in.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <locale>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "accuracy.h"
#include "command_line.h"
#include "console.h"
#include "data_files.h"
#include "file_fault_reason.h"
#include "formed_grid.h"
#include "grid_check.h"
#include "integrals.h"
#include "memory_guard.h"
#include "messages.h"
#include "orders.h"
#include "output_target.h"
#include "plot_labels.h"
#include "point_list.h"
#include "process_limits.h"
#include "progress_line.h"
#include "report.h"
#include "sampling.h"
#include "smoothing_spline.h"
#include "sources.h"
#include "spline_list.h"
#include "standard_streams.h"
#include "svg_plot.h"

namespace {

// Exit statuses; --help lists the same.
constexpr int EXIT_REFUSED = 1;        // the grid cannot be sampled
constexpr int EXIT_USAGE = 2;          // the command line cannot be used
constexpr int EXIT_OUTPUT_FAILED = 3;  // standard output, the picture or a data file was lost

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
    if (refusal || !node_count_fits(grid.N, TABLE_CAPACITY)) {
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
    return grid_refusal(check_grid(grid, TABLE_CAPACITY));
}

// Everything a run prints or draws, computed before its first line.
struct RunResults {
    Knots knots;
    std::vector<double> at_points;  // the points of --at, until the samples take them
    bool at_points_read = false;
    SplineList splines;
    Samples samples;
    RunIntegrals integrals;  // with --integral
    std::vector<OrderRow> order_rows;
    std::optional<Smoothing> smoothing;  // S3s's lambda and residuals, with --smooth
    std::string picture;  // the SVG, when --plot asked for one
    UndefinedPoint undefined;  // where the report's evaluations of the function were not finite
};

// Where the run's nodes come from: the uniform grid (walked in half steps)
// or a node set.
struct NodeSource {
    Grid grid;         // the typed grid; its span and step name the run
    bool walk;         // the uniform grid's half-step walk

    // The grid whose half-step walk gives the sample points, or none.
    const Grid* walk_grid() const { return walk ? &grid : nullptr; }
};

// Re-arms the guard against memory running out where a thread could not
// be started for want of memory and its work went on here.
void rearm_after_out_of_memory() { rearm_memory_guard(); }

// Why a computed run cannot be shown.
enum class RunFault { none, values, scale, not_periodic, points };

bool take_at_points(const CommandLine& line, RunResults& results);

// The places of the run's points: those of --at, else the half-step walk
// of `walk` or the node set's own.
SamplePlaces sample_places(const CommandLine& line, const Knots& knots, const Grid* walk,
                           std::vector<double>& at_points) {
    if (line.at.kind == PointsKind::none) {
        return SamplePlaces(knots, walk);
    }
    return SamplePlaces::given(knots, std::move(at_points));
}

// Computes what the run prints: the splines on `results.knots` and the
// sample points. Whether the run is shown is decided here and only here,
// from what the report prints; the options computed after it never refuse.
RunFault compute_report(const CommandLine& line, const NodeSource& source, RunResults& results) {
    const Function& fn = line.function;
    const SamplingFault fault =
        build_function_splines(fn, results.knots, line.ends, results.splines, results.undefined,
                               line.splines);
    if (fault == SamplingFault::not_periodic) {
        return RunFault::not_periodic;
    }
    if (fault == SamplingFault::out_of_scale) {
        return RunFault::scale;
    }
    if (!take_at_points(line, results)) {
        return RunFault::points;
    }
    // Splines that could not be built leave the function alone to be
    // sampled at the points, for the record of where it is undefined.
    const ProgressLine line_of_samples(Message::PROGRESS_SAMPLES, is_terminal(stderr));
    results.samples = sample_splines_at(
        &fn, results.knots, results.splines,
        sample_places(line, results.knots, source.walk_grid(), results.at_points), line.derivative,
        line_of_samples.progress());
    merge_undefined(results.undefined, results.samples.undefined);
    const bool finite = fault == SamplingFault::none && samples_finite(results.samples);
    return finite && !results.undefined.seen ? RunFault::none : RunFault::values;
}

// The integral, the order study and the picture, as the command line asks.
// A point where the function is undefined or too large for them becomes a
// statement or a row that says so, or a gap in a curve.
void compute_options(const CommandLine& line, const NodeSource& source, const Table& table,
                     RunResults& results) {
    if (line.integral_given) {
        const bool data = line.action == Action::data_from_file;
        results.integrals = integrate_run(data ? nullptr : &line.function, results.splines,
                                          line.integral_a, line.integral_b);
    }
    if (line.order_rows > 0) {
        const ProgressLine line_of_study(Message::PROGRESS_ORDERS, is_terminal(stderr));
        results.order_rows =
            study_orders(line.function, source.walk_grid(), results.knots,
                         line.ends, line.order_rows, order_study_threads(), line_of_study.progress(),
                         rearm_after_out_of_memory, line.splines);
    }
    if (line.plot_file != nullptr) {
        PlotData data{&line.function,
                      source.grid,
                      &results.knots,
                      &results.splines,
                      &results.samples,
                      results.order_rows.data(),
                      static_cast<int>(results.order_rows.size())};
        data.texts = plot_texts(current_language());
        if (line.action == Action::data_from_file) {
            data.fn = nullptr;
            data.nodes = PlotNodes::data_file;
            data.file_name = line.data_file;
            data.node_values = table.y.data();
            if (results.smoothing) {
                data.residuals = results.smoothing->residuals.data();
            }
        } else if (line.action == Action::nodes_from_file) {
            data.nodes = PlotNodes::node_file;
            data.file_name = line.nodes_file;
        } else if (line.chebyshev) {
            data.nodes = PlotNodes::chebyshev;
        }
        std::ostringstream svg;
        svg.imbue(std::locale::classic());
        write_svg_plot(svg, data);
        results.picture = svg.str();
    }
}

// The reason a computed run cannot be shown: the first point where the
// function or a derivative is undefined, or values beyond the doubles.
int refuse_values(const Function& fn, const UndefinedPoint& undefined) {
    static const char* const ORDER_NAMES[] = {"f(x)", "f'(x)", "f''(x)", "f'''(x)"};
    if (undefined.seen && !overflows_at(fn, undefined.x, undefined.order)) {
        print_error(Message::UNDEFINED_AT,
                    {plain(ORDER_NAMES[undefined.order]), plain(exact_text(undefined.x))});
    } else {
        print_error(Message::OUT_OF_RANGE);
    }
    return finish(EXIT_REFUSED);
}

// Periodic ends asked of a function whose values at the two ends differ.
int refuse_not_periodic(const Function& fn, const Knots& knots) {
    const double a = knots.x().front();
    const double b = knots.x().back();
    print_error(Message::NOT_PERIODIC, {plain(exact_text(a)), plain(exact_text(f(fn, a))),
                                        plain(exact_text(b)), plain(exact_text(f(fn, b)))});
    return finish(EXIT_REFUSED);
}

// Tells that an output file `path` could not be made or written (the
// message `plain_form`, or `reasoned_form` with the reason for `fault`).
void report_file_fault(Message plain_form, Message reasoned_form, const char* path,
                       FileFault fault) {
    const std::optional<Message> reason = file_fault_reason(fault);
    if (reason) {
        print_error(reasoned_form, {as_file_name(path), message_argument(*reason)});
    } else {
        print_error(plain_form, {as_file_name(path)});
    }
}

// Reads the points of --at into `points`: the list as typed, the range
// point by point, the file's lines. False when a refusal was written.
bool read_at_points(const PointsSource& at, std::vector<double>& points) {
    switch (at.kind) {
    case PointsKind::none:
        return true;
    case PointsKind::list:
        points = at.list;
        return true;
    case PointsKind::range:
        points.resize(at.range.count);
        for (std::size_t k = 0; k < points.size(); ++k) {
            points[k] = range_point(at.range, k);
        }
        return true;
    case PointsKind::file:
        break;
    }
    return read_point_file(at.file, points);
}

// Points of --at and ends of --integral must lie within [x_0, x_{n-1}],
// unless --extrapolate lets them out. False with the refusal of the first
// that does not written.
bool points_within_nodes(const CommandLine& line, const std::vector<double>& at_points,
                         const Knots& knots);

// The points of --at, read once and checked against the nodes of `results`.
// Where the grid is typed at the prompts a file of points is read before
// them; otherwise here, once the splines are built, so that the points do
// not add to the memory the builders' work arrays take at their height.
// False with the refusal written.
bool take_at_points(const CommandLine& line, RunResults& results) {
    if (!results.at_points_read && !read_at_points(line.at, results.at_points)) {
        return false;
    }
    results.at_points_read = true;
    return points_within_nodes(line, results.at_points, results.knots);
}

bool points_within_nodes(const CommandLine& line, const std::vector<double>& at_points,
                         const Knots& knots) {
    if (line.extrapolate) {
        return true;
    }
    const double first = knots.x().front();
    const double last = knots.x().back();
    const auto outside = [&](double x) { return x < first || x > last; };
    const auto refuse_point = [&](Message message, double x) {
        print_error(message, {plain(exact_text(x)), plain(exact_text(first)), plain(exact_text(last))});
        return false;
    };
    for (const double x : at_points) {
        if (outside(x)) {
            return refuse_point(Message::POINT_OUTSIDE_NODES, x);
        }
    }
    if (line.integral_given) {
        for (const double end : {line.integral_a, line.integral_b}) {
            if (outside(end)) {
                return refuse_point(Message::INTEGRAL_END_OUTSIDE_NODES, end);
            }
        }
    }
    return true;
}

// Reads the nodes of the run that come before any prompt: the grid as
// arguments, a node file or a table. False when a refusal was written, with
// the run's exit status in `status`.
bool read_given_nodes(const CommandLine& line, NodeSource& source, RunResults& results,
                      Table& table, int& status) {
    status = EXIT_REFUSED;
    switch (line.action) {
    case Action::grid_from_arguments: {
        const GridRefusal refusal = read_grid_arguments(line.grid_arguments, source.grid);
        if (refusal) {
            print_error(*refusal);
            return false;
        }
        return true;
    }
    case Action::nodes_from_file: {
        source.walk = false;
        std::vector<double> x;
        if (!read_node_file(line.nodes_file, x)) {
            return false;
        }
        results.knots = node_set_knots(std::move(x));
        return true;
    }
    case Action::data_from_file:
        source.walk = false;
        if (!read_data_file(line, table, status)) {
            return false;
        }
        results.knots = node_set_knots(std::move(table.x));  // the nodes now; the table keeps its values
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
bool knots_of_grid(const CommandLine& line, NodeSource& source, Knots& knots) {
    if (!line.chebyshev) {
        knots = line.function.closed_sin ? formed_knots(source.grid) : grid_knots(source.grid);
        return true;
    }
    source.walk = false;
    knots = node_set_knots(chebyshev_nodes(source.grid));
    return check_nodes(knots.x());
}

// An output file the command line names ("-" for standard output), its
// messages and, for a data file, its writer and the name of its stage.
struct OutputFile {
    const char* path;
    Message not_created;
    Message not_created_because;
    Message not_written;
    Message not_written_because;
    bool (*write)(const ChunkSink&, const RunRecord&, const Progress&, int);
    Message stage;
};

// The picture's file, then the data files in the order they are written.
constexpr std::size_t OUTPUT_FILES = 3;
void name_output_files(const CommandLine& line, OutputFile (&files)[OUTPUT_FILES]) {
    // The picture is made before and written as it is; it has no writer here.
    files[0] = {line.plot_file,          Message::PLOT_NOT_CREATED,
                Message::PLOT_NOT_CREATED_BECAUSE, Message::PLOT_NOT_WRITTEN,
                Message::PLOT_NOT_WRITTEN_BECAUSE, nullptr, Message::END};
    files[1] = {line.csv_file,          Message::CSV_NOT_CREATED,
                Message::CSV_NOT_CREATED_BECAUSE, Message::CSV_NOT_WRITTEN,
                Message::CSV_NOT_WRITTEN_BECAUSE, write_csv, Message::PROGRESS_CSV};
    files[2] = {line.json_file,          Message::JSON_NOT_CREATED,
                Message::JSON_NOT_CREATED_BECAUSE, Message::JSON_NOT_WRITTEN,
                Message::JSON_NOT_WRITTEN_BECAUSE, write_json, Message::PROGRESS_JSON};
}

// Checks every output file before anything is written: false, with the
// message of the first that cannot be made.
bool output_files_usable(const CommandLine& line) {
    OutputFile files[OUTPUT_FILES];
    name_output_files(line, files);
    for (const OutputFile& file : files) {
        if (file.path == nullptr || std::strcmp(file.path, "-") == 0) {
            continue;
        }
        const FileFault fault = check_output_target(file.path);
        if (fault != FileFault::none) {
            report_file_fault(file.not_created, file.not_created_because, file.path, fault);
            return false;
        }
    }
    return true;
}

// Two outputs that are one regular file would leave only the one written
// last: a usage error, written before anything is read or written. False,
// with the message naming both options and their files, for the first such pair.
bool outputs_apart(const CommandLine& line) {
    static const char* const OPTIONS[OUTPUT_FILES] = {"--plot", "--csv", "--json"};
    OutputFile files[OUTPUT_FILES];
    name_output_files(line, files);
    const auto named = [](const char* path) {
        return path != nullptr && std::strcmp(path, "-") != 0;
    };
    for (std::size_t i = 0; i < OUTPUT_FILES; ++i) {
        for (std::size_t k = i + 1; k < OUTPUT_FILES; ++k) {
            if (named(files[i].path) && named(files[k].path) &&
                same_regular_file(files[i].path, files[k].path)) {
                print_error(Message::SAME_OUTPUT_FILE,
                            {plain(OPTIONS[i]), as_typed(files[i].path), plain(OPTIONS[k]),
                             as_typed(files[k].path)});
                return false;
            }
        }
    }
    return true;
}

// What the data files tell of the run.
RunRecord run_record(const CommandLine& line, const Table& table, const RunResults& results) {
    RunRecord record{};
    record.program = "splines";
    record.version = SPLINES_VERSION;
    const bool data = line.action == Action::data_from_file;
    record.function = data ? nullptr : line.function_given ? line.function.text.c_str() : "sin(x)";
    record.data = data ? line.data_file : nullptr;
    record.ends = end_kind_name(line.ends);
    record.slopes = !data ? "exact" : table.has_slopes ? "given" : slope_rule_name(line.slopes);
    record.knots = &results.knots;
    record.splines = &results.splines;
    record.samples = &results.samples;
    record.orders = line.order_rows > 0 ? &results.order_rows : nullptr;
    record.smoothing = results.smoothing ? &*results.smoothing : nullptr;
    record.decimal_comma = line.decimal_comma;
    record.derivative_given = line.derivative_given;
    record.integral = line.integral_given ? &results.integrals : nullptr;
    return record;
}

// Writes a data file to its path, or to standard output for "-"; false,
// with its message written, when it could not be.
bool write_data_file(const OutputFile& file, const RunRecord& record) {
    const int workers = data_file_threads();
    if (std::strcmp(file.path, "-") == 0) {
        // A terminal that shows the file itself gets no progress line over it.
        const ProgressLine line(file.stage, is_terminal(stderr) && !is_terminal(stdout));
        std::cout.flush();
        pass_standard_output_bytes();  // LF line ends on every system
        const ChunkSink standard_output = [](const char* data, std::size_t size) {
            return static_cast<bool>(std::cout.write(data, static_cast<std::streamsize>(size)));
        };
        file.write(standard_output, record, line.progress(), workers);
        return true;  // a loss is found and told at the end, as for the report
    }
    const ProgressLine line(file.stage, is_terminal(stderr));
    const FileFault fault = write_output_target(file.path, [&](const ChunkWriter& chunk) {
        file.write(chunk, record, line.progress(), workers);
    });
    if (fault != FileFault::none) {
        report_file_fault(file.not_written, file.not_written_because, file.path, fault);
        return false;
    }
    return true;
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

int run_program(const CommandLine& line) {
    NodeSource source{{0, 0.0, 0.0}, true};
    const std::unique_ptr<RunResults> results(new RunResults);
    Table table;
    const bool interactive = line.action == Action::interactive;
    const bool data = line.action == Action::data_from_file;

    if (!outputs_apart(line)) {
        return finish(EXIT_USAGE);
    }
    // Checked before anything is written.
    int status = EXIT_SUCCESS;
    if (!read_given_nodes(line, source, *results, table, status)) {
        return finish(status);
    }
    // A file of points is read before the prompts (see take_at_points).
    if (interactive) {
        if (!read_at_points(line.at, results->at_points)) {
            return finish(EXIT_REFUSED);
        }
        results->at_points_read = true;
    }
    status = EXIT_SUCCESS;
    // An output file that cannot be made is found before the first prompt.
    if (!output_files_usable(line)) {
        return finish(EXIT_OUTPUT_FAILED);
    }

    if (interactive) {
        print_text(Message::TITLE);
        print_text(Message::SUBTITLE);
        const GridRefusal refusal = read_grid_at_prompts(source.grid);
        if (refusal) {
            return refuse(*refusal);
        }
    }
    if ((interactive || line.action == Action::grid_from_arguments) &&
        !knots_of_grid(line, source, results->knots)) {
        return finish(EXIT_REFUSED);
    }

    // Everything is computed before the first line of the run; with the grid
    // as arguments, before the title, so that a refusal writes nothing.
    if (data) {
        // The smoothing spline first: its search's storage is given back
        // before the other splines take theirs.
        // Left out by --splines, it is not made at all.
        std::optional<splines::PiecewisePolynomial> smoothed;
        if (line.smooth != SmoothChoice::none && (line.splines & spline_bit(SplineName::S3s)) != 0 &&
            !smooth_table(line, results->knots, table, smoothed, results->smoothing)) {
            return finish(EXIT_REFUSED);
        }
        const SamplingFault fault =
            build_data_splines(results->knots, table.y, table.has_slopes ? &table.dy : nullptr,
                               line.ends, line.slopes, results->splines, line.splines);
        if (fault != SamplingFault::none) {
            return refuse(fault == SamplingFault::out_of_scale ? Message::OUT_OF_SCALE
                                                               : Message::DATA_OUT_OF_RANGE);
        }
        if (smoothed) {
            results->splines.push_back(
                {"S3s", Message::SMOOTHING_HEADER, std::move(*smoothed)});
        }
        if (!take_at_points(line, *results)) {
            return finish(EXIT_REFUSED);
        }
        const ProgressLine line_of_samples(Message::PROGRESS_SAMPLES, is_terminal(stderr));
        results->samples = sample_splines_at(
            nullptr, results->knots, results->splines,
            sample_places(line, results->knots, nullptr, results->at_points), line.derivative,
            line_of_samples.progress());
        if (!samples_finite(results->samples)) {
            return refuse(Message::DATA_OUT_OF_RANGE);
        }
    } else {
        switch (compute_report(line, source, *results)) {
        case RunFault::none:
            break;
        case RunFault::values:
            return refuse_values(line.function, results->undefined);
        case RunFault::scale:
            return refuse(Message::OUT_OF_SCALE);
        case RunFault::not_periodic:
            return refuse_not_periodic(line.function, results->knots);
        case RunFault::points:
            return finish(EXIT_REFUSED);  // its refusal written
        }
    }
    compute_options(line, source, table, *results);
    // A data file on standard output takes the report's place.
    if (!output_to_standard_output(line)) {
        if (!interactive) {
            print_text(Message::TITLE);
            print_text(Message::SUBTITLE);
        }
        if (data) {
            print_data_source(line, table);
        }
        {
            // The report on a terminal shows its own progress.
            const ProgressLine line_of_report(Message::PROGRESS_REPORT,
                                              is_terminal(stderr) && !is_terminal(stdout));
            // Points of the user's own, or a derivative, make the table.
            const Smoothing* smoothing = results->smoothing ? &*results->smoothing : nullptr;
            if (line.at.kind != PointsKind::none || line.derivative_given) {
                print_run_table(results->knots, results->splines, results->samples,
                                line_of_report.progress(), smoothing);
            } else {
                print_run(results->knots, results->splines, results->samples,
                          line_of_report.progress(), smoothing);
            }
        }
        if (line.integral_given) {
            print_integrals(results->integrals, results->splines);
        }
        if (line.order_rows > 0) {
            print_order_study(
                results->knots.x().front(),
                source.walk ? node_position(source.grid.N - 1, source.grid.h, source.grid.x0)
                            : results->knots.x().back(),
                results->splines, results->order_rows);
        }
    }
    // The run goes out before the files, should both reach one terminal.
    std::cout.flush();
    if (line.plot_file != nullptr) {
        const FileFault fault = write_output_target(line.plot_file, results->picture.data(),
                                                    results->picture.size());
        if (fault != FileFault::none) {
            report_file_fault(Message::PLOT_NOT_WRITTEN, Message::PLOT_NOT_WRITTEN_BECAUSE,
                              line.plot_file, fault);
            status = EXIT_OUTPUT_FAILED;
        }
    }
    OutputFile files[OUTPUT_FILES];
    name_output_files(line, files);
    const RunRecord record = run_record(line, table, *results);
    for (const OutputFile& file : files) {
        if (file.write != nullptr && file.path != nullptr && !write_data_file(file, record)) {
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
    print_error(messages.found, {position, as_quoted(shown_token(error))});
}

// What a usage error's message names besides its text.
enum class UsageArgument {
    none,            // the text says it all
    offending,       // the argument as typed
    offending_piece, // the piece of the argument at fault
};

// Each usage error and its message.
struct UsageRow {
    UsageError error;
    Message text;
    UsageArgument argument;
};

constexpr UsageRow USAGE_ROWS[] = {
    {UsageError::unknown_option, Message::UNKNOWN_OPTION, UsageArgument::offending},
    {UsageError::missing_value, Message::MISSING_VALUE, UsageArgument::offending},
    {UsageError::unexpected_value, Message::UNEXPECTED_VALUE, UsageArgument::offending},
    {UsageError::bad_order_rows, Message::BAD_ORDER_ROWS, UsageArgument::offending},
    {UsageError::unknown_language, Message::UNKNOWN_LANGUAGE, UsageArgument::offending},
    {UsageError::bad_ends, Message::BAD_ENDS, UsageArgument::offending},
    {UsageError::bad_slopes, Message::BAD_SLOPES, UsageArgument::offending},
    {UsageError::plot_to_standard_output, Message::PLOT_TO_STANDARD_OUTPUT, UsageArgument::none},
    {UsageError::nodes_with_grid, Message::NODES_WITH_GRID, UsageArgument::none},
    {UsageError::nodes_with_chebyshev, Message::NODES_WITH_CHEBYSHEV, UsageArgument::none},
    {UsageError::data_with_function, Message::DATA_WITH_FUNCTION, UsageArgument::none},
    {UsageError::data_with_nodes, Message::DATA_WITH_NODES, UsageArgument::none},
    {UsageError::data_with_chebyshev, Message::DATA_WITH_CHEBYSHEV, UsageArgument::none},
    {UsageError::data_with_grid, Message::DATA_WITH_GRID, UsageArgument::none},
    {UsageError::data_with_orders, Message::DATA_WITH_ORDERS, UsageArgument::none},
    {UsageError::second_ends_with_data, Message::SECOND_ENDS_WITH_DATA, UsageArgument::none},
    {UsageError::columns_without_data, Message::COLUMNS_WITHOUT_DATA, UsageArgument::none},
    {UsageError::slopes_without_data, Message::SLOPES_WITHOUT_DATA, UsageArgument::none},
    {UsageError::two_standard_outputs, Message::TWO_STANDARD_OUTPUTS, UsageArgument::none},
    {UsageError::standard_output_needs_grid, Message::STANDARD_OUTPUT_NEEDS_GRID,
     UsageArgument::none},
    {UsageError::at_empty, Message::AT_EMPTY, UsageArgument::none},
    {UsageError::at_not_a_number, Message::AT_NOT_A_NUMBER, UsageArgument::offending_piece},
    {UsageError::at_bad_range, Message::AT_BAD_RANGE, UsageArgument::offending},
    {UsageError::at_bad_count, Message::AT_BAD_COUNT, UsageArgument::offending_piece},
    {UsageError::at_step_not_finite, Message::AT_STEP_NOT_FINITE, UsageArgument::offending},
    {UsageError::at_input_with_nodes, Message::AT_INPUT_WITH_NODES, UsageArgument::none},
    {UsageError::at_input_with_data, Message::AT_INPUT_WITH_DATA, UsageArgument::none},
    {UsageError::at_input_with_prompts, Message::AT_INPUT_WITH_PROMPTS, UsageArgument::none},
    {UsageError::bad_derivative, Message::BAD_DERIVATIVE, UsageArgument::offending},
    {UsageError::bad_integral, Message::BAD_INTEGRAL, UsageArgument::offending},
    {UsageError::extrapolate_alone, Message::EXTRAPOLATE_ALONE, UsageArgument::none},
    {UsageError::unknown_spline, Message::UNKNOWN_SPLINE, UsageArgument::offending_piece},
    {UsageError::no_splines, Message::NO_SPLINES, UsageArgument::none},
    {UsageError::decimal_comma_without_csv, Message::DECIMAL_COMMA_WITHOUT_CSV, UsageArgument::none},
    {UsageError::bad_smooth, Message::BAD_SMOOTH, UsageArgument::offending},
    {UsageError::smooth_without_data, Message::SMOOTH_WITHOUT_DATA, UsageArgument::none},
    {UsageError::weights_without_smooth, Message::WEIGHTS_WITHOUT_SMOOTH, UsageArgument::none},
    {UsageError::smoothing_spline_not_made, Message::SMOOTHING_SPLINE_NOT_MADE,
     UsageArgument::none},
};

// Writes the message of the command line's usage error; status 2. The
// expression's faults name their place; a grid of the wrong length, the
// numbers given.
int usage_error(const CommandLine& line) {
    if (line.error == UsageError::bad_function) {
        report_parse_error(line.parse_error);
        return finish(EXIT_USAGE);
    }
    for (const UsageRow& row : USAGE_ROWS) {
        if (row.error != line.error) {
            continue;
        }
        switch (row.argument) {
        case UsageArgument::none:
            print_error(row.text);
            break;
        case UsageArgument::offending:
            print_error(row.text, {as_typed(line.offending)});
            break;
        case UsageArgument::offending_piece:
            print_error(row.text, {as_typed(line.offending_piece.c_str())});
            break;
        }
        return finish(EXIT_USAGE);
    }
    print_error(Message::GRID_ARGUMENT_COUNT, {plain(std::to_string(line.grid_argument_count))});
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
    case Action::nodes_from_file:
    case Action::data_from_file:
        break;
    }
    return run_program(line);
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
