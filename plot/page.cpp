/*
 * Builds the Page that a run's panels share, and brackets the drawing of each panel. open_panel
 * leaves an SVG group open that close_panel ends, so the calls must pair up, with the curves drawn
 * between them; the frame then lies over the curves.
 */
#include "panels.h"

namespace plot_detail {

// The Page keeps a reference to `data`, which must outlive it.
Page page_of(const PlotData& data, const ShownSpan& shown, double left) {
    const double x_first = shown.first;
    const double span = shown.last - x_first;
    return {data, curve_styles(*data.splines), left, x_first, AxisMap{0.0, span, left, RIGHT},
            choose_x_ticks(x_first, x_first + span, RIGHT - left)};
}

void put_run_x_axis(Scene& scene, const Page& page, double top, double bottom) {
    // Ticks are chosen on x itself but the map takes offsets, hence the subtraction.
    const auto place = [&](long long i) { return to_pixel(page.x, tick_value(page.x_ticks, i) - page.x_first); };
    const auto label = [&](long long i) { return tick_label(page.x_ticks, i); };
    put_x_axis(scene, page.x_ticks, page.left, top, bottom, place, label);
}

AxisMap open_panel(Scene& scene, const Page& page, const char* id, const std::string& title, const YAxis& axis,
                   double top, double bottom) {
    YAxis shown = axis;
    // The least value goes to the bottom pixel, since SVG's y grows downwards.
    shown.map = {axis.map.lo, axis.map.hi, bottom, top};
    scene.svg += std::string("<g id=\"") + id + "\">\n";
    put_fitted_text(scene, page.left, top - PANEL_TITLE_RISE, title, TextStyle{FONT, true});
    put_y_axis(scene, page.left, shown);
    return shown.map;
}

void close_panel(Scene& scene, const Page& page, const char* id, double top, double bottom,
                 const std::string& y_title, const std::string& x_title) {
    put_frame(scene, id, page.left, top, bottom, y_title, x_title);
    scene.svg += "</g>\n";
}

}  // namespace plot_detail
