// The frame of a panel: its axes with their ticks and labels, the frame
// and its titles, and the notes under it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "axis.h"
#include "scene.h"

namespace plot_detail {

// Ticks along x for [x0, x_last], as many as fit side by side with their
// labels (at most 9), with room for half a label beyond either end.
Ticks choose_x_ticks(double x0, double x_last, double room);

// A y axis: its map, ticks and the labels they read.
struct YAxis {
    AxisMap map;
    Ticks ticks;
    std::vector<std::string> labels;  // for ticks.first .. ticks.last
};

// The axis of values on `map`, about 7 ticks.
YAxis value_axis(const AxisMap& map);

// The axis of decades (decimal logarithms) on `map`, ticks on whole decades.
YAxis decade_axis(const AxisMap& map);

// The width of the axis's widest label.
double widest_label(const YAxis& axis);

// Grid lines, tick marks and labels of a y axis.
void put_y_axis(Scene& scene, double left, const YAxis& axis);

// Grid lines, tick marks and labels of an x axis under a panel; the ticks
// read `label(i)` and stand at `place(i)`. A label that would leave the
// page keeps to its edge instead.
void put_x_axis(Scene& scene, const Ticks& ticks, double left, double top, double bottom,
                const std::function<double(long long)>& place,
                const std::function<std::string(long long)>& label);

// The frame over a panel's curves and its axis titles.
void put_frame(Scene& scene, const char* name, double left, double top, double bottom,
               const std::string& y_title, const std::string& x_title);

enum class NoteMark { none, sample, cut, band };

// A note under a panel at baseline `y`, after its mark, wrapped at blanks
// to the page's margin. Returns the baseline of its last line.
double put_note(Scene& scene, double left, double y, NoteMark mark, const std::string& text);

}  // namespace plot_detail
