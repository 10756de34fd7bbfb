#include "panels.h"

namespace plot_detail {

Page page_of(const PlotData& data, double left) {
    const ShownSpan shown = shown_span(data);
    const double x_first = shown.first;
    const double span = shown.last - x_first;
    return {data, curve_styles(*data.splines), left, x_first, span, AxisMap{0.0, span, left, RIGHT},
            choose_x_ticks(x_first, x_first + span, RIGHT - left)};
}

void put_run_x_axis(Scene& scene, const Page& page, double top, double bottom) {
    const auto place = [&](long long i) { return to_pixel(page.x, tick_value(page.x_ticks, i) - page.x_first); };
    const auto label = [&](long long i) { return tick_label(page.x_ticks, i); };
    put_x_axis(scene, page.x_ticks, page.left, top, bottom, place, label);
}

}  // namespace plot_detail
