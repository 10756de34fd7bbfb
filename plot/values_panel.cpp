/*
 * Draws the upper panel: the curves of the function and the splines, or of their derivative, with
 * the nodes, the sample points and the notes below. The curves gathered earlier are clipped to the
 * panel's range and drawn inside a clip group; the marks follow outside it, so that they lie over
 * the curves and are not trimmed at the edge. Clipping also tells whether a curve was cut or
 * broken, which decides the notes. Marks are thinned by pixel, which bounds their number however
 * many points there are.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "curves.h"
#include "panels.h"
#include "xml_text.h"

namespace plot_detail {

namespace {

// True when the half-step walk skipped a point: two printed points more
// than a step and a half of h/2 apart, or the first not at x0 + h/2.
bool walk_has_holes(const PlotData& data) {
    const SamplePlaces& places = data.samples->places;
    const Knots& knots = *data.knots;
    const double half = data.grid.h * 0.5;
    // Points given by the user follow no walk, so gaps between them mean nothing.
    if (places.size() == 0 || places.is_given()) {
        return false;
    }
    // With h = 0.1 the walk steps by 0.05 and the limit is 0.075: a regular step passes despite
    // rounding, while one skipped point leaves 0.1 and is found.
    if (places.at(knots, 0).x - knots.x().front() > 1.5 * half) {
        return true;
    }
    for (std::size_t k = 1; k < places.size(); ++k) {
        if (places.at(knots, k).x - places.at(knots, k - 1).x > 1.5 * half) {
            return true;
        }
    }
    return false;
}

// The marks of the points of --at on every curve, their values those the
// report prints, in each curve's marker: at most one a cell of
// AT_MARK_CELL pixels a side per curve, so that a million points make a
// few thousand marks. A value outside the panel's range has none.
constexpr double AT_MARK_CELL = 4;

void put_at_marks(Scene& scene, const Page& page, const AxisMap& values, int curves) {
    const PlotData& data = page.data;
    const SampleReader reader(*data.knots, *data.splines, *data.samples);
    const bool function = data.fn != nullptr;
    // Two spare columns cover the truncation here and the rounding to the nearest cell below: a
    // width of 10 pixels gives 2 + 2 = 4 columns, and its right edge falls in column 3.
    const std::size_t columns = static_cast<std::size_t>((RIGHT - page.left) / AT_MARK_CELL) + 2;
    const std::size_t rows = static_cast<std::size_t>(VALUES_HEIGHT / AT_MARK_CELL) + 2;
    // A grid of its own for each curve, so that a mark on one does not suppress a mark on another
    // at the same place.
    std::vector<std::vector<bool>> taken(static_cast<std::size_t>(curves), std::vector<bool>(columns * rows));
    for (std::size_t k = 0; k < reader.size(); ++k) {
        const SamplePoint p = reader.point(k);
        const double px = to_pixel(page.x, p.x - page.x_first);
        // A table has no function values, so its loop starts at the first spline.
        for (int curve = function ? CURVE_F : curve_of(0); curve < curves; ++curve) {
            const double v = curve == CURVE_F ? p.F : p.S[spline_of(curve)];
            // The range is tested before any pixel is computed, which also keeps NaN and infinity
            // out of the conversions to cell indices.
            if (!(std::isfinite(v) && v >= values.lo && v <= values.hi)) {
                continue;
            }
            const double py = to_pixel(values, v);
            // Adding 0.5 rounds to the nearest cell: a point 3 pixels from the left edge gives
            // 1.25, so column 1. Rows are counted the same way down from the pixel of the range's
            // upper end.
            const auto column = static_cast<std::size_t>((px - page.left) / AT_MARK_CELL + 0.5);
            const auto row = static_cast<std::size_t>((py - values.pixel_hi) / AT_MARK_CELL + 0.5);
            std::vector<bool>& cells = taken[static_cast<std::size_t>(curve)];
            // The first point in a cell keeps it; later ones there are dropped for this curve.
            if (column < columns && row < rows && !cells[row * columns + column]) {
                cells[row * columns + column] = true;
                put_row_marker(scene, page.styles[static_cast<std::size_t>(curve)], px, py, "at-point");
            }
        }
    }
}

}  // namespace

// Takes g by mutable reference because finishing its curves needs access to change them. The
// result carries the value map and the y of the last note, below which the caller places the next
// panel.
PanelPlace put_values_panel(Scene& scene, const Page& page, Gathered& g, const YAxis& axis,
                            const NodeMarks& marks, double top) {
    const PlotData& data = page.data;
    const PlotTexts& texts = data.texts;
    const Knots& knots = *data.knots;
    const Samples& samples = *data.samples;
    const std::vector<CurveStyle>& styles = page.styles;
    const int curves = curve_of(data.splines->size());
    const bool function = data.fn != nullptr;
    const double left = page.left;
    const double x_first = page.x_first;
    const AxisMap& x = page.x;

    const double bottom = top + VALUES_HEIGHT;

    // With a derivative shown, its panel says so.
    const int order = shown_derivative(data);
    const std::vector<std::pair<const char*, std::string>> derivative = {
        {"K", std::to_string(order)}, {"p", primes_of(order)}};
    // Order 0 means the values themselves, whose titles are used as they stand; the derivative's
    // are templates filled with the order and its primes.
    const std::string title =
        order == 0 ? (function ? texts.values_title : texts.data_values_title)
                   : fill(function ? texts.derivative_values_title : texts.derivative_data_values_title,
                          derivative);
    const std::string axis_title =
        order == 0 ? (function ? texts.values_axis : texts.data_values_axis)
                   : fill(function ? texts.derivative_values_axis : texts.derivative_data_values_axis,
                          derivative);
    const AxisMap values = open_panel(scene, page, "values-panel", title, axis, top, bottom);
    put_run_x_axis(scene, page, top, bottom);
    const ValueWindow window{values.lo, values.hi, top, bottom, left, RIGHT, x.hi};
    // Sized for all curves, the function included. For a table the function's slot stays empty,
    // which lets the loop over the cuts start at CURVE_F regardless.
    std::vector<ClippedCurve> clipped(static_cast<std::size_t>(curves));
    bool cut = false;
    // Starts from the gaps already met while gathering; clipping can only add to them.
    bool broken = g.values_gap;
    scene.svg += "<g clip-path=\"url(#values-area)\">\n";
    for (int curve = function ? CURVE_F : curve_of(0); curve < curves; ++curve) {
        // Stays empty for the splines. For the function it evaluates at x_first + offset, because
        // the curves are held as offsets from x_first while the function takes x itself.
        std::function<double(double)> exact;
        if (curve == CURVE_F) {
            exact = [&](double offset) { return function_value(data, x_first + offset); };
        }
        clipped[static_cast<std::size_t>(curve)] =
            clip_curve(g.values[static_cast<std::size_t>(curve)].finish(), window, exact);
        const ClippedCurve& k = clipped[static_cast<std::size_t>(curve)];
        const CurveStyle& style = styles[static_cast<std::size_t>(curve)];
        put_path(scene, std::string("curve-") + style.id, style, k.path);
        cut = cut || !k.cuts.empty();
        broken = broken || k.broken;
    }
    scene.svg += "</g>\n";
    // Drawn after the group is closed, since these marks sit on the panel's upper or lower edge,
    // where the clip path would trim them.
    for (int curve = CURVE_F; curve < curves; ++curve) {
        for (const CurveCut& k : clipped[static_cast<std::size_t>(curve)].cuts) {
            put_cut(scene, styles[static_cast<std::size_t>(curve)].colour, k.px, k.top ? top : bottom, k.top);
        }
    }
    // Nodes and sample points, at most one mark of a kind per pixel column.
    long long last_circle = std::numeric_limits<long long>::min();
    // The smallest long long serves as no column yet, so the first mark of either kind is not held
    // back.
    long long last_tick = last_circle;
    for (std::size_t i = 0; i < knots.x().size(); ++i) {
        const double px = to_pixel(x, knots.x()[i] - x_first);
        const long long column = static_cast<long long>(std::floor(px));
        // Crowded nodes become ticks at the upper edge and get no circle, whatever their value.
        if (marks.tick[i]) {
            if (column != last_tick) {
                put_node_tick(scene, px, top);
                last_tick = column;
            }
            continue;
        }
        const double value = marks.value[i];
        // Only a circle really drawn claims its column, so a node out of range or without a finite
        // value does not hide the next one there.
        if (column != last_circle && std::isfinite(value) && value >= values.lo && value <= values.hi) {
            put_node(scene, px, to_pixel(values, value));
            last_circle = column;
        }
    }
    if (samples.places.is_given()) {
        put_at_marks(scene, page, values, curves);
    }
    // Points in any order (--at) may come back to a column: each column
    // keeps the mark of the first point in it.
    std::vector<bool> marked(static_cast<std::size_t>(WIDTH) + 2, false);
    for (std::size_t k = 0; k < samples.places.size(); ++k) {
        const double px = to_pixel(x, samples.places.at(knots, k).x - x_first);
        const double column = std::floor(px);
        // The bounds are checked while the column is still a double, because converting a negative
        // or too large value to an index would not give a usable one.
        if (column >= 0 && column < static_cast<double>(marked.size()) &&
            !marked[static_cast<std::size_t>(column)]) {
            put_sample(scene, px, bottom - 1);
            marked[static_cast<std::size_t>(column)] = true;
        }
    }
    close_panel(scene, page, "values-panel", top, bottom, axis_title, texts.x_axis);

    double y = bottom + FIRST_NOTE_BELOW;
    // Only a run on the typed grid is walked in half steps, so the other sources of nodes are not
    // searched for holes.
    const bool walk = data.nodes == PlotNodes::grid && walk_has_holes(data);
    // This note is always written, so the optional ones below can each step down by one row from
    // it.
    y = put_note(scene, left, y, NoteMark::sample, walk ? texts.walk_samples_note : texts.samples_note);
    if (cut) {
        y = put_note(scene, left, y + NOTE_ROW, NoteMark::cut, texts.cut_note);
    }
    if (broken) {
        y = put_note(scene, left, y + NOTE_ROW, NoteMark::none, texts.gaps_note);
    }
    return {values, top, bottom, y};
}

}  // namespace plot_detail
