#include "svg_plot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "clip.h"
#include "dense.h"
#include "layout.h"
#include "panels.h"
#include "scene.h"
#include "text_metrics.h"
#include "xml_text.h"

using namespace plot_detail;

namespace {

// The picture from the top down: the heading, the panel of values, the
// panel of errors (or of the smoothing spline's residuals), the order
// study's panel when it ran; then the document around them, with the clip
// paths of the panels' areas, into `svg`. Returns where it put what.
PlotGeometry compose(const PlotData& data, std::string& svg) {
    const bool study = data.order_row_count > 0;
    const ShownSpan shown = shown_span(data);
    std::vector<double> node_value = node_values(data);
    Gathered g = gather(data, shown, node_value);

    // The axes' labels decide how far right the panels start.
    const YAxis v_axis = value_axis(g.value_range);
    // A table's smoothing spline has its residuals in the lower panel.
    const bool residuals = data.residuals != nullptr;
    const YAxis e_axis = residuals ? value_axis(residual_range(data))
                                   : decade_axis({g.floor_decade, g.top_decade, 0, 0});
    const StudyAxes s_axes =
        study ? study_axes(data.order_rows, data.order_row_count, data.splines->size()) : StudyAxes{};
    const YAxis s_axis = study ? decade_axis(s_axes.errors) : YAxis{};
    double widest = std::max(widest_label(v_axis), widest_label(e_axis));
    widest = std::max(widest, widest_label(s_axis));
    const double left = std::max(LEAST_LEFT, std::ceil(AXIS_TITLE_X + TEXT_DESCENT * FONT + 4 + widest + 8));
    const Page page = page_of(data, shown, left);

    Scene scene;
    const std::string title = put_title(scene, data);
    put_subtitle(scene, data);
    const NodeMarks marks = node_marks(data, std::move(node_value), page.x, g.value_range);
    const double legend_end = put_run_legend(scene, page, marks);

    const PanelPlace values =
        put_values_panel(scene, page, g, v_axis, marks, legend_end + PANEL_TITLE_AFTER + PANEL_TITLE_RISE);
    const double lower_top = values.last_line + PANEL_TITLE_AFTER + PANEL_TITLE_RISE;
    const PanelPlace errors = residuals ? put_residuals_panel(scene, page, e_axis, lower_top)
                                        : put_errors_panel(scene, page, g, e_axis, lower_top);
    double y = errors.last_line;

    std::string clips;
    put_clip(clips, "values-area", left, values.top, values.bottom);
    put_clip(clips, "errors-area", left, errors.top, errors.bottom);
    if (study) {
        const double study_top = y + PANEL_TITLE_AFTER + PANEL_TITLE_RISE;
        put_clip(clips, "orders-area", left, study_top, study_top + STUDY_HEIGHT);
        y = put_study_panel(scene, page, s_axes, s_axis, study_top);
    }
    const double page_height = y + PAGE_END_BELOW;

    const std::string width = coordinate(WIDTH);
    const std::string height = coordinate(page_height);
    svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height +
          "\" viewBox=\"0 0 " + width + " " + height +
          "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"12\" fill=\"#222\">\n"
          "<title>" + xml_text(title) + "</title>\n"
          "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n<defs>\n" + clips + "</defs>\n" +
          scene.svg + "</svg>\n";
    return {WIDTH, page_height, page.x_first, page.x, values.map, errors.map, g.dense_points,
            std::move(scene.boxes), std::move(scene.study_lines)};
}

}  // namespace

PlotGeometry plot_geometry(const PlotData& data) {
    std::string svg;
    return compose(data, svg);
}

void write_svg_plot(std::ostream& out, const PlotData& data) {
    std::string svg;
    compose(data, svg);
    out << svg;
}
