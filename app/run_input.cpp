#include "run_input.h"

#include <cstddef>
#include <iostream>
#include <utility>

#include "console.h"
#include "exit_status.h"
#include "formed_grid.h"
#include "grid_check.h"
#include "messages.h"
#include "point_list.h"
#include "report.h"
#include "sources.h"

namespace {

InputKind input_kind(const CommandLine& line) {
    switch (line.action) {
    case Action::nodes_from_file:
        return InputKind::node_file;
    case Action::data_from_file:
        return InputKind::table;
    case Action::interactive:
    case Action::grid_from_arguments:
    case Action::help:
    case Action::version:
    case Action::usage_error:
        break;
    }
    return line.chebyshev ? InputKind::chebyshev_nodes : InputKind::uniform_grid;
}

// Reads what the command line itself names: the grid as arguments, the node
// file or the table. Returns EXIT_SUCCESS, or the status of the refusal written.
int read_named_input(const CommandLine& line, RunInput& input) {
    switch (input.kind) {
    case InputKind::uniform_grid:
    case InputKind::chebyshev_nodes:
        if (!input.at_prompts) {
            const GridRefusal refusal = read_grid_arguments(line.grid_arguments, input.grid);
            if (refusal) {
                print_error(*refusal);
                return EXIT_REFUSED;
            }
        }
        return EXIT_SUCCESS;
    case InputKind::node_file: {
        std::vector<double> x;
        if (!read_node_file(input.file_name, x)) {
            return EXIT_REFUSED;
        }
        input.knots = node_set_knots(std::move(x));
        return EXIT_SUCCESS;
    }
    case InputKind::table: {
        int status = EXIT_REFUSED;
        if (!read_data_file(line, input.table, status)) {
            return status;
        }
        // The nodes now; the table keeps its values.
        input.knots = node_set_knots(std::move(input.table.x));
        return EXIT_SUCCESS;
    }
    }
    return EXIT_SUCCESS;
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

// The nodes of a grid: the uniform grid's (the built-in sin x on its formed
// points), or its Chebyshev nodes, checked. False when a refusal was written.
bool place_grid_nodes(const CommandLine& line, RunInput& input) {
    switch (input.kind) {
    case InputKind::uniform_grid:
        input.knots = uniform_knots(line.function, input.grid);
        return true;
    case InputKind::chebyshev_nodes:
        input.knots = node_set_knots(chebyshev_nodes(input.grid));
        return check_nodes(input.knots.x());
    case InputKind::node_file:
    case InputKind::table:
        break;
    }
    return true;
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

// The points of --at into `input`, unless they were read before. False
// when a refusal was written.
bool read_points_once(const CommandLine& line, RunInput& input) {
    if (input.at_points) {
        return true;
    }
    std::vector<double> points;
    if (!read_at_points(line.at, points)) {
        return false;
    }
    input.at_points = std::move(points);
    return true;
}

// False, with the refusal of the first point of --at or end of --integral
// outside [x_0, x_{n-1}] written, unless --extrapolate lets them out.
bool points_within_nodes(const CommandLine& line, const std::vector<double>& at_points,
                         const Knots& knots) {
    if (line.extrapolate) {
        return true;
    }
    const double first = knots.x().front();
    const double last = knots.x().back();
    const auto outside = [&](double x) { return x < first || x > last; };
    const auto refuse_point = [&](Message message, double x) {
        print_error(message,
                    {plain(exact_text(x)), plain(exact_text(first)), plain(exact_text(last))});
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

}  // namespace

int read_given_input(const CommandLine& line, RunInput& input) {
    input.kind = input_kind(line);
    input.at_prompts = line.action == Action::interactive;
    input.fn = input.kind == InputKind::table ? nullptr : &line.function;
    input.file_name = input.kind == InputKind::node_file ? line.nodes_file
                      : input.kind == InputKind::table   ? line.data_file
                                                         : nullptr;
    const int status = read_named_input(line, input);
    if (status != EXIT_SUCCESS) {
        return status;
    }
    // Where the grid is typed, a file of points is read before the prompts.
    return !input.at_prompts || read_points_once(line, input) ? EXIT_SUCCESS : EXIT_REFUSED;
}

int complete_input(const CommandLine& line, RunInput& input) {
    if (input.at_prompts) {
        print_text(Message::TITLE);
        print_text(Message::SUBTITLE);
        const GridRefusal refusal = read_grid_at_prompts(input.grid);
        if (refusal) {
            print_error(*refusal);
            return EXIT_REFUSED;
        }
    }
    return place_grid_nodes(line, input) ? EXIT_SUCCESS : EXIT_REFUSED;
}

// Elsewhere the points are read once the splines are built, so that they do
// not add to the memory the builders' work arrays take at their height.
bool take_at_points(const CommandLine& line, RunInput& input) {
    return read_points_once(line, input) &&
           points_within_nodes(line, *input.at_points, input.knots);
}
