// The command line: options from a small table, and the grid as three
// arguments N x0 h read by the same rules as the prompts.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "function.h"
#include "grid_check.h"
#include "messages.h"
#include "point_list.h"
#include "sampling.h"

// The largest node count of the typed grid, at the prompts or as
// arguments. Only the grid's reader knows it; node sets, tables and the
// order study's refined grids are not bound by it.
constexpr int TABLE_CAPACITY = 50;

// What a run is asked to do.
enum class Action {
    interactive,          // no grid arguments: prompts and the key wait
    grid_from_arguments,  // N x0 h given: no prompts, no key wait
    nodes_from_file,      // --nodes FILE: no prompts, no key wait
    data_from_file,       // --data FILE: no prompts, no key wait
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
    plot_to_standard_output,  // --plot -: the picture goes to a file only
    nodes_with_grid,          // --nodes and grid arguments
    nodes_with_chebyshev,     // --nodes and --chebyshev
    bad_ends,                 // --ends=KIND with an unknown KIND
    bad_slopes,               // --slopes=RULE with an unknown RULE
    data_with_function,       // --data and --function
    data_with_nodes,          // --data and --nodes
    data_with_chebyshev,      // --data and --chebyshev
    data_with_grid,           // --data and grid arguments
    data_with_orders,         // --data and --orders: no function to measure against
    second_ends_with_data,    // --data and --ends=second: no f'' at the ends
    columns_without_data,     // --columns without --data
    slopes_without_data,      // --slopes without --data
    two_standard_outputs,     // more than one of --csv -, --json -
    standard_output_needs_grid,  // --csv - or --json - with the grid to be typed
    unknown_language,         // --lang=LANG with LANG neither en nor ru
    at_empty,                 // --at= with no point
    at_not_a_number,          // a point of --at's list that is not a finite number
    at_bad_range,             // --at=A:B:COUNT malformed, or A or B not a finite number
    at_bad_count,             // COUNT not a whole number from 1 to MOST_RANGE_POINTS
    at_step_not_finite,       // (B - A)/(COUNT - 1) beyond the doubles
    at_input_with_nodes,      // --at=@- and --nodes -
    at_input_with_data,       // --at=@- and --data -
    at_input_with_prompts,    // --at=@- and the grid typed at the prompts
    bad_derivative,           // --derivative=K with K not 0, 1, 2 or 3
    bad_integral,             // --integral=A:B malformed, or A or B not a finite number
    extrapolate_alone,        // --extrapolate without --at or --integral
    unknown_spline,           // a name in --splines that is not S3, S3H, S2 or S3s
    no_splines,               // --splines= with no name
    decimal_comma_without_csv,  // --decimal-comma and no --csv to write so
    bad_smooth,               // --smooth=LAMBDA with LAMBDA not gcv nor a finite number >= 0
    smooth_without_data,      // --smooth without --data
    weights_without_smooth,   // --weights without --smooth
    smoothing_spline_not_made,  // --splines names S3s without --smooth
};

// Where the points of --at come from.
enum class PointsKind {
    none,   // no --at: the run's own sample points
    list,   // --at=0.5,1.25,2
    range,  // --at=A:B:COUNT
    file,   // --at=@FILE
};

struct PointsSource {
    PointsKind kind = PointsKind::none;
    std::vector<double> list;  // list: the points in the order typed
    PointRange range;          // range
    const char* file = nullptr;  // file: its name ("-": standard input)
};

// The splines of a run without --splines; with --smooth S3s as well.
constexpr unsigned ALL_SPLINES = spline_bit(SplineName::S3) | spline_bit(SplineName::S3H) |
                                 spline_bit(SplineName::S2);

// How --smooth chooses the smoothing spline's lambda.
enum class SmoothChoice {
    none,   // no --smooth: no smoothing spline
    gcv,    // --smooth, --smooth=gcv: by generalized cross-validation
    given,  // --smooth=LAMBDA
};

