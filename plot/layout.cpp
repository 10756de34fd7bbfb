#include "layout.h"

#include <algorithm>

#include "text_metrics.h"
#include "xml_text.h"

namespace plot_detail {

namespace {

// Width of a label by its count of characters, the rule the x axis spaces
// its ticks by (20 pixels between labels leave room for wider digits).
double spacing_width(const std::string& text) {
    int characters = 0;
    for (const char byte : text) {
        characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }
    return 6.8 * characters;
}

}  // namespace

// Ticks along x for [x0, x_last], as many as fit side by side with their
// labels (at most 9), with room for half a label beyond either end.
Ticks choose_x_ticks(double x0, double x_last, double room) {
    for (int count = 9;; --count) {
        const Ticks ticks = choose_ticks(x0, x_last, count);
        double widest = 0;
        for (long long i = ticks.first; i <= ticks.last; ++i) {
            widest = std::max(widest, spacing_width(tick_label(ticks, i)));
        }
        const double needed = static_cast<double>(ticks.last - ticks.first + 1) * (widest + 20) + widest;
        if (needed <= room || count == 2) {
            return ticks;
        }
    }
}

YAxis value_axis(const AxisMap& map) {
    YAxis axis{map, choose_ticks(map.lo, map.hi, 7), {}};
    for (long long i = axis.ticks.first; i <= axis.ticks.last; ++i) {
        axis.labels.push_back(tick_label(axis.ticks, i));
    }
    return axis;
}

YAxis decade_axis(const AxisMap& map) {
    YAxis axis{map, choose_ticks(map.lo, map.hi, 9, 1.0), {}};
    for (long long i = axis.ticks.first; i <= axis.ticks.last; ++i) {
        axis.labels.push_back("1e" + std::to_string(static_cast<long long>(tick_value(axis.ticks, i))));
    }
    return axis;
}

double widest_label(const YAxis& axis) {
    double widest = 0;
    for (const std::string& label : axis.labels) {
        widest = std::max(widest, text_width(label, FONT));
    }
    return widest;
}

// Grid lines, tick marks and labels of a y axis.
void put_y_axis(Scene& scene, double left, const YAxis& axis) {
    for (long long i = axis.ticks.first; i <= axis.ticks.last; ++i) {
        const double py = to_pixel(axis.map, tick_value(axis.ticks, i));
        scene.svg += "<line x1=\"" + coordinate(left) + "\" y1=\"" + number(py) + "\" x2=\"" +
                     coordinate(RIGHT) + "\" y2=\"" + number(py) + "\" stroke=\"#e4e4e4\"/>\n";
        scene.svg += "<line x1=\"" + coordinate(left - 5) + "\" y1=\"" + number(py) + "\" x2=\"" +
                     coordinate(left) + "\" y2=\"" + number(py) + "\" stroke=\"#444\"/>\n";
        TextStyle style;
        style.anchor = Anchor::end;
        put_text(scene, left - 8, py + 4, axis.labels[static_cast<std::size_t>(i - axis.ticks.first)], style);
    }
}

// Grid lines, tick marks and labels of an x axis under a panel; the ticks
// read `label(i)` and stand at `place(i)`. A label that would leave the
// page keeps to its edge instead.
void put_x_axis(Scene& scene, const Ticks& ticks, double left, double top, double bottom,
                const std::function<double(long long)>& place,
                const std::function<std::string(long long)>& label) {
    for (long long i = ticks.first; i <= ticks.last; ++i) {
        const double px = place(i);
        if (!(px >= left - 0.5 && px <= RIGHT + 0.5)) {
            continue;
        }
        scene.svg += "<line x1=\"" + number(px) + "\" y1=\"" + coordinate(top) + "\" x2=\"" + number(px) +
                     "\" y2=\"" + coordinate(bottom) + "\" stroke=\"#e4e4e4\"/>\n";
        scene.svg += "<line x1=\"" + number(px) + "\" y1=\"" + coordinate(bottom) + "\" x2=\"" +
                     number(px) + "\" y2=\"" + coordinate(bottom + 5) + "\" stroke=\"#444\"/>\n";
        const std::string text = label(i);
        const double half = text_width(text, FONT) / 2;
        TextStyle style;
        style.anchor = px + half > WIDTH - PAGE_MARGIN ? Anchor::end
                       : px - half < PAGE_MARGIN       ? Anchor::start
                                                       : Anchor::middle;
        put_text(scene, px, bottom + TICK_LABELS_BELOW, text, style);
    }
}

// The frame over a panel's curves and its axis titles.
void put_frame(Scene& scene, const char* name, double left, double top, double bottom,
               const std::string& y_title, const std::string& x_title) {
    scene.svg += "<rect x=\"" + coordinate(left) + "\" y=\"" + coordinate(top) + "\" width=\"" +
                 coordinate(RIGHT - left) + "\" height=\"" + coordinate(bottom - top) +
                 "\" fill=\"none\" stroke=\"#444\"/>\n";
    scene.boxes.push_back({PlotBoxKind::frame, name, left, top, RIGHT, bottom});
    TextStyle middle;
    middle.anchor = Anchor::middle;
    put_text(scene, (left + RIGHT) / 2, bottom + AXIS_TITLE_BELOW, x_title, middle);
    put_vertical_text(scene, AXIS_TITLE_X, (top + bottom) / 2, y_title);
}
// A note under a panel at baseline `y`, after its mark, wrapped at blanks
// to the page's margin. Returns the baseline of its last line.
double put_note(Scene& scene, double left, double y, NoteMark mark, const std::string& text) {
    double x = left;
    if (mark == NoteMark::sample) {
        put_sample(scene, left + 6, y - 1, "note-sample");
        x = left + 16;
    } else if (mark == NoteMark::cut) {
        scene.svg += "<line x1=\"" + coordinate(left + 1) + "\" y1=\"" + coordinate(y - 10) +
                     "\" x2=\"" + coordinate(left + 11) + "\" y2=\"" + coordinate(y - 10) +
                     "\" stroke=\"#444\"/>\n";
        put_cut(scene, "#444", left + 6, y - 10, true);
        scene.boxes.back().what = "note-cut";
        x = left + 16;
    } else if (mark == NoteMark::band) {
        scene.svg += "<rect x=\"" + coordinate(left) + "\" y=\"" + coordinate(y - 9) +
                     "\" width=\"12\" height=\"8\" fill=\"#666\" fill-opacity=\"0.25\"/>\n"
                     "<line x1=\"" + coordinate(left) + "\" y1=\"" + coordinate(y - 9) + "\" x2=\"" +
                     coordinate(left + 12) + "\" y2=\"" + coordinate(y - 9) +
                     "\" stroke=\"#444\" stroke-width=\"1.5\"/>\n";
        scene.mark("note-band", left, y - 10, left + 12, y - 1);
        x = left + 18;
    }
    const double room = WIDTH - PAGE_MARGIN - x;
    const TextStyle style{FONT, false, Anchor::start, " class=\"note\""};
    std::string line;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find(' ', at);
        end = end == std::string::npos ? text.size() : end;
        const std::string word = text.substr(at, end - at);
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && text_width(longer, FONT) > room) {
            put_fitted_text(scene, x, y, line, style);
            y += NOTE_ROW;
            line = word;
        } else {
            line = longer;
        }
        at = end + 1;
    }
    put_fitted_text(scene, x, y, line, style);
    return y;
}

}  // namespace plot_detail
