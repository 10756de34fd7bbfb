// The picture of a run: the function (or the data) and the three splines,
// their errors (or how far they part) on a logarithmic scale, and the order
// study when it ran, as a standalone SVG.
#pragma once

#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "accuracy.h"
#include "axis.h"
#include "knots.h"
#include "orders.h"
#include "spline_list.h"

// Every text the picture shows, UTF-8, given by its caller: the picture
// has no words of its own. In a template, {name} stands for a value the
// picture fills in: {f} the function as the title names it, {N} the node
// count, {x0} and {h} the typed grid, {a} and {b} the ends of the span,
// {file} a file's name, {list} what a line lists (the means, the splines
// compared, the rows a note counts) and {count} how many, {K} the order of
// the derivative shown and {p} its primes (', '', '''), {first} the label
// of the spline the others are compared with. Every one is required.
struct PlotTexts {
    const char* title_grid;
    const char* title_chebyshev;
    const char* title_node_file;
    const char* title_node_input;
    const char* title_data_file;
    const char* title_data_input;
    const char* builtin_function;
    const char* typed_function;

    const char* means;  // {list}: "S3e = 0.001, S3He = ..."
    const char* no_means;
    const char* data_subtitle;
    const char* residuals_subtitle;  // a table with its smoothing spline's residuals
    const char* list_and;  // between the last two of a list: " и ", " and "

    const char* legend_function;
    // Each spline's legend, by its label; a spline without one is named by its label.
    std::vector<std::pair<const char*, const char*>> legend_splines;
    const char* legend_nodes;
    const char* legend_data;
    const char* legend_samples;
    // Nodes and data points too close to a neighbour for a circle: ticks.
    const char* legend_crowded_nodes;
    const char* legend_crowded_data;
    const char* legend_at_points;  // the marks of the points of --at on the curves

    const char* values_title;
    const char* values_axis;
    const char* data_values_title;
    const char* data_values_axis;
    const char* x_axis;
    const char* errors_title;
    const char* errors_axis;
    const char* differences_title;     // {list}: "|S3H − S3| and |S2 − S3|"
    const char* no_differences_title;  // a table with one spline: nothing to compare
    const char* differences_axis;      // {p}, {first}
    // The lower panel of a table's smoothing spline: its residuals.
    const char* residuals_title;
    const char* residuals_axis;
    const char* residuals_note;  // too many for a stem each: a stroke per pixel column
    // The panels of the K-th derivative (--derivative): {K}, {p}.
    const char* derivative_values_title;
    const char* derivative_values_axis;
    const char* derivative_data_values_title;
    const char* derivative_data_values_axis;
    const char* derivative_errors_title;
    const char* derivative_errors_axis;
    const char* study_title;
    const char* study_axis;
    const char* step_axis;

    // Notes under the panels; those that follow a mark explain it.
    const char* samples_note;
    const char* walk_samples_note;
    const char* cut_note;
    const char* gaps_note;
    const char* band_note;
    const char* zero_rows_note;
    const char* missing_rows_note;

    const char* legend_spline(const char* label) const {
        for (const auto& [name, text] : legend_splines) {
            if (std::strcmp(name, label) == 0) {
                return text;
            }
        }
        return label;
    }
};

// Where the run's nodes come from, as the title tells it.
enum class PlotNodes {
    grid,       // the typed grid, walked in half steps
    chebyshev,  // the Chebyshev nodes of the typed grid's span
    node_file,  // --nodes: file_name
    data_file,  // --data: file_name, fn null, node_values the table's y
};

// Everything the picture shows. The splines are those the builders made on
// `knots`; the sample points and means are those the report prints; the
// rows are those of the order study, none when it did not run. With a
// function the picture evaluates `fn` itself at its dense points, where a
// value that is not finite leaves a gap. A table has no function (fn null)
// and gives its values at the nodes in node_values. Where the samples are
// of a derivative (Samples::derivative), the curves and both panels are of
// that derivative; points given to the samples (--at) are marked on every
// curve, and those beyond the nodes widen the span drawn, the end pieces'
// polynomials carried out to them.
struct PlotData {
    const Function* fn;
    Grid grid;  // the typed grid, for the title
    const Knots* knots;
    const SplineList* splines;
    const Samples* samples;
    const OrderRow* order_rows = nullptr;
    int order_row_count = 0;
    PlotNodes nodes = PlotNodes::grid;
    const char* file_name = nullptr;      // as the user gave it; "-" for standard input
    const double* node_values = nullptr;  // a table's y, one per node
    // With a table's smoothing spline: y_i - S3s(x_i), one per node, which
    // the lower panel shows in place of how far the splines part.
    const double* residuals = nullptr;
    PlotTexts texts{};
};

// What the picture puts where, in pixels of its page (y downwards): every
// text and every mark by its box, the panels' frames, and the lines of the
// order study that its labels must keep clear of.
enum class PlotBoxKind { text, mark, frame };

struct PlotBox {
    PlotBoxKind kind;
    std::string what;  // the text itself, or the mark's or frame's name
    double left, top, right, bottom;
};

struct PlotSegment {
    double x1, y1, x2, y2;
};

// The maps take offsets from x_first along x, values in the upper panel
// and decimal logarithms in the lower one (errors.lo is its floor), or the
// residuals where the lower panel is theirs.
struct PlotGeometry {
    double width;
    double height;
    double x_first;
    AxisMap x;
    AxisMap values;
    AxisMap errors;
    std::size_t dense_points;  // points at which each curve was evaluated
    std::vector<PlotBox> boxes;
    std::vector<PlotSegment> study_lines;  // reference lines and rows' lines, as drawn
};

// Lays out the picture of `data` as write_svg_plot draws it. Requires the
// tables filled for nodes that the program's checks accept.
PlotGeometry plot_geometry(const PlotData& data);

// Writes the picture of `data` to `out` as a UTF-8 SVG document 900 pixels
// wide, as tall as its panels and notes need: 700 for a run without the
// order study, 1000 with it, when no extra note and legend row are needed.
// Points where the function is not finite leave gaps; nothing refuses.
void write_svg_plot(std::ostream& out, const PlotData& data);
