// The run's input, resolved once from the command line into one of its
// kinds and read before anything of the run is computed: the uniform grid,
// a node set or a table.
#pragma once

#include <optional>
#include <vector>

#include "command_line.h"
#include "data_table.h"
#include "function.h"
#include "grid.h"
#include "knots.h"

enum class InputKind {
    uniform_grid,     // N, x0 and h: nodes x_i = i*h + x0, sampled in half steps
    chebyshev_nodes,  // the Chebyshev nodes of such a grid's span: a node set
    node_file,        // the nodes of --nodes: a node set
    table,            // the nodes and values of --data: no function to sample
};

struct RunInput {
    InputKind kind = InputKind::uniform_grid;
    bool at_prompts = false;       // the grid is typed at the prompts: the title
                                   // before them, a key wait at the end
    const Function* fn = nullptr;  // the function sampled; none for a table
    const char* file_name = nullptr;  // the node file or the table, as given
    Grid grid{0, 0.0, 0.0};        // the grid typed or given, which names the run
    Knots knots;
    Table table;                   // a table's values, slopes and weights; its x are the knots
    std::optional<std::vector<double>> at_points;  // the points of --at once read,
                                                   // until the samples take them

    // The grid whose half-step walk gives the sample points, or none.
    const Grid* walk_grid() const { return kind == InputKind::uniform_grid ? &grid : nullptr; }
};

// Resolves the command line's input into its kind and reads what the
// command line names: the grid as arguments, the node file or the table;
// where the grid is to be typed, a file of --at points. Returns
// EXIT_SUCCESS, or the status of the refusal written.
int read_given_input(const CommandLine& line, RunInput& input);

// Completes the input: where the grid is typed, the title and the prompts,
// each value refused as soon as it is read; then the nodes of a grid.
// Returns EXIT_SUCCESS, or the status of the refusal written.
int complete_input(const CommandLine& line, RunInput& input);

// The points of --at, read once (here, where the grid was not typed) and
// checked against the nodes, which the points and the ends of --integral
// must lie within unless --extrapolate lets them out. False with the
// refusal written.
bool take_at_points(const CommandLine& line, RunInput& input);
