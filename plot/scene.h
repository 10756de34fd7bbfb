// The picture's own pieces, shared by its files and by nothing outside
// plot/: the page's geometry, the curves and their styles, and the scene the
// panels draw into, which keeps the box of every text and mark it holds.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "spline_list.h"
#include "svg_plot.h"

namespace plot_detail {

// ---- Page geometry (pixels) --------------------------------------------------

constexpr double WIDTH = 900;
constexpr double PAGE_MARGIN = 8;  // no text comes nearer the page's edge
constexpr double LEAST_LEFT = 92;  // the panels' left edge, unless the axis labels need more
constexpr double RIGHT = 880;
constexpr double FONT = 12;
constexpr double AXIS_TITLE_X = 22;  // baseline of the rotated axis titles

// Lines from the top: the title, the means, the legend's rows.
constexpr double TITLE_Y = 26;
constexpr double TITLE_SIZE = 17;
constexpr double LEAST_TITLE_SIZE = 11;
constexpr double SUBTITLE_Y = 46;
constexpr double LEGEND_Y = 72;
constexpr double LEGEND_ROW = 18;

// A panel: its title this far below the line above it and this far above
// its frame; under the frame the tick labels, the axis title and the notes.
constexpr double PANEL_TITLE_AFTER = 26;
constexpr double PANEL_TITLE_RISE = 6;
constexpr double VALUES_HEIGHT = 236;
constexpr double ERRORS_HEIGHT = 210;
constexpr double STUDY_HEIGHT = 234;
constexpr double TICK_LABELS_BELOW = 18;
constexpr double AXIS_TITLE_BELOW = 34;
constexpr double FIRST_NOTE_BELOW = 52;
constexpr double NOTE_ROW = 16;
constexpr double PAGE_END_BELOW = 14;  // from the last line to the page's bottom

// ---- The curves --------------------------------------------------------------

// Curve 0 is the function; the run's splines follow it in the list's order.
constexpr int CURVE_F = 0;
inline int curve_of(std::size_t spline) { return static_cast<int>(spline) + 1; }
inline std::size_t spline_of(int curve) { return static_cast<std::size_t>(curve - 1); }

// The study's marker of a spline's rows, a shape of its own for greyscale prints.
enum class Marker { circle, square, diamond };

struct CurveStyle {
    const char* id;
    const char* colour;  // Okabe-Ito colours, told apart by colour-blind readers
    const char* dashes;  // and a dash pattern of each one's own, for greyscale
    double width;
    Marker marker;
};

inline constexpr CurveStyle FUNCTION_STYLE = {"F", "#000000", "none", 2.4, Marker::circle};

// The styles of the curves of `list`: the function's, then each spline's
// (one without a style of its own is drawn grey and dotted).
std::vector<CurveStyle> curve_styles(const SplineList& list);

// ---- The scene: what is drawn, and the boxes it takes ---------------------------

enum class Anchor { start, middle, end };

struct TextStyle {
    double size = FONT;
    bool bold = false;
    Anchor anchor = Anchor::start;
    const char* attributes = "";  // more attributes, each with a leading blank
};

struct Scene {
    std::string svg;
    std::vector<PlotBox> boxes;
    std::vector<PlotSegment> study_lines;

    void mark(const char* what, double left, double top, double right, double bottom) {
        boxes.push_back({PlotBoxKind::mark, what, left, top, right, bottom});
    }
};

// Draws `text` at (x, y) and keeps its box.
void put_text(Scene& scene, double x, double y, const std::string& text, const TextStyle& style = {});

// An axis title turned upwards, centred on `middle`.
void put_vertical_text(Scene& scene, double x, double middle, const std::string& text);

// The largest font size up to `size` (not below `least`) at which `text`
// takes at most `room` pixels.
double fitting_size(const std::string& text, double size, double least, bool bold, double room);

// A line of text that begins at `x` and must end by the page's margin:
// smaller where it would not fit.
void put_fitted_text(Scene& scene, double x, double y, const std::string& text, TextStyle style);

// ---- Marks -------------------------------------------------------------------

// A node's circle centred on (px, py).
void put_node(Scene& scene, double px, double py, const char* what = "node");

// A node too close to a neighbour for a circle: a short tick down from `top`.
void put_node_tick(Scene& scene, double px, double top, const char* what = "node-tick");

// A sample point's triangle, its base at `base`.
void put_sample(Scene& scene, double px, double base, const char* what = "sample");

// Where a curve leaves the panel: a small triangle in its colour, its tip
// on the frame, pointing the way the curve goes on.
void put_cut(Scene& scene, const char* colour, double px, double edge, bool top);

// Markers of the study's rows, one shape per spline for greyscale prints.
void put_row_marker(Scene& scene, const CurveStyle& style, double px, double py, const char* what);

// A legend's stroke of a curve's style from x1 to x2 at height y.
void put_stroke(Scene& scene, const CurveStyle& style, double x1, double x2, double y);

// A curve's path `d` in its style, under the element id `id`.
void put_path(Scene& scene, const std::string& id, const CurveStyle& style, const std::string& d);

}  // namespace plot_detail