struct CommandLine {
    Action action;
    const char* grid_arguments[3];  // N, x0 and h as typed
    int grid_argument_count;        // grid arguments seen, also beyond three
    const char* plot_file;          // --plot FILE, or nullptr
    int order_rows;                 // rows of --orders[=ROWS]; 0 for no study
    Function function;              // --function EXPR, else the built-in sin x
    bool function_given;            // --function was given
    const char* nodes_file;         // --nodes FILE ("-": standard input), or nullptr
    bool chebyshev;                 // --chebyshev
    EndKind ends;                   // --ends=KIND, else second (not-a-knot with data)
    bool ends_given;
    const char* data_file;          // --data FILE ("-": standard input), or nullptr
    const char* columns;            // --columns X,Y[,DY] as typed, or nullptr
    SlopeRule slopes;               // --slopes=RULE, else parabola
    bool slopes_given;
    const char* csv_file;           // --csv FILE ("-": standard output), or nullptr
    const char* json_file;          // --json FILE ("-": standard output), or nullptr
    PointsSource at;                // --at POINTS; kind none without it
    int derivative;                 // --derivative=K, 0..3; 0 without it
    bool derivative_given;
    bool integral_given;            // --integral=A:B
    double integral_a;
    double integral_b;
    bool extrapolate;               // --extrapolate
    unsigned splines;               // --splines=LIST as spline_bit()s; ALL_SPLINES without it
                                    // (and S3s with --smooth)
    bool splines_given;
    bool decimal_comma;             // --decimal-comma: the CSV split by ';', ',' the point
    SmoothChoice smooth;            // --smooth[=gcv|LAMBDA]; none without it
    double smooth_lambda;           // --smooth=LAMBDA: a finite number >= 0 (never -0)
    const char* weights;            // --weights COLUMN as typed, or nullptr
    UsageError error;
    const char* offending;     // the option or value a usage error names
    std::string offending_piece;  // the piece of a value it names (a point, a count, a name)
    ParseError parse_error;    // where --function's expression went wrong
};

// The name of an end kind as --ends takes it and the data files show it.
const char* end_kind_name(EndKind kind);

// The name of a slope rule as --slopes takes it and the data files show it.
const char* slope_rule_name(SlopeRule rule);

// The splines of `bits` (spline_bit()s) in the order the output keeps.
std::vector<SplineName> chosen_splines(unsigned bits);

// True for "-", which names standard input for a file read and standard
// output for a file written.
bool names_standard_stream(const char* file);

// True when standard output carries a data file (--csv - or --json -): the
// report is then not written.
bool output_to_standard_output(const CommandLine& line);

// Reads argv[1..argc-1]. Options come before, between or after the grid
// arguments; "--" ends them. An argument is an option when it starts with '-'
// and the next character is neither a digit nor '.' nor ',', so "-2.5" is a
// number. --lang is checked here; choose_language takes its value.
// --help, -h and --version act at once; a later argument is not looked at.
// --function's expression is parsed here, so that a malformed one is a
// usage error found before anything is written.
CommandLine parse_command_line(int argc, const char* const* argv);

// The language of the run: that of the last --lang=LANG (or --lang LANG)
// before "--" whose LANG is en or ru, wherever it stands; else that which
// `environment` (SPLINES_LANG, may be null) names as en or ru; else Russian.
// An unknown LANG is left for parse_command_line to refuse.
Language choose_language(int argc, const char* const* argv, const char* environment);

// A refusal of a grid value or of the grid: the message that tells it, or
// none when it can be used.
using GridRefusal = std::optional<Message>;

// The three values of the grid, in the order they are given.
enum class GridValue { node_count = 0, start = 1, step = 2 };

// The longest typed piece that is kept whole and read as an argument is:
// far beyond any number a person types. A longer piece is read on in
// bounded memory, reduced as it comes to a short text of the same number,
// so that endless input without a blank never fills memory and still gets
// the answer that the same text as an argument would get. Arguments need
// no bound: the system bounds them.
constexpr std::size_t TYPED_VALUE_MOST_LENGTH = std::size_t{1} << 20;

// Reads `text` as the grid's `value` into `grid`: it must be wholly a number,
// N a whole decimal, x0 and h in the classic locale's form or with a
// decimal comma in place of the full stop (0,5), with nothing before or
// after. Returns no refusal, or that value's own, or for a step written as
// a decimal beyond the doubles (1e400) or below them (1e-400) the one that
// says so.
GridRefusal read_grid_value(GridValue value, const char* text, Grid& grid);

// Reads the next piece of typed input as the grid's `value`, by the rule of
// read_grid_value. Pieces are split at blanks and line ends (the classic
// locale's white space), which are skipped before a piece; the one that ends
// it is left in `in`. Returns no refusal, the value's refusal, or
// INPUT_ENDED when the input ends before the piece begins. A piece is
// refused as soon as it cannot be the value's any more: a zero byte, or
// past TYPED_VALUE_MOST_LENGTH a character that no number of its form has
// there.
GridRefusal read_typed_grid_value(std::istream& in, GridValue value, Grid& grid);

// The refusal that names `fault`; none for GridFault::none.
GridRefusal grid_refusal(GridFault fault);

// Reads the three grid arguments into `grid` as read_grid_value does, then
// checks the grid as a whole. Returns no refusal when it can be used, else
// the refusal for its first fault.
GridRefusal read_grid_arguments(const char* const (&arguments)[3], Grid& grid);
