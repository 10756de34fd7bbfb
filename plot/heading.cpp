/*
 * Writes the picture's heading: the title, the subtitle beneath it and the legend. The title's
 * wording follows from where the nodes come from, and its names are shortened until the line fits
 * the width; the subtitle only changes its size. The legend lists what the panels really show, so
 * it needs the finished NodeMarks, and with them the value range, before it can be put.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "legend.h"
#include "panels.h"
#include "text_metrics.h"
#include "xml_text.h"

namespace plot_detail {

namespace {

// The longest typed expression that the title and the legend show whole,
// and the longest file name.
constexpr std::size_t EXPRESSION_SHOWN = 48;
// put_title starts from the larger of the two limits and title_text applies one limit to both
// names, so raising this one alone also lengthens expressions in the title, though not in the
// legend.
constexpr std::size_t FILE_NAME_SHOWN = 48;

// The title for names cut to `most` characters.
std::string title_text(const PlotData& data, std::size_t most) {
    // `function` stays empty for a table.
    const PlotTexts& texts = data.texts;
    const std::size_t N = data.knots->x().size();
    std::string function;
    if (data.fn != nullptr) {
        function = data.fn->closed_sin
                       ? std::string(texts.builtin_function)
                       : fill(texts.typed_function, {{"f", head_of(shown_characters(data.fn->text), most)}});
    }
    // A file name of "-" selects the wording for input instead of a file. The null test comes
    // first because a std::string must not be built from a null pointer.
    const bool input = data.file_name != nullptr && std::string(data.file_name) == "-";
    const std::string file = data.file_name != nullptr ? tail_of(shown_characters(data.file_name), most) : "";
    // The grid case leaves the switch for the return at the end, which takes N, x0 and h from
    // data.grid rather than from the knots.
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

}  // namespace

std::string put_title(Scene& scene, const PlotData& data) {
    // Cut further where even its smallest size would not fit.
    std::string title;
    double title_size = TITLE_SIZE;
    // The limit runs 48, 44, ... 12, 8 and then 7, 6, ... 1: single steps from 8 on keep the
    // unsigned count from passing below zero, and at 1 the title is taken even if it is still too
    // wide. The size is fitted anew each round, since a shorter title may allow larger letters.
    for (std::size_t most = std::max(EXPRESSION_SHOWN, FILE_NAME_SHOWN);; most -= most > 8 ? 4 : 1) {
        title = title_text(data, most);
        title_size = fitting_size(title, TITLE_SIZE, LEAST_TITLE_SIZE, true, WIDTH - 20);
        if (text_width(title, title_size, true) <= WIDTH - 20 || most <= 1) {
            break;
        }
    }
    put_text(scene, WIDTH / 2, TITLE_Y, title, TextStyle{title_size, true, Anchor::middle});
    return title;
}

void put_subtitle(Scene& scene, const PlotData& data) {
    const PlotTexts& texts = data.texts;
    const SplineList& list = *data.splines;
    const Samples& samples = *data.samples;
    // The wording for a table; with a function it is replaced below by the means, or by the text
    // for having none.
    std::string subtitle = data.residuals != nullptr ? texts.residuals_subtitle : texts.data_subtitle;
    if (data.fn != nullptr) {
        // Each spline's mean after its label: "S3e = 0.001, S3He = ...".
        std::string means;
        // samples.means is read only when has_means is set; otherwise the loop does not run at
        // all.
        for (std::size_t s = 0; s < list.size() && samples.has_means; ++s) {
            means += (s == 0 ? "" : ", ") + std::string(list[s].label) + "e = " + as_printed(samples.means[s]);
        }
        subtitle = samples.has_means ? fill(texts.means, {{"list", means}}) : std::string(texts.no_means);
    }
    TextStyle subtitle_style{FONT, false, Anchor::middle};
    // Long lists of means shrink, with 7 as the least size asked for; unlike the title, the text
    // is not cut.
    subtitle_style.size = fitting_size(subtitle, FONT, 7, false, WIDTH - 2 * PAGE_MARGIN);
    put_text(scene, WIDTH / 2, SUBTITLE_Y, subtitle, subtitle_style);
}

// Entries stand in the order they are added: function, splines, nodes, samples, given points.
// Returns what put_legend gives.
double put_run_legend(Scene& scene, const Page& page, const NodeMarks& marks) {
    const PlotData& data = page.data;
    const PlotTexts& texts = data.texts;
    const SplineList& list = *data.splines;
    const bool function = data.fn != nullptr;
    std::vector<LegendEntry> entries;
    // Points of --at are marked on every curve in its marker, which its
    // stroke in the legend shows.
    const bool at_points = data.samples->places.is_given();
    if (function) {
        // Cut to its own fixed limit, so the legend may show more of an expression than a title
        // that had to be shortened further.
        const std::string name = data.fn->closed_sin ? std::string(texts.builtin_function)
                                                     : head_of(shown_characters(data.fn->text), EXPRESSION_SHOWN);
        entries.push_back({LegendEntry::stroke, page.styles[CURVE_F], at_points,
                           fill(texts.legend_function, {{"f", name}})});
    }
    for (int curve = curve_of(0); curve < curve_of(list.size()); ++curve) {
        // The study's marker beside the stroke, where the panel shows one.
        bool marked = at_points;
        // One shown row of the study for this spline is enough; with no rows the entry is marked
        // only for given points.
        for (int r = 0; r < data.order_row_count; ++r) {
            marked = marked || row_shown(data.order_rows[r], spline_of(curve));
        }
        entries.push_back({LegendEntry::stroke, page.styles[static_cast<std::size_t>(curve)], marked,
                           texts.legend_spline(list[spline_of(curve)].label)});
    }
    // Circles and ticks can both be listed, when only some nodes are crowded. If there are
    // neither, as when no node is crowded and each value is out of range or not finite, the circle
    // entry still stands, so the legend always names the nodes.
    if (marks.circles || !marks.ticks) {
        entries.push_back({LegendEntry::node, FUNCTION_STYLE, false,
                           function ? texts.legend_nodes : texts.legend_data});
    }
    if (marks.ticks) {
        entries.push_back({LegendEntry::node_tick, FUNCTION_STYLE, false,
                           function ? texts.legend_crowded_nodes : texts.legend_crowded_data});
    }
    entries.push_back({LegendEntry::sample, FUNCTION_STYLE, false, texts.legend_samples});
    if (at_points) {
        entries.push_back({LegendEntry::at_point, FUNCTION_STYLE, false, texts.legend_at_points});
    }
    return put_legend(scene, entries, page.left);
}

}  // namespace plot_detail
