// The legend under the title: a stroke for each curve, the marks of the
// nodes and of the sample points, each with its text.
#pragma once

#include <string>
#include <vector>

#include "scene.h"

namespace plot_detail {

struct LegendEntry {
    enum Kind { stroke, node, node_tick, sample, at_point } kind;
    CurveStyle style;   // for a stroke
    bool with_marker;   // a stroke that also shows the study's marker
    std::string text;
};

// Lays the entries out in rows under the title and draws them; returns the
// baseline of the last row. One row starts over the panels' left edge, or
// further left where that keeps it on the page; entries that do not fit
// one row wrap to more, each starting at the panels' edge.
double put_legend(Scene& scene, std::vector<LegendEntry> entries, double left);

}  // namespace plot_detail
