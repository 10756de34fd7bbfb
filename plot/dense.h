// What the run gives the picture: the dense points at which every curve is
// evaluated, walked once into what the panels draw, and the marks of the
// nodes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "axis.h"
#include "curves.h"
#include "svg_plot.h"

namespace plot_detail {

// The order of the derivative the picture shows (the samples'), 0 for the
// values, and the primes that name it: "", "'", "''", "'''".
int shown_derivative(const PlotData& data);
std::string primes_of(int order);

// F^(K) at x, K the order shown, without a record of where it is undefined.
double function_value(const PlotData& data, double x);

// The span the picture draws: the nodes', widened to the given points
// beyond them (--at with --extrapolate).
struct ShownSpan {
    double first;
    double last;
};
ShownSpan shown_span(const PlotData& data);

// What each node's mark stands at, node by node: the function (or its
// derivative) there, or the table's value; for a table's derivative, the
// first spline's, which passes through the data.
std::vector<double> node_values(const PlotData& data);

// Everything the panels draw, gathered in one walk over the dense points.
struct Gathered {
    std::size_t dense_points;
    std::vector<CurveReducer> values;  // per curve; CURVE_F unused without a function
    std::vector<BandReducer> lower;    // per curve, S3 to S2: errors, or parting from S3
    AxisMap value_range;
    double floor_decade;
    double top_decade;
    bool values_gap;  // some dense value of the function, or an error, is not finite
};

// The dense points over the span `shown` walked once: each curve reduced
// for its panel, the value range from `nodes` (the node_values) and the
// sample points, and the decades of the lower panel.
Gathered gather(const PlotData& data, const ShownSpan& shown, const std::vector<double>& nodes);

// How the nodes (or data points) are marked: each by its circle at (x, y),
// except those nearer a neighbour than a circle's size, which become ticks
// along the panel's top.
struct NodeMarks {
    std::vector<double> value;  // at each node
    std::vector<bool> tick;     // each node: a tick, not a circle
    bool circles = false;       // a node has a circle
    bool ticks = false;         // a node has a tick
};

// The marks of the nodes standing at `value` (the node_values, kept in
// the marks) on the x map `x` and a value axis of `range` over
// VALUES_HEIGHT pixels. Two neighbours are as far apart as their centres
// would be; a value that is not finite counts by x alone.
NodeMarks node_marks(const PlotData& data, std::vector<double> value, const AxisMap& x, const AxisMap& range);

}  // namespace plot_detail
