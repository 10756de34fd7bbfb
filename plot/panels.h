// The parts of the picture from the top down, each drawn into the scene
// below the one before it: the heading (title, means, legend), the panel of
// values, the panel of errors and the order study's panel.
#pragma once

#include <string>
#include <vector>

#include "axis.h"
#include "dense.h"
#include "layout.h"
#include "scene.h"
#include "svg_plot.h"

namespace plot_detail {

// What the heading and the panels of the run share: the run, its curves'
// styles, and the x axis over the panels' width, offsets from x_first.
struct Page {
    const PlotData& data;
    std::vector<CurveStyle> styles;
    double left;  // the panels' left edge
    double x_first;
    AxisMap x;  // offsets from x_first, [0, the span shown]
    Ticks x_ticks;
};

// The page of `data` over the span `shown` with the panels' left edge at `left`.
Page page_of(const PlotData& data, const ShownSpan& shown, double left);

// The x axis of the run under a panel whose frame spans [top, bottom].
void put_run_x_axis(Scene& scene, const Page& page, double top, double bottom);

// Opens the panel `id` whose frame spans [top, bottom]: its group, its
// bold title above the frame and the y axis `axis` (its map's pixels
// unset). Returns the axis's map onto the frame, y downwards.
AxisMap open_panel(Scene& scene, const Page& page, const char* id, const std::string& title, const YAxis& axis,
                   double top, double bottom);

// Closes the panel `id` that open_panel opened: its frame, its axes'
// titles, the end of its group.
void close_panel(Scene& scene, const Page& page, const char* id, double top, double bottom,
                 const std::string& y_title, const std::string& x_title);

// ---- The heading ----

// The title centred at the top, its names cut and its size lessened until
// it fits; returns its text.
std::string put_title(Scene& scene, const PlotData& data);

// The line under the title: the mean errors, or what a table's lower panel shows.
void put_subtitle(Scene& scene, const PlotData& data);

// The legend of the curves, the nodes' marks and the sample points; returns
// the baseline of its last row.
double put_run_legend(Scene& scene, const Page& page, const NodeMarks& marks);

// ---- The panels of the run ----

// Where a panel went: its map of values (y downwards), its frame's top and
// bottom, and the baseline of the last note under it.
struct PanelPlace {
    AxisMap map;
    double top;
    double bottom;
    double last_line;
};

// The function (or the data) and the splines from `g`, with the nodes by
// `marks` and the printed sample points, on `axis` (its map's pixels unset),
// the frame's top at `top`; the notes under it say what its marks mean.
PanelPlace put_values_panel(Scene& scene, const Page& page, Gathered& g, const YAxis& axis,
                            const NodeMarks& marks, double top);

// The errors (or how far the splines part) from `g` on the decades of
// `axis` (its map's pixels unset), the frame's top at `top`: a line for the
// largest in each pixel column and a band down to the least; a note under it.
PanelPlace put_errors_panel(Scene& scene, const Page& page, const Gathered& g, const YAxis& axis,
                            double top);

// The residuals' range: symmetric about 0, a little beyond the farthest.
AxisMap residual_range(const PlotData& data);

// The residuals y_i - S3s(x_i) of a table's smoothing spline on `axis`
// (its map's pixels unset), the frame's top at `top`, about a line at 0:
// each one as a stem with a dot on a short table, on a long one a stroke
// per pixel column from the least to the largest there.
PanelPlace put_residuals_panel(Scene& scene, const Page& page, const YAxis& axis, double top);

// ---- The order study ----

struct StudyAxes {
    AxisMap steps;   // decades of h
    AxisMap errors;  // decades of E
};

// True when the study's row has a place on its logarithmic axes for the spline.
bool row_shown(const OrderRow& row, std::size_t spline);

// The decades of h and of E that hold the rows shown.
StudyAxes study_axes(const OrderRow* rows, int row_count, std::size_t splines);

// The largest error E of each spline against the step h, both on decades:
// a marker per row joined by a line in the spline's style, and lines of
// slope 4 and 3 through the first drawn S3 and S2 points to read the
// orders against, each labelled in clear space beside it. Rows that were
// not evaluated or whose error is exactly zero have no place on these
// axes; lines under the panel count them. Returns the last line's baseline.
// The rows are the page's run's; `e_axis` is the axis of axes.errors.
double put_study_panel(Scene& scene, const Page& page, const StudyAxes& axes, const YAxis& e_axis, double top);

}  // namespace plot_detail
