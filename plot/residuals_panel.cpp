/*
 * Draws the panel of a smoothing spline's residuals against x. residual_range gives the range from
 * which the caller makes the y axis; put_residuals_panel then sets that axis on the frame and
 * draws between open_panel and close_panel. Both skip residuals that are not finite, and both read
 * one residual for each knot, by the same index.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "panels.h"
#include "xml_text.h"

namespace plot_detail {

namespace {

// A table of at most this many rows has each residual drawn as a stem from
// 0 with a dot at its end; a longer one has, in each column of pixels, one
// stroke from the least residual there to the largest.
constexpr std::size_t MOST_STEMS = 400;
constexpr double DOT_RADIUS = 2.2;

// The style of S3s, whose residuals these are.
const CurveStyle& smoothing_style(const Page& page) {
    // The styles start with the function's, so curve_of shifts the list's index by one. Without an
    // S3s in the list the last style serves.
    const SplineList& list = *page.data.splines;
    for (std::size_t s = 0; s < list.size(); ++s) {
        if (std::string(list[s].label) == "S3s") {
            return page.styles[static_cast<std::size_t>(curve_of(s))];
        }
    }
    return page.styles.back();
}

}  // namespace

AxisMap residual_range(const PlotData& data) {
    double largest = 0.0;
    for (std::size_t i = 0; i < data.knots->x().size(); ++i) {
        if (std::isfinite(data.residuals[i])) {
            largest = std::max(largest, std::fabs(data.residuals[i]));
        }
    }
    if (!(largest > 0.0)) {
        largest = 1.0;  // every residual 0: the line through the data
    }
    // A little room above and below the farthest one, symmetric about 0.
    const double reach = largest * 1.08;
    // A largest residual of 0.5 gives the range -0.54 to 0.54. The pixels stay 0 here because
    // open_panel fills them in.
    return {-reach, reach, 0, 0};
}

PanelPlace put_residuals_panel(Scene& scene, const Page& page, const YAxis& axis, double top) {
    const PlotData& data = page.data;
    const PlotTexts& texts = data.texts;
    const std::vector<double>& x = data.knots->x();
    const double left = page.left;
    const double bottom = top + ERRORS_HEIGHT;
    const CurveStyle& style = smoothing_style(page);

    const AxisMap residuals = open_panel(scene, page, "residuals-panel", texts.residuals_title, axis, top, bottom);
    put_run_x_axis(scene, page, top, bottom);
    scene.svg += "<g clip-path=\"url(#errors-area)\">\n";
    const double zero = to_pixel(residuals, 0.0);
    scene.svg += "<line id=\"residuals-zero\" x1=\"" + coordinate(left) + "\" y1=\"" + coordinate(zero) +
                 "\" x2=\"" + coordinate(RIGHT) + "\" y2=\"" + coordinate(zero) +
                 "\" stroke=\"#444\" stroke-width=\"1\"/>\n";
    // Stems or column strokes gather in one path; the dots are kept apart so that they can be
    // written after it and lie on top.
    std::string strokes;
    std::string dots;
    if (x.size() <= MOST_STEMS) {
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (!std::isfinite(data.residuals[i])) {
                continue;
            }
            const std::string px = coordinate(to_pixel(page.x, x[i] - page.x_first));
            const std::string py = coordinate(to_pixel(residuals, data.residuals[i]));
            // Each stem is a subpath of its own: a move to the zero line, then a vertical line to
            // the residual.
            strokes += (strokes.empty() ? "M" : " M") + px + " " + coordinate(zero) + " V" + py;
            dots += "<circle cx=\"" + px + "\" cy=\"" + py + "\" r=\"" + coordinate(DOT_RADIUS) +
                    "\" fill=\"" + style.colour + "\"/>\n";
        }
    } else {
        // The least and the largest residual in each column of pixels.
        const double width = RIGHT - left;
        // The extra column takes a point exactly on the right edge: with left 92 the width is 788,
        // and px = 788 needs index 788. The infinite start values mark a column as empty until a
        // residual falls in it.
        std::vector<double> least(static_cast<std::size_t>(width) + 1, HUGE_VAL);
        std::vector<double> largest(least.size(), -HUGE_VAL);
        for (std::size_t i = 0; i < x.size(); ++i) {
            const double e = data.residuals[i];
            const double px = to_pixel(page.x, x[i] - page.x_first) - left;
            // The negated comparisons also reject a px that is NaN, which must not reach the cast
            // to an index.
            if (!std::isfinite(e) || !(px >= 0.0) || !(px <= width)) {
                continue;
            }
            const auto column = static_cast<std::size_t>(px);
            least[column] = std::min(least[column], e);
            largest[column] = std::max(largest[column], e);
        }
        for (std::size_t column = 0; column < least.size(); ++column) {
            // Only a column without residuals still has its least above its largest.
            if (least[column] > largest[column]) {
                continue;
            }
            const double low = to_pixel(residuals, least[column]);
            // Smaller y is higher up, so this makes the stroke at least one pixel tall; a column
            // with a single residual would otherwise have no length. With low at 150 and the
            // largest at 149.8, the stroke ends at 149.
            const double high = std::min(to_pixel(residuals, largest[column]), low - 1.0);
            // The half pixel centres the stroke in its column.
            strokes += (strokes.empty() ? "M" : " M") + coordinate(left + static_cast<double>(column) + 0.5) + " " +
                       coordinate(low) + " V" + coordinate(high);
        }
    }
    scene.svg += "<path id=\"residuals-S3s\" fill=\"none\" stroke=\"" + std::string(style.colour) +
                 "\" stroke-width=\"1\" d=\"" + strokes + "\"/>\n" + dots;
    scene.svg += "</g>\n";
    close_panel(scene, page, "residuals-panel", top, bottom, texts.residuals_axis, texts.x_axis);
    // A short table has no note, so its last line is given as bottom + 52 - 12 = bottom + 40. The
    // test must match the one that chose between stems and columns.
    const double y = x.size() <= MOST_STEMS
                         ? bottom + FIRST_NOTE_BELOW - FONT
                         : put_note(scene, left, bottom + FIRST_NOTE_BELOW, NoteMark::none, texts.residuals_note);
    return {residuals, top, bottom, y};
}

}  // namespace plot_detail
