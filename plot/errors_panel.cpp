/*
 * Draws the panel of errors on a decade axis, or, when there is no function, of how far the other
 * splines part from the first. The columns that gather has already reduced become two shapes per
 * curve: a pale band between the least and largest value of each column, and a stroke along the
 * largest. Nothing is evaluated here, so the Gathered and the axis must come from the same run as
 * the page.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "curves.h"
#include "panels.h"
#include "xml_text.h"

namespace plot_detail {

namespace {

// The title and the axis of the panel: the errors (of the derivative
// shown), or for a table how far each spline parts from the first: a list
// "|S3H − S3| and |S2 − S3|" of the splines there are.
std::pair<std::string, std::string> errors_titles(const PlotData& data) {
    // Without a function, the derivative order changes only the primes in the texts; with one,
    // order 0 has texts of its own that take no primes.
    const PlotTexts& texts = data.texts;
    const int order = shown_derivative(data);
    const std::string p = primes_of(order);
    if (data.fn != nullptr) {
        if (order == 0) {
            return {texts.errors_title, texts.errors_axis};
        }
        return {fill(texts.derivative_errors_title, {{"p", p}}), fill(texts.derivative_errors_axis, {{"p", p}})};
    }
    const SplineList& list = *data.splines;
    const std::string first = list.front().label;
    const std::string axis = fill(texts.differences_axis, {{"p", p}, {"first", first}});
    // A lone spline has nothing to part from, so the title says so; the panel is still drawn, with
    // axes but no curves.
    if (list.size() < 2) {
        return {texts.no_differences_title, axis};
    }
    std::string parted;
    for (std::size_t s = 1; s < list.size(); ++s) {
        // The separator goes before each item but the first: with four splines, s = 1 gets none, s
        // = 2 a comma and s = 3 list_and.
        parted += s == 1 ? "" : s + 1 == list.size() ? texts.list_and : ", ";
        parted += "|" + std::string(list[s].label) + p + " − " + first + p + "|";
    }
    return {fill(texts.differences_title, {{"list", parted}}), axis};
}

}  // namespace

PanelPlace put_errors_panel(Scene& scene, const Page& page, const Gathered& g, const YAxis& axis,
                            double top) {
    const PlotData& data = page.data;
    const PlotTexts& texts = data.texts;
    const std::vector<CurveStyle>& styles = page.styles;
    const int curves = curve_of(data.splines->size());
    const bool function = data.fn != nullptr;
    const double left = page.left;

    const double bottom = top + ERRORS_HEIGHT;
    const auto [title, axis_title] = errors_titles(data);
    const AxisMap errors = open_panel(scene, page, "errors-panel", title, axis, top, bottom);
    put_run_x_axis(scene, page, top, bottom);
    scene.svg += "<g clip-path=\"url(#errors-area)\">\n";
    // The axis counts in log10, where zero has no place: zero, and whatever lies below the lowest
    // decade, sits on the floor. With errors.lo = -6, an error of 1e-9 is drawn at -6.
    const auto decade_pixel = [&](double e) {
        return to_pixel(errors, e > 0 ? std::max(std::log10(e), errors.lo) : errors.lo);
    };
    // The middle of the column: column 0 stands at 0.5/788 of the panel's width, column 787 at
    // 787.5/788.
    const auto column_pixel = [&](int column) {
        return left + (column + 0.5) / CURVE_COLUMNS * (RIGHT - left);
    };
    std::vector<std::string> envelopes(static_cast<std::size_t>(curves));
    // Without a function the first spline is skipped, as gather feeds its band no values.
    for (int curve = function ? curve_of(0) : curve_of(1); curve < curves; ++curve) {
        const std::vector<BandColumn>& columns = g.lower[spline_of(curve)].columns();
        std::string band;
        std::string& envelope = envelopes[static_cast<std::size_t>(curve)];
        // One round per stretch: `end` stops at the next column that opens a stretch, so neither
        // band nor stroke bridges a gap.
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
            // Back along the least values, right to left, so that the outline closes without
            // crossing itself: columns 3, 4, 5 above, then 5, 4, 3 below. The decrement inside the
            // test lets the unsigned index stop at 0.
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
    // A second pass, so that every stroke lies over all the bands.
    for (int curve = function ? curve_of(0) : curve_of(1); curve < curves; ++curve) {
        const CurveStyle& style = styles[static_cast<std::size_t>(curve)];
        put_path(scene, std::string(function ? "error-" : "difference-") + style.id, style,
                 envelopes[static_cast<std::size_t>(curve)]);
    }
    scene.svg += "</g>\n";
    close_panel(scene, page, "errors-panel", top, bottom, axis_title, texts.x_axis);
    const double y = put_note(scene, left, bottom + FIRST_NOTE_BELOW, NoteMark::band, texts.band_note);
    return {errors, top, bottom, y};
}

}  // namespace plot_detail
