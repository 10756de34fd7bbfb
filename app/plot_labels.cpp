#include "plot_labels.h"

namespace {

PlotTexts english_texts() {
    PlotTexts t;
    t.title_grid = "Splines of {f}: N = {N}, x0 = {x0}, h = {h}";
    t.title_chebyshev = "Splines of {f}: N = {N}, Chebyshev nodes on [{a}, {b}]";
    t.title_node_file = "Splines of {f}: N = {N}, nodes from the file {file}";
    t.title_node_input = "Splines of {f}: N = {N}, nodes from standard input";
    t.title_data_file = "Splines of the data in the file {file}: N = {N}";
    t.title_data_input = "Splines of the data from standard input: N = {N}";
    t.builtin_function = "sin x";
    t.typed_function = "f(x) = {f}";
    t.means = "Mean error: S3e = {S3}, S3He = {S3H}, S2e = {S2}";
    t.no_means = "Mean error: no sample point fell inside the grid";
    t.data_subtitle = "No function: the lower panel shows how far apart the splines are";
    t.legend_function = "F = {f}";
    t.legend_splines = {{"S3", "S3 — cubic"}, {"S3H", "S3H — Hermite"}, {"S2", "S2 — parabolic"}};
    t.legend_nodes = "nodes";
    t.legend_data = "data points";
    t.legend_samples = "sample points";
    t.legend_crowded_nodes = "nodes too close for a circle";
    t.legend_crowded_data = "data points too close for a circle";
    t.values_title = "Function and splines";
    t.values_axis = "F(x), S(x)";
    t.data_values_title = "Data and splines";
    t.data_values_axis = "y, S(x)";
    t.x_axis = "x";
    t.errors_title = "Absolute error |F − S|, logarithmic scale (zeros on the lower edge)";
    t.errors_axis = "|F − S|";
    t.differences_title =
        "How far apart the splines are: |S3H − S3| and |S2 − S3|, logarithmic scale (zeros on "
        "the lower edge)";
    t.differences_axis = "|S − S3|";
    t.study_title = "Largest error E against the step h, logarithmic scales";
    t.study_axis = "E";
    t.step_axis = "h";
    t.samples_note = "— the points the report prints";
    t.walk_samples_note =
        "— the points the report prints; a hole in their row is a point of the half-step walk "
        "that lies in no interval";
    t.cut_note = "— the curve leaves the frame and goes on beyond it; the scale is chosen from "
                 "the values at the nodes and sample points";
    t.gaps_note =
        "Gaps in the curves: where the function is undefined or its values overflow a double";
    t.band_note = "Line: the largest value in each column of pixels; shading: from the smallest "
                  "to the largest";
    t.zero_rows_note =
        "Rows not shown for an error of exactly zero (no place on a logarithmic scale): {list}";
    t.missing_rows_note = "Rows not shown whose error was not computed (the report says why): {count}";
    return t;
}

}  // namespace

// Made when first asked for, not before the program starts: their lists
// take memory, and memory that runs out is told only once the run has begun.
const PlotTexts& plot_texts(Language language) {
    if (language == Language::english) {
        static const PlotTexts english = english_texts();
        return english;
    }
    static const PlotTexts russian{};  // the picture's own defaults are its Russian texts
    return russian;
}
