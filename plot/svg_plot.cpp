#include "svg_plot.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "clip.h"
#include "curves.h"
#include "dense.h"
#include "layout.h"
#include "legend.h"
#include "panels.h"
#include "scene.h"
#include "text_metrics.h"
#include "xml_text.h"

using namespace plot_detail;

namespace {

// ---- The whole picture ----------------------------------------------------------------

// True when the half-step walk skipped a point: two printed points more
// than a step and a half of h/2 apart, or the first not at x0 + h/2.
bool walk_has_holes(const PlotData& data) {
    const SamplePlaces& places = data.samples->places;
    const Knots& knots = *data.knots;
    const double half = data.grid.h * 0.5;
    if (places.size() == 0) {
        return false;
    }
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

// The longest typed expression that the title and the legend show whole,
// and the longest file name.
constexpr std::size_t EXPRESSION_SHOWN = 48;
constexpr std::size_t FILE_NAME_SHOWN = 48;

// The title for names cut to `most` characters.
std::string title_text(const PlotData& data, std::size_t most) {
    const PlotTexts& texts = data.texts;
    const std::size_t N = data.knots->x().size();
    std::string function;
    if (data.fn != nullptr) {
        function = data.fn->closed_sin
                       ? std::string(texts.builtin_function)
                       : fill(texts.typed_function, {{"f", head_of(shown_characters(data.fn->text), most)}});
    }
    const bool input = data.file_name != nullptr && std::string(data.file_name) == "-";
    const std::string file = data.file_name != nullptr ? tail_of(shown_characters(data.file_name), most) : "";
    switch (data.nodes) {
    case PlotNodes::grid:
        break;
    case PlotNodes::chebyshev:
        return fill(texts.title_chebyshev, {{"f", function},
                                            {"N", std::to_string(N)},
                                            {"a", as_printed(data.knots->x().front())},
                                            {"b", as_printed(data.knots->x().back())}});
    case PlotNodes::node_file:
        return fill(input ? texts.title_node_input : texts.title_node_file,
                    {{"f", function}, {"N", std::to_string(N)}, {"file", file}});
    case PlotNodes::data_file:
        return fill(input ? texts.title_data_input : texts.title_data_file,
                    {{"N", std::to_string(N)}, {"file", file}});
    }
    return fill(texts.title_grid, {{"f", function},
                                   {"N", std::to_string(data.grid.N)},
                                   {"x0", as_printed(data.grid.x0)},
                                   {"h", as_printed(data.grid.h)}});
}

struct Composed {
    Scene scene;
    double height;
    double x_first;
    AxisMap x;
    AxisMap values;
    AxisMap errors;
    std::size_t dense_points;
};

void put_clip(std::string& svg, const char* id, double left, double top, double bottom) {
    svg += std::string("<clipPath id=\"") + id + "\"><rect x=\"" + coordinate(left) + "\" y=\"" + coordinate(top) +
           "\" width=\"" + coordinate(RIGHT - left) + "\" height=\"" + coordinate(bottom - top) +
           "\"/></clipPath>\n";
}

Composed compose(const PlotData& data) {
    const PlotTexts& texts = data.texts;
    const Knots& knots = *data.knots;
    const SplineList& list = *data.splines;
    const std::vector<CurveStyle> styles = curve_styles(list);
    const int curves = curve_of(list.size());
    const bool function = data.fn != nullptr;
    const bool study = data.order_row_count > 0;
    const double x_first = knots.x().front();
    const double span = knots.x().back() - x_first;
    Gathered g = gather(data);

    // The axes' labels decide how far right the panels start.
    const YAxis v_axis = value_axis(g.value_range);
    const YAxis e_axis = decade_axis({g.floor_decade, g.top_decade, 0, 0});
    const StudyAxes s_axes = study ? study_axes(data.order_rows, data.order_row_count, list.size()) : StudyAxes{};
    const YAxis s_axis = study ? decade_axis(s_axes.errors) : YAxis{};
    double widest = std::max(widest_label(v_axis), widest_label(e_axis));
    widest = std::max(widest, widest_label(s_axis));
    const double left = std::max(LEAST_LEFT, std::ceil(AXIS_TITLE_X + TEXT_DESCENT * FONT + 4 + widest + 8));
    const AxisMap x{0.0, span, left, RIGHT};

    Composed c{Scene{}, 0, x_first, x, {}, {}, g.dense_points};
    Scene& scene = c.scene;

    // The title, cut further where even its smallest size would not fit.
    std::string title;
    double title_size = TITLE_SIZE;
    for (std::size_t most = std::max(EXPRESSION_SHOWN, FILE_NAME_SHOWN);; most -= most > 8 ? 4 : 1) {
        title = title_text(data, most);
        title_size = fitting_size(title, TITLE_SIZE, LEAST_TITLE_SIZE, true, WIDTH - 20);
        if (text_width(title, title_size, true) <= WIDTH - 20 || most <= 1) {
            break;
        }
    }
    put_text(scene, WIDTH / 2, TITLE_Y, title, TextStyle{title_size, true, Anchor::middle});
    const Samples& samples = *data.samples;
    std::string subtitle = texts.data_subtitle;
    if (function) {
        // Each spline's mean in the place its label names.
        std::vector<std::pair<const char*, std::string>> means;
        for (std::size_t s = 0; s < list.size() && samples.has_means; ++s) {
            means.emplace_back(list[s].label, as_printed(samples.means[s]));
        }
        subtitle = samples.has_means ? fill(texts.means, means) : std::string(texts.no_means);
    }
    TextStyle subtitle_style{FONT, false, Anchor::middle};
    subtitle_style.size = fitting_size(subtitle, FONT, 7, false, WIDTH - 2 * PAGE_MARGIN);
    put_text(scene, WIDTH / 2, SUBTITLE_Y, subtitle, subtitle_style);

    std::vector<LegendEntry> entries;
    if (function) {
        const std::string name = data.fn->closed_sin ? std::string(texts.builtin_function)
                                                     : head_of(shown_characters(data.fn->text), EXPRESSION_SHOWN);
        entries.push_back({LegendEntry::stroke, styles[CURVE_F], false, fill(texts.legend_function, {{"f", name}})});
    }
    for (int curve = curve_of(0); curve < curves; ++curve) {
        // The study's marker beside the stroke, where the panel shows one.
        bool marked = false;
        for (int r = 0; r < data.order_row_count; ++r) {
            marked = marked || row_shown(data.order_rows[r], spline_of(curve));
        }
        entries.push_back({LegendEntry::stroke, styles[static_cast<std::size_t>(curve)], marked,
                           texts.legend_spline(list[spline_of(curve)].label)});
    }
    const NodeMarks marks = node_marks(data, x, g.value_range);
    if (marks.circles || !marks.ticks) {
        entries.push_back({LegendEntry::node, FUNCTION_STYLE, false,
                           function ? texts.legend_nodes : texts.legend_data});
    }
    if (marks.ticks) {
        entries.push_back({LegendEntry::node_tick, FUNCTION_STYLE, false,
                           function ? texts.legend_crowded_nodes : texts.legend_crowded_data});
    }
    entries.push_back({LegendEntry::sample, FUNCTION_STYLE, false, texts.legend_samples});
    double y = put_legend(scene, entries, left);

    // ---- Upper panel: the function (or the data) and the splines ----
    const double values_top = y + PANEL_TITLE_AFTER + PANEL_TITLE_RISE;
    const double values_bottom = values_top + VALUES_HEIGHT;
    c.values = {g.value_range.lo, g.value_range.hi, values_bottom, values_top};
    YAxis values_axis = v_axis;
    values_axis.map = c.values;
    const Ticks x_ticks = choose_x_ticks(x_first, x_first + span, RIGHT - left);
    const auto x_place = [&](long long i) { return to_pixel(x, tick_value(x_ticks, i) - x_first); };
    const auto x_label = [&](long long i) { return tick_label(x_ticks, i); };

    scene.svg += "<g id=\"values-panel\">\n";
    put_fitted_text(scene, left, values_top - PANEL_TITLE_RISE,
                    function ? texts.values_title : texts.data_values_title, TextStyle{FONT, true});
    put_y_axis(scene, left, values_axis);
    put_x_axis(scene, x_ticks, left, values_top, values_bottom, x_place, x_label);
    const ValueWindow window{c.values.lo, c.values.hi, values_top, values_bottom, left, RIGHT, span};
    std::vector<ClippedCurve> clipped(static_cast<std::size_t>(curves));
    bool cut = false;
    bool broken = g.values_gap;
    scene.svg += "<g clip-path=\"url(#values-area)\">\n";
    for (int curve = function ? CURVE_F : curve_of(0); curve < curves; ++curve) {
        std::function<double(double)> exact;
        if (curve == CURVE_F) {
            exact = [&](double offset) { return f(*data.fn, x_first + offset); };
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
    for (int curve = CURVE_F; curve < curves; ++curve) {
        for (const CurveCut& k : clipped[static_cast<std::size_t>(curve)].cuts) {
            put_cut(scene, styles[static_cast<std::size_t>(curve)].colour, k.px, k.top ? values_top : values_bottom, k.top);
        }
    }
    // Nodes and sample points, at most one mark of a kind per pixel column.
    long long last_circle = std::numeric_limits<long long>::min();
    long long last_tick = last_circle;
    for (std::size_t i = 0; i < knots.x().size(); ++i) {
        const double px = to_pixel(x, knots.x()[i] - x_first);
        const long long column = static_cast<long long>(std::floor(px));
        if (marks.tick[i]) {
            if (column != last_tick) {
                put_node_tick(scene, px, values_top);
                last_tick = column;
            }
            continue;
        }
        const double value = marks.value[i];
        if (column != last_circle && std::isfinite(value) && value >= c.values.lo && value <= c.values.hi) {
            put_node(scene, px, to_pixel(c.values, value));
            last_circle = column;
        }
    }
    long long last_column = std::numeric_limits<long long>::min();
    for (std::size_t k = 0; k < samples.places.size(); ++k) {
        const double px = to_pixel(x, samples.places.at(*data.knots, k).x - x_first);
        const long long column = static_cast<long long>(std::floor(px));
        if (column != last_column) {
            put_sample(scene, px, values_bottom - 1);
            last_column = column;
        }
    }
    put_frame(scene, "values-panel", left, values_top, values_bottom,
              function ? texts.values_axis : texts.data_values_axis, texts.x_axis);
    scene.svg += "</g>\n";
    y = values_bottom + FIRST_NOTE_BELOW;
    const bool walk = data.nodes == PlotNodes::grid && walk_has_holes(data);
    y = put_note(scene, left, y, NoteMark::sample, walk ? texts.walk_samples_note : texts.samples_note);
    if (cut) {
        y = put_note(scene, left, y + NOTE_ROW, NoteMark::cut, texts.cut_note);
    }
    if (broken) {
        y = put_note(scene, left, y + NOTE_ROW, NoteMark::none, texts.gaps_note);
    }

    // ---- Lower panel: the errors (or how far the splines part), logarithmic ----
    const double errors_top = y + PANEL_TITLE_AFTER + PANEL_TITLE_RISE;
    const double errors_bottom = errors_top + ERRORS_HEIGHT;
    c.errors = {g.floor_decade, g.top_decade, errors_bottom, errors_top};
    YAxis errors_axis = e_axis;
    errors_axis.map = c.errors;
    scene.svg += "<g id=\"errors-panel\">\n";
    put_fitted_text(scene, left, errors_top - PANEL_TITLE_RISE,
                    function ? texts.errors_title : texts.differences_title, TextStyle{FONT, true});
    put_y_axis(scene, left, errors_axis);
    put_x_axis(scene, x_ticks, left, errors_top, errors_bottom, x_place, x_label);
    scene.svg += "<g clip-path=\"url(#errors-area)\">\n";
    const auto decade_pixel = [&](double e) {
        return to_pixel(c.errors, e > 0 ? std::max(std::log10(e), c.errors.lo) : c.errors.lo);
    };
    const auto column_pixel = [&](int column) {
        return left + (column + 0.5) / CURVE_COLUMNS * (RIGHT - left);
    };
    std::vector<std::string> envelopes(static_cast<std::size_t>(curves));
    for (int curve = function ? curve_of(0) : curve_of(1); curve < curves; ++curve) {
        const std::vector<BandColumn>& columns = g.lower[spline_of(curve)].columns();
        std::string band;
        std::string& envelope = envelopes[static_cast<std::size_t>(curve)];
        for (std::size_t start = 0; start < columns.size();) {
            std::size_t end = start + 1;
            while (end < columns.size() && !columns[end].starts) {
                ++end;
            }
            std::string lower;
            for (std::size_t k = start; k < end; ++k) {
                const std::string upper = pixel_pair(column_pixel(columns[k].column), decade_pixel(columns[k].largest));
                envelope += (k == start ? (envelope.empty() ? "M" : " M") : " ") + upper;
                band += (k == start ? (band.empty() ? "M" : " M") : " ") + upper;
            }
            for (std::size_t k = end; k-- > start;) {
                band += " " + pixel_pair(column_pixel(columns[k].column), decade_pixel(columns[k].least));
            }
            band += " z";
            start = end;
        }
        const CurveStyle& style = styles[static_cast<std::size_t>(curve)];
        scene.svg += std::string("<path id=\"band-") + style.id + "\" fill=\"" + style.colour +
                     "\" fill-opacity=\"0.12\" stroke=\"none\" d=\"" + band + "\"/>\n";
    }
    for (int curve = function ? curve_of(0) : curve_of(1); curve < curves; ++curve) {
        const CurveStyle& style = styles[static_cast<std::size_t>(curve)];
        put_path(scene, std::string(function ? "error-" : "difference-") + style.id, style,
                 envelopes[static_cast<std::size_t>(curve)]);
    }
    scene.svg += "</g>\n";
    put_frame(scene, "errors-panel", left, errors_top, errors_bottom,
              function ? texts.errors_axis : texts.differences_axis, texts.x_axis);
    scene.svg += "</g>\n";
    y = put_note(scene, left, errors_bottom + FIRST_NOTE_BELOW, NoteMark::band, texts.band_note);

    std::string clips;
    put_clip(clips, "values-area", left, values_top, values_bottom);
    put_clip(clips, "errors-area", left, errors_top, errors_bottom);
    if (study) {
        const double study_top = y + PANEL_TITLE_AFTER + PANEL_TITLE_RISE;
        put_clip(clips, "orders-area", left, study_top, study_top + STUDY_HEIGHT);
        y = put_study_panel(scene, texts, list, styles, data.order_rows, data.order_row_count, s_axes, s_axis, left,
                            study_top);
    }
    c.height = y + PAGE_END_BELOW;

    const std::string height = coordinate(c.height);
    scene.svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"900\" height=\"" + height +
                "\" viewBox=\"0 0 900 " + height +
                "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"12\" fill=\"#222\">\n"
                "<title>" + xml_text(title) + "</title>\n"
                "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n<defs>\n" + clips + "</defs>\n" +
                scene.svg + "</svg>\n";
    return c;
}

}  // namespace

PlotGeometry plot_geometry(const PlotData& data) {
    Composed c = compose(data);
    return {WIDTH, c.height, c.x_first, c.x, c.values, c.errors, c.dense_points,
            std::move(c.scene.boxes), std::move(c.scene.study_lines)};
}

void write_svg_plot(std::ostream& out, const PlotData& data) {
    out << compose(data).scene.svg;
}
