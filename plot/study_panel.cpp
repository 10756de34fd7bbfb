/*
 * Draws the order study: the largest error of the splines against the step h, both on logarithmic
 * axes, where a power of h is a straight line. The caller takes the ranges from study_axes first,
 * since their labels help to set the page's left margin, and then passes the same ranges to
 * put_study_panel. One test, row_shown, decides what enters the ranges, anchors a reference line
 * and gets a marker. While drawing, line segments and marker boxes are collected in pixels, so
 * that the labels, placed last, can keep clear of them.
 */
#include "panels.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "clip.h"
#include "curves.h"
#include "text_metrics.h"
#include "xml_text.h"

namespace plot_detail {

namespace {

// Decades of an axis holding [lo, hi] (decimal logarithms), widened by
// `margin` decades on either side and to at least one decade.
AxisMap decades_holding(double lo, double hi, double margin) {
    // Steps of 0.1 and 0.05 have logarithms -1 and -1.30; with a margin of 0.25 they give
    // floor(-1.55) = -2 and ceil(-0.75) = 0, an axis of two whole decades.
    double first = std::floor(lo - margin);
    double last = std::ceil(hi + margin);
    if (!(first < last)) {
        first = std::floor(lo) - 1;
        last = first + 2;
    }
    // The pixel ends stay zero because the panel's place is not known yet; put_study_panel fills
    // in those of the step axis.
    return {first, last, 0, 0};
}

struct Reference {
    int curve;
    double slope;
    const char* label;
};

// The reference lines of the study: of slope 4 through the first spline of
// degree 3 (S3), of slope 3 through the first of degree 2 (S2), the orders
// that splines of those degrees reach.
std::vector<Reference> references_of(const SplineList& list) {
    std::vector<Reference> references;
    const Reference orders[] = {{3, 4.0, "h⁴"}, {2, 3.0, "h³"}};  // curve: the degree, here
    for (const Reference& order : orders) {
        // The first spline of the degree wins. A degree that the list lacks simply gets no
        // reference line.
        for (std::size_t s = 0; s < list.size(); ++s) {
            if (list[s].spline.degree() == order.curve) {
                references.push_back({curve_of(s), order.slope, order.label});
                break;
            }
        }
    }
    return references;
}

}  // namespace

// The status is tested first, so the errors of a row that was not evaluated are never read. An
// error of zero has no logarithm and so no place on the axis; a NaN fails the comparison too.
bool row_shown(const OrderRow& row, std::size_t spline) {
    return row.status == RowStatus::evaluated && row.largest_error[spline] > 0;
}

StudyAxes study_axes(const OrderRow* rows, int row_count, std::size_t splines) {
    // Inverted infinite bounds let the first row shown set both ends, and stay inverted when no
    // row is shown, which the test after the loop detects.
    double h_lo = INFINITY, h_hi = -INFINITY, e_lo = INFINITY, e_hi = -INFINITY;
    for (int r = 0; r < row_count; ++r) {
        for (std::size_t s = 0; s < splines; ++s) {
            if (!row_shown(rows[r], s)) {
                continue;
            }
            h_lo = std::min(h_lo, std::log10(rows[r].h));
            h_hi = std::max(h_hi, std::log10(rows[r].h));
            e_lo = std::min(e_lo, std::log10(rows[r].largest_error[s]));
            e_hi = std::max(e_hi, std::log10(rows[r].largest_error[s]));
        }
    }
    if (!(h_lo <= h_hi)) {  // nothing to draw: an empty decade pair
        // With all four at zero, the margins still open both axes to the decades from -1 to 1.
        h_lo = h_hi = e_lo = e_hi = 0;
    }
    return {decades_holding(h_lo, h_hi, 0.25), decades_holding(e_lo, e_hi, 0.1)};
}
// Expects e_axis to be the decade axis of axes.errors, and the document to define the clip path
// orders-area for the same top and STUDY_HEIGHT. Returns the y of the last line written, from
// which the caller measures the page's height.
double put_study_panel(Scene& scene, const Page& page, const StudyAxes& axes, const YAxis& e_axis, double top) {
    const PlotData& data = page.data;
    const PlotTexts& texts = data.texts;
    const SplineList& list = *data.splines;
    const std::vector<CurveStyle>& styles = page.styles;
    const OrderRow* rows = data.order_rows;
    const int row_count = data.order_row_count;
    const double left = page.left;
    const double bottom = top + STUDY_HEIGHT;
    const AxisMap steps{axes.steps.lo, axes.steps.hi, left, RIGHT};

    const AxisMap errors = open_panel(scene, page, "orders-panel", texts.study_title, e_axis, top, bottom);
    const YAxis h_axis = decade_axis(steps);
    // Labels are stored from the first tick on, so tick i takes label i - first: when the ticks
    // start at -2, tick 0 takes label 2.
    put_x_axis(
        scene, h_axis.ticks, left, top, bottom,
        [&](long long i) { return to_pixel(steps, tick_value(h_axis.ticks, i)); },
        [&](long long i) { return h_axis.labels[static_cast<std::size_t>(i - h_axis.ticks.first)]; });
    scene.svg += "<g clip-path=\"url(#orders-area)\">\n";

    const Box area{left, top, RIGHT, bottom};
    const std::vector<Reference> references = references_of(list);
    const int curves = curve_of(list.size());
    // The pointer refers into `references`, which therefore has to stay unchanged until the labels
    // are written.
    struct Placed {
        PlotSegment line;
        const Reference* reference;
        double preferred;
    };
    std::vector<Placed> placed;
    // Everything the labels must not cross, reference lines and rows' lines together; the same
    // list later goes to the caller as study_lines.
    std::vector<PlotSegment> lines;
    for (const Reference& reference : references) {
        const std::size_t s = spline_of(reference.curve);
        for (int r = 0; r < row_count; ++r) {
            if (!row_shown(rows[r], s)) {
                continue;
            }
            // log E = log E_r + slope (log h - log h_r), across the axis.
            const double x = std::log10(rows[r].h);
            const double y = std::log10(rows[r].largest_error[s]);
            // With slope 4 and a row at h = 0.1, E = 1e-5, the point is (-1, -5); on a step axis
            // from -2 to 0 the line runs from -9 to -1.
            const double y_lo = y + reference.slope * (steps.lo - x);
            const double y_hi = y + reference.slope * (steps.hi - x);
            PlotSegment line{left, to_pixel(errors, y_lo), RIGHT, to_pixel(errors, y_hi)};
            // Written at full length, since the group's clip path trims it on display. Clipping
            // comes afterwards, for the label's sake: a line that misses the area gets no label
            // and is no obstacle.
            scene.svg += "<line class=\"reference\" x1=\"" + number(line.x1) + "\" y1=\"" + number(line.y1) +
                         "\" x2=\"" + number(line.x2) + "\" y2=\"" + number(line.y2) +
                         "\" stroke=\"#999\" stroke-width=\"0.8\"/>\n";
            if (clip_to(line, area)) {
                lines.push_back(line);
                // Near where the label has always been: a decade of h below
                // the row, a little inside the panel.
                placed.push_back({line, &reference, to_pixel(steps, std::max(steps.lo + 0.3, x - 1.0))});
            }
            // Only the first row shown anchors the line, so it passes through that point exactly
            // and later rows can be judged against it.
            break;
        }
    }
    std::vector<Box> marks;
    for (int curve = curve_of(0); curve < curves; ++curve) {
        const std::size_t s = spline_of(curve);
        // The spline's rows shown, at (log h, log E) in pixels.
        std::vector<std::pair<double, double>> shown;
        // Rows not shown are skipped, so the line joins the neighbours on either side of them
        // directly.
        for (int r = 0; r < row_count; ++r) {
            if (row_shown(rows[r], s)) {
                shown.emplace_back(to_pixel(steps, std::log10(rows[r].h)),
                                   to_pixel(errors, std::log10(rows[r].largest_error[s])));
            }
        }
        std::string points;
        for (std::size_t k = 0; k < shown.size(); ++k) {
            const auto [px, py] = shown[k];
            // In SVG path data, the pairs that follow the first after an M are taken as line-to
            // commands, so a space is enough between them.
            points += (points.empty() ? "M" : " ") + pixel_pair(px, py);
            if (k > 0) {
                lines.push_back({shown[k - 1].first, shown[k - 1].second, px, py});
            }
        }
        const CurveStyle& style = styles[static_cast<std::size_t>(curve)];
        put_path(scene, std::string("orders-") + style.id, style, points);
        for (const auto& [px, py] : shown) {
            put_row_marker(scene, style, px, py, "row");
            // Relies on put_row_marker having just appended the marker's box, so it must be read
            // before anything else is added to the scene.
            const PlotBox& b = scene.boxes.back();
            marks.push_back({b.left, b.top, b.right, b.bottom});
        }
    }
    // The group ends before the labels, which place_label keeps in the area by their boxes instead
    // of by clipping.
    scene.svg += "</g>\n";
    scene.study_lines.insert(scene.study_lines.end(), lines.begin(), lines.end());

    // The labels, each in clear space beside its own line, clear of the other.
    const double height = (TEXT_ASCENT + TEXT_DESCENT) * FONT;
    for (const Placed& p : placed) {
        const double width = text_width(p.reference->label, FONT);
        const Box box = place_label(p.line, width, height, area, p.preferred, lines, marks);
        // A label placed becomes an obstacle for the next one.
        marks.push_back(box);
        TextStyle style;
        style.anchor = Anchor::middle;
        style.attributes = " class=\"reference\" fill=\"#555\"";
        // The text is anchored at its middle, hence the box's centre; the baseline lies one
        // descent above the box's lower edge.
        put_text(scene, (box.left + box.right) / 2, box.bottom - TEXT_DESCENT * FONT, p.reference->label, style);
    }

    close_panel(scene, page, "orders-panel", top, bottom, texts.study_axis, texts.step_axis);

    // What the panel leaves out.
    std::string zero_list;
    int missing = 0;
    for (int r = 0; r < row_count; ++r) {
        // A row without an evaluation counts once here, whatever the number of splines, while zero
        // errors are counted per spline below.
        missing += rows[r].status != RowStatus::evaluated;
    }
    for (int curve = curve_of(0); curve < curves; ++curve) {
        int zero = 0;
        for (int r = 0; r < row_count; ++r) {
            // The exact complement of row_shown among evaluated rows, so that each of them is
            // either drawn or counted for the spline.
            zero += rows[r].status == RowStatus::evaluated && !(rows[r].largest_error[spline_of(curve)] > 0);
        }
        if (zero > 0) {
            zero_list += (zero_list.empty() ? "" : ", ") + std::string(styles[static_cast<std::size_t>(curve)].id) +
                         " — " + std::to_string(zero);
        }
    }
    // Starts at the axis title's line, which is also the result when no note follows.
    double y = bottom + AXIS_TITLE_BELOW;
    if (!zero_list.empty()) {
        y = put_note(scene, left, y + (FIRST_NOTE_BELOW - AXIS_TITLE_BELOW), NoteMark::none,
                     fill(texts.zero_rows_note, {{"list", zero_list}}));
    }
    if (missing > 0) {
        // An unchanged y means that no note came before, so this one takes the first note's
        // distance from the panel; otherwise it goes one note row further down.
        const double gap = y == bottom + AXIS_TITLE_BELOW ? FIRST_NOTE_BELOW - AXIS_TITLE_BELOW : NOTE_ROW;
        y = put_note(scene, left, y + gap, NoteMark::none,
                     fill(texts.missing_rows_note, {{"count", std::to_string(missing)}}));
    }
    return y;
}

}  // namespace plot_detail
