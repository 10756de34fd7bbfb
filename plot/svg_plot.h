// The picture of a run: the function and the three splines over the grid,
// and their absolute errors on a logarithmic scale, as a standalone SVG.
#pragma once

#include <ostream>

#include "accuracy.h"
#include "axis.h"
#include "orders.h"
#include "spline.h"

// Everything the picture shows. The splines are those the builders made on
// `knots`; the sample points and means are those the report prints; the
// rows are those of the order study, none when it did not run. The picture
// evaluates `fn` itself at its dense points: give it a copy whose record of
// undefined points may be written.
struct PlotData {
    const Function* fn;
    Grid grid;  // the typed grid, for the title
    const Knots* knots;
    const SplineSet* splines;
    const Samples* samples;
    const OrderRow* order_rows = nullptr;
    int order_row_count = 0;
};

// The picture's words in the caller's language, UTF-8. The labels F, S3,
// S3H and S2, the numbers and the typed function are the picture's own.
struct PlotLabels {
    const char* cubic;          // the legend's names after "S3 — ", "S3H — ", "S2 — "
    const char* hermite;
    const char* parabolic;
    const char* nodes;          // the legend's names of the node and sample marks
    const char* sample_points;
    const char* splines_of;     // the title: this, the function, ": " and the grid
    const char* mean_errors;    // the line under it: this, then "S3e = ..."
    const char* no_sample_points;  // that line when no sample point fell inside
    const char* values_panel;   // the panels' headings
    const char* errors_panel;
    const char* study_panel;
    const char* zero_rows;      // under the study: this, then "S3 — 2, ..."
    const char* refused_rows;   // this, then the count of refused rows
};

// Where things go. Along x the map takes offsets from x0, so that a fine
// grid far from 0 keeps its resolution; `values` maps function values,
// `errors` the decimal logarithm of an error, which is drawn no lower than
// errors.lo (zero errors sit on that floor).
struct PlotLayout {
    AxisMap x;
    AxisMap values;
    AxisMap errors;
    int points_per_interval;  // each interval is drawn at this many + 1 points
    bool finite;              // every value drawn, and every error, is finite
};

// Lays out the picture of `data`. Requires the tables filled for a grid
// that the program's checks accept.
PlotLayout plot_layout(const PlotData& data);

// Writes the picture of `data`, in the words of `labels`, to `out` as a
// UTF-8 SVG document of 900 x 700 with a viewBox; with order rows, 900 x
// 1000, a third panel showing the largest errors against the step on
// log-log axes. The same requirements as plot_layout. False when a value to
// be drawn is not finite; what was written is then of no use.
bool write_svg_plot(std::ostream& out, const PlotData& data, const PlotLabels& labels);
