#include "scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "text_metrics.h"
#include "xml_text.h"

namespace plot_detail {

// Each spline's style, by its label.
const CurveStyle SPLINE_STYLES[] = {
    {"S3", "#0072B2", "10 5", 1.8, Marker::circle},
    {"S3H", "#D55E00", "2 4", 2.0, Marker::square},
    {"S2", "#009E73", "14 4 3 4", 1.8, Marker::diamond},
    {"S3s", "#CC79A7", "none", 2.2, Marker::circle},
};

// The styles of the curves of `list`: the function's, then each spline's
// (one without a style of its own is drawn grey and dotted).
std::vector<CurveStyle> curve_styles(const SplineList& list) {
    std::vector<CurveStyle> styles{FUNCTION_STYLE};
    for (const NamedSpline& spline : list) {
        CurveStyle style{spline.label, "#777777", "1 3", 1.6, Marker::circle};
        for (const CurveStyle& known : SPLINE_STYLES) {
            if (std::strcmp(known.id, spline.label) == 0) {
                style = known;
            }
        }
        styles.push_back(style);
    }
    return styles;
}

namespace {

// The box `text` takes when drawn at (x, y) in `style`.
PlotBox text_box(double x, double y, const std::string& text, const TextStyle& style) {
    const double width = text_width(text, style.size, style.bold);
    const double left = style.anchor == Anchor::start    ? x
                        : style.anchor == Anchor::middle ? x - width / 2
                                                         : x - width;
    return {PlotBoxKind::text, text, left, y - TEXT_ASCENT * style.size, left + width,
            y + TEXT_DESCENT * style.size};
}

}  // namespace

void put_text(Scene& scene, double x, double y, const std::string& text, const TextStyle& style) {
    scene.svg += "<text x=\"" + coordinate(x) + "\" y=\"" + coordinate(y) + "\"";
    if (style.anchor != Anchor::start) {
        scene.svg += style.anchor == Anchor::middle ? " text-anchor=\"middle\"" : " text-anchor=\"end\"";
    }
    if (style.size != FONT) {
        scene.svg += " font-size=\"" + coordinate(style.size) + "\"";
    }
    if (style.bold) {
        scene.svg += " font-weight=\"bold\"";
    }
    scene.svg += std::string(style.attributes) + ">" + xml_text(text) + "</text>\n";
    scene.boxes.push_back(text_box(x, y, text, style));
}

// An axis title turned upwards, centred on `middle`.
void put_vertical_text(Scene& scene, double x, double middle, const std::string& text) {
    scene.svg += "<text transform=\"translate(" + coordinate(x) + "," + coordinate(middle) +
                 ") rotate(-90)\" text-anchor=\"middle\">" + xml_text(text) + "</text>\n";
    const double half = text_width(text, FONT) / 2;
    scene.boxes.push_back({PlotBoxKind::text, text, x - TEXT_ASCENT * FONT, middle - half,
                           x + TEXT_DESCENT * FONT, middle + half});
}

// The largest font size up to `size` (not below `least`) at which `text`
// takes at most `room` pixels.
double fitting_size(const std::string& text, double size, double least, bool bold, double room) {
    const double width = text_width(text, size, bold);
    if (width <= room) {
        return size;
    }
    return std::max(least, std::floor(size * room / width * 10) / 10);
}

// A line of text that begins at `x` and must end by the page's margin:
// smaller where it would not fit.
void put_fitted_text(Scene& scene, double x, double y, const std::string& text, TextStyle style) {
    style.size = fitting_size(text, style.size, 7, style.bold, WIDTH - PAGE_MARGIN - x);
    put_text(scene, x, y, text, style);
}

// ---- Marks -------------------------------------------------------------------

void put_node(Scene& scene, double px, double py, const char* what) {
    scene.svg += std::string("<circle class=\"") + what + "\" cx=\"" + number(px) + "\" cy=\"" + number(py) +
                 "\" r=\"3.5\" fill=\"#fff\" stroke=\"#000\" stroke-width=\"1.5\"/>\n";
    scene.mark(what, px - 4.25, py - 4.25, px + 4.25, py + 4.25);
}

// A node too close to a neighbour for a circle: a short tick down from `top`.
void put_node_tick(Scene& scene, double px, double top, const char* what) {
    scene.svg += std::string("<line class=\"") + what + "\" x1=\"" + number(px) + "\" y1=\"" +
                 coordinate(top) + "\" x2=\"" + number(px) + "\" y2=\"" + coordinate(top + 7) +
                 "\" stroke=\"#000\" stroke-width=\"1.2\"/>\n";
    scene.mark(what, px - 0.6, top, px + 0.6, top + 7);
}

// A sample point's triangle, its base at `base`.
void put_sample(Scene& scene, double px, double base, const char* what) {
    scene.svg += std::string("<path class=\"") + what + "\" d=\"M" + number(px) + "," +
                 coordinate(base - 8) + " l-4.5,8 h9 z\" fill=\"#666\"/>\n";
    scene.mark(what, px - 4.5, base - 8, px + 4.5, base);
}

// Where a curve leaves the panel: a small triangle in its colour, its tip
// on the frame, pointing the way the curve goes on.
void put_cut(Scene& scene, const char* colour, double px, double edge, bool top) {
    const double base = top ? edge + 6 : edge - 6;
    scene.svg += std::string("<path class=\"cut\" d=\"M") + number(px) + "," + number(edge) + " L" +
                 number(px - 3.5) + "," + number(base) + " L" + number(px + 3.5) + "," +
                 number(base) + " z\" fill=\"" + colour + "\"/>\n";
    scene.mark("cut", px - 3.5, std::min(edge, base), px + 3.5, std::max(edge, base));
}

// Markers of the study's rows, one shape per spline for greyscale prints.
void put_row_marker(Scene& scene, const CurveStyle& style, double px, double py, const char* what) {
    scene.svg += std::string("<path class=\"") + what + "-" + style.id + "\" d=\"";
    double half = 4.2;
    if (style.marker == Marker::circle) {
        scene.svg += "M" + number(px - 3.5) + "," + number(py) +
                     " a3.5,3.5 0 1,0 7,0 a3.5,3.5 0 1,0 -7,0";
        half = 3.5;
    } else if (style.marker == Marker::square) {
        scene.svg += "M" + number(px - 3.2) + "," + number(py - 3.2) + " h6.4 v6.4 h-6.4 z";
        half = 3.2;
    } else {  // a diamond
        scene.svg += "M" + number(px) + "," + number(py - 4.2) + " l4.2,4.2 l-4.2,4.2 l-4.2,-4.2 z";
    }
    scene.svg += std::string("\" fill=\"") + style.colour + "\"/>\n";
    scene.mark(what, px - half, py - half, px + half, py + half);
}

void put_stroke(Scene& scene, const CurveStyle& style, double x1, double x2, double y) {
    scene.svg += "<line x1=\"" + number(x1) + "\" y1=\"" + coordinate(y) + "\" x2=\"" + number(x2) +
                 "\" y2=\"" + coordinate(y) + "\" stroke=\"" + style.colour + "\" stroke-width=\"" +
                 number(style.width, 1) + "\" stroke-dasharray=\"" + style.dashes +
                 "\" stroke-linecap=\"round\"/>\n";
    scene.mark("stroke", x1 - style.width / 2, y - style.width / 2, x2 + style.width / 2,
               y + style.width / 2);
}

void put_path(Scene& scene, const std::string& id, const CurveStyle& style, const std::string& d) {
    scene.svg += "<path id=\"" + id + "\" fill=\"none\" stroke=\"" + style.colour +
                 "\" stroke-width=\"" + number(style.width, 1) + "\" stroke-dasharray=\"" +
                 style.dashes + "\" stroke-linejoin=\"round\" stroke-linecap=\"round\" d=\"" + d +
                 "\"/>\n";
}

}  // namespace plot_detail
