// The panels of the picture, each drawn into the scene below the one
// before it.
#pragma once

#include <vector>

#include "axis.h"
#include "layout.h"
#include "scene.h"
#include "svg_plot.h"

namespace plot_detail {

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
double put_study_panel(Scene& scene, const PlotTexts& texts, const SplineList& list,
                       const std::vector<CurveStyle>& styles, const OrderRow* rows, int row_count,
                       const StudyAxes& axes, const YAxis& e_axis, double left, double top);

}  // namespace plot_detail
