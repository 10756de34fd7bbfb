#include "svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "curves.h"
#include "text_metrics.h"

namespace {

// ---- Page geometry (pixels) --------------------------------------------------

constexpr double WIDTH = 900;
constexpr double PAGE_MARGIN = 8;  // no text comes nearer the page's edge
constexpr double LEAST_LEFT = 92;  // the panels' left edge, unless the axis labels need more
constexpr double RIGHT = 880;
constexpr double FONT = 12;
constexpr double AXIS_TITLE_X = 22;  // baseline of the rotated axis titles

// Lines from the top: the title, the means, the legend's rows.
constexpr double TITLE_Y = 26;
constexpr double TITLE_SIZE = 17;
constexpr double LEAST_TITLE_SIZE = 11;
constexpr double SUBTITLE_Y = 46;
constexpr double LEGEND_Y = 72;
constexpr double LEGEND_ROW = 18;

// A panel: its title this far below the line above it and this far above
// its frame; under the frame the tick labels, the axis title and the notes.
constexpr double PANEL_TITLE_AFTER = 26;
constexpr double PANEL_TITLE_RISE = 6;
constexpr double VALUES_HEIGHT = 236;
constexpr double ERRORS_HEIGHT = 210;
constexpr double STUDY_HEIGHT = 234;
constexpr double TICK_LABELS_BELOW = 18;
constexpr double AXIS_TITLE_BELOW = 34;
constexpr double FIRST_NOTE_BELOW = 52;
constexpr double NOTE_ROW = 16;
constexpr double PAGE_END_BELOW = 14;  // from the last line to the page's bottom

// Dense points: on the typed grid each piece gets at least 32, more on
// coarse grids so that every curve has about 1600; on other nodes each
// piece its share of 1600 by width, and at least 32. Beyond 2048 pieces the
// least count falls so that all pieces together take about 65536 points,
// but never below 2: a piece's midpoint is where its error is seen.
constexpr int CURVE_POINTS = 1600;
constexpr int LEAST_POINTS_PER_PIECE = 32;
constexpr std::size_t DENSE_POINTS_BUDGET = 65536;
constexpr int FEWEST_POINTS_PER_PIECE = 2;

// A curve with at most this many points is drawn through every one; a
// denser one is reduced per column (curves.h).
constexpr std::size_t WHOLE_CURVE_POINTS = 4 * CURVE_COLUMNS;

// Errors are drawn over at most this many decades below the largest.
constexpr int ERROR_DECADES = 16;

// ---- The curves --------------------------------------------------------------

// Curve 0 is the function; the run's splines follow it in the list's order.
constexpr int CURVE_F = 0;
int curve_of(std::size_t spline) { return static_cast<int>(spline) + 1; }
std::size_t spline_of(int curve) { return static_cast<std::size_t>(curve - 1); }

// The study's marker of a spline's rows, a shape of its own for greyscale prints.
enum class Marker { circle, square, diamond };

struct CurveStyle {
    const char* id;
    const char* colour;  // Okabe-Ito colours, told apart by colour-blind readers
    const char* dashes;  // and a dash pattern of each one's own, for greyscale
    double width;
    Marker marker;
};

const CurveStyle FUNCTION_STYLE = {"F", "#000000", "none", 2.4, Marker::circle};

// Each spline's style, by its label.
const CurveStyle SPLINE_STYLES[] = {
    {"S3", "#0072B2", "10 5", 1.8, Marker::circle},
    {"S3H", "#D55E00", "2 4", 2.0, Marker::square},
    {"S2", "#009E73", "14 4 3 4", 1.8, Marker::diamond},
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

// ---- Numbers and texts ---------------------------------------------------------

std::string number(double value, int decimals = 2) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A coordinate of a text or a frame: two decimals at most, no trailing zeros.
std::string coordinate(double value) {
    std::string text = number(value);
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

// A value as the program prints it: six significant digits, shortest form.
std::string as_printed(double value) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << value;
    return text.str();
}

std::string xml_text(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        escaped += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    }
    return escaped;
}

// Length in bytes of the well-formed UTF-8 character at text[at] that an
// XML document may hold, or 0: no overlong form, no surrogate, nothing
// beyond U+10FFFF, not U+FFFE or U+FFFF.
std::size_t utf8_length(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const std::size_t length = lead < 0x80                  ? 1
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                                                             : 0;
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    if (length == 1) {
        return 1;
    }
    unsigned long code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(at + k) & 0x3F);
    }
    const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid = code >= least[length] && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF) &&
                       code != 0xFFFE && code != 0xFFFF;
    return valid ? length : 0;
}

// The characters of a name the user gave (a file's), each a string: UTF-8
// characters as they are, control characters and bytes that are not UTF-8
// as \xNN, which an SVG document can hold.
std::vector<std::string> shown_characters(const std::string& name) {
    std::vector<std::string> characters;
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = utf8_length(name, at);
        const unsigned char byte = static_cast<unsigned char>(name[at]);
        if (length == 0 || byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            characters.emplace_back(escaped);
            ++at;
        } else {
            characters.push_back(name.substr(at, length));
            at += length;
        }
    }
    return characters;
}

// The first `most` characters and an ellipsis, or all of them.
std::string head_of(const std::vector<std::string>& characters, std::size_t most) {
    std::string text;
    for (std::size_t i = 0; i < characters.size() && i < most; ++i) {
        text += characters[i];
    }
    return characters.size() > most ? text + "…" : text;
}

// An ellipsis and the last `most` characters (a file's own name is at its
// end), or all of them.
std::string tail_of(const std::vector<std::string>& characters, std::size_t most) {
    if (characters.size() <= most) {
        return head_of(characters, most);
    }
    std::string text = "…";
    for (std::size_t i = characters.size() - most; i < characters.size(); ++i) {
        text += characters[i];
    }
    return text;
}

// `pattern` with each {name} of `values` replaced by its value.
std::string fill(const char* pattern, const std::vector<std::pair<const char*, std::string>>& values) {
    std::string text;
    for (const char* p = pattern; *p != '\0'; ++p) {
        bool replaced = false;
        if (*p == '{') {
            for (const auto& [name, value] : values) {
                const std::size_t length = std::char_traits<char>::length(name);
                if (std::char_traits<char>::compare(p + 1, name, length) == 0 && p[1 + length] == '}') {
                    text += value;
                    p += length + 1;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) {
            text += *p;
        }
    }
    return text;
}

// ---- The scene: what is drawn, and the boxes it takes ---------------------------

enum class Anchor { start, middle, end };

struct TextStyle {
    double size = FONT;
    bool bold = false;
    Anchor anchor = Anchor::start;
    const char* attributes = "";  // more attributes, each with a leading blank
};

struct Scene {
    std::string svg;
    std::vector<PlotBox> boxes;
    std::vector<PlotSegment> study_lines;

    void mark(const char* what, double left, double top, double right, double bottom) {
        boxes.push_back({PlotBoxKind::mark, what, left, top, right, bottom});
    }
};

PlotBox text_box(double x, double y, const std::string& text, const TextStyle& style) {
    const double width = text_width(text, style.size, style.bold);
    const double left = style.anchor == Anchor::start    ? x
                        : style.anchor == Anchor::middle ? x - width / 2
                                                         : x - width;
    return {PlotBoxKind::text, text, left, y - TEXT_ASCENT * style.size, left + width,
            y + TEXT_DESCENT * style.size};
}

void put_text(Scene& scene, double x, double y, const std::string& text, const TextStyle& style = {}) {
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

void put_node(Scene& scene, double px, double py, const char* what = "node") {
    scene.svg += std::string("<circle class=\"") + what + "\" cx=\"" + number(px) + "\" cy=\"" + number(py) +
                 "\" r=\"3.5\" fill=\"#fff\" stroke=\"#000\" stroke-width=\"1.5\"/>\n";
    scene.mark(what, px - 4.25, py - 4.25, px + 4.25, py + 4.25);
}

// A node too close to a neighbour for a circle: a short tick down from `top`.
void put_node_tick(Scene& scene, double px, double top, const char* what = "node-tick") {
    scene.svg += std::string("<line class=\"") + what + "\" x1=\"" + number(px) + "\" y1=\"" +
                 coordinate(top) + "\" x2=\"" + number(px) + "\" y2=\"" + coordinate(top + 7) +
                 "\" stroke=\"#000\" stroke-width=\"1.2\"/>\n";
    scene.mark(what, px - 0.6, top, px + 0.6, top + 7);
}

// A sample point's triangle, its base at `base`.
void put_sample(Scene& scene, double px, double base, const char* what = "sample") {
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

// ---- What the run gives the picture ----------------------------------------------

// The dense points: where each curve is evaluated, piece by piece.
class DensePoints {
public:
    DensePoints(const Knots& knots, bool typed_grid) : knots_(knots), typed_grid_(typed_grid) {
        const std::size_t pieces = knots.pieces();
        least_ = pieces * LEAST_POINTS_PER_PIECE <= DENSE_POINTS_BUDGET
                     ? LEAST_POINTS_PER_PIECE
                     : std::max<int>(FEWEST_POINTS_PER_PIECE,
                                     static_cast<int>(DENSE_POINTS_BUDGET / pieces));
        const int intervals = static_cast<int>(std::min<std::size_t>(pieces, CURVE_POINTS));
        grid_points_ = std::max(least_, (CURVE_POINTS + intervals - 1) / intervals);
        span_ = knots.x().back() - knots.x().front();
    }

    // Points of piece i: i's left end and those after it, its right end too
    // for the last piece.
    int of_piece(std::size_t i) const {
        if (typed_grid_) {
            return grid_points_;
        }
        const double share = knots_.width(i) / span_;
        return std::max(least_, static_cast<int>(std::ceil(CURVE_POINTS * std::min(share, 1.0))));
    }

    std::size_t count() const {
        std::size_t total = 1;
        for (std::size_t i = 0; i < knots_.pieces(); ++i) {
            total += static_cast<std::size_t>(of_piece(i));
        }
        return total;
    }

    // Calls visit(piece, x, t) for every dense point, left to right; a node
    // shared by two pieces is taken once, from the piece on its right.
    template <class Visit>
    void visit(Visit visit) const {
        const std::size_t pieces = knots_.pieces();
        for (std::size_t pos = 0; pos < pieces; ++pos) {
            const int K = of_piece(pos);
            const int last = pos + 1 == pieces ? K : K - 1;
            const double left = knots_.x()[pos];
            const double step = knots_.width(pos) / K;
            for (int j = 0; j <= last; ++j) {
                const double x = left + static_cast<double>(j) * step;
                visit(pos, x, x - left);
            }
        }
    }

private:
    const Knots& knots_;
    bool typed_grid_;
    int least_;
    int grid_points_;
    double span_;
};

// The least and largest finite values seen.
struct Range {
    double lo = INFINITY;
    double hi = -INFINITY;
    void add(double v) {
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    bool empty() const { return !(lo <= hi); }
};

// Everything the panels draw, gathered in one walk over the dense points.
struct Gathered {
    bool has_function;
    std::size_t dense_points;
    std::vector<CurveReducer> values;  // per curve; CURVE_F unused without a function
    std::vector<BandReducer> lower;    // per curve, S3 to S2: errors, or parting from S3
    AxisMap value_range;
    double floor_decade;
    double top_decade;
    bool values_gap;  // some dense value of the function, or an error, is not finite
};

double node_value(const PlotData& data, std::size_t i) {
    if (data.fn != nullptr) {
        return f(*data.fn, data.knots->x()[i]);
    }
    if (data.node_values != nullptr) {
        return data.node_values[i];
    }
    // The first spline passes through the data.
    const splines::PiecewisePolynomial& s = data.splines->front().spline;
    const std::size_t pieces = data.knots->pieces();
    return i < pieces ? s.piece_value(i, 0.0) : s.piece_value(pieces - 1, data.knots->width(pieces - 1));
}

// A node's circle, its stroke included, is this many pixels across: a node
// whose centre lies nearer than this to a neighbour's would hide it.
constexpr double NODE_MARK_SIZE = 8.5;

// How the nodes (or data points) are marked: each by its circle at (x, y),
// except those nearer a neighbour than a circle's size, which become ticks
// along the panel's top.
struct NodeMarks {
    std::vector<double> value;  // at each node
    std::vector<bool> tick;     // each node: a tick, not a circle
    bool circles = false;       // a node has a circle
    bool ticks = false;         // a node has a tick
};

// The marks of the nodes on the x map `x` and a value axis of `range`
// over VALUES_HEIGHT pixels. Two neighbours are as far apart as their
// centres would be; a value that is not finite counts by x alone.
NodeMarks node_marks(const PlotData& data, const AxisMap& x, const AxisMap& range) {
    const std::vector<double>& nodes = data.knots->x();
    const std::size_t n = nodes.size();
    const AxisMap values{range.lo, range.hi, VALUES_HEIGHT, 0.0};
    NodeMarks marks;
    marks.value.resize(n);
    marks.tick.assign(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        marks.value[i] = node_value(data, i);
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double dx = to_pixel(x, nodes[i + 1] - nodes[0]) - to_pixel(x, nodes[i] - nodes[0]);
        if (dx >= NODE_MARK_SIZE) {
            continue;
        }
        double distance = dx;
        if (std::isfinite(marks.value[i]) && std::isfinite(marks.value[i + 1])) {
            distance = std::hypot(dx, to_pixel(values, marks.value[i + 1]) - to_pixel(values, marks.value[i]));
        }
        if (distance < NODE_MARK_SIZE) {
            marks.tick[i] = true;
            marks.tick[i + 1] = true;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const double v = marks.value[i];
        if (marks.tick[i]) {
            marks.ticks = true;
        } else if (std::isfinite(v) && v >= range.lo && v <= range.hi) {
            marks.circles = true;
        }
    }
    return marks;
}

// The largest value the value axis holds: its span, margins and all, stays
// a finite double; curves beyond are cut at the frame.
constexpr double LARGEST_SHOWN = std::numeric_limits<double>::max() / 4;

// The value range: from the values at the nodes and the sample points (the
// core), widened to hold every dense value that lies within one core span
// beyond it; values further out (a pole) are cut at the frame. Then a
// margin of 6% on either side.
AxisMap value_range(const Range& core, const Range& dense_near) {
    double low = std::max(std::min(core.lo, dense_near.lo), -LARGEST_SHOWN);
    double high = std::min(std::max(core.hi, dense_near.hi), LARGEST_SHOWN);
    if (!(low <= high)) {
        low = -1;
        high = 1;
    }
    double margin = (high - low) * 0.06;
    if (!(margin > 0)) {
        margin = low != 0 ? std::fabs(low) * 0.1 : 1.0;
    }
    return {low - margin, high + margin, 0, 0};
}

Gathered gather(const PlotData& data) {
    const Knots& knots = *data.knots;
    const SplineList& list = *data.splines;
    const bool function = data.fn != nullptr;
    const DensePoints dense(knots, data.nodes == PlotNodes::grid);
    const double span = knots.x().back() - knots.x().front();
    const double x_first = knots.x().front();
    const int curves = curve_of(list.size());

    Range core;
    for (std::size_t i = 0; i < knots.x().size(); ++i) {
        core.add(node_value(data, i));
    }
    SampleReader samples(knots, list, *data.samples);
    for (std::size_t k = 0; k < samples.size(); ++k) {
        const SamplePoint p = samples.point(k);
        if (function) {
            core.add(p.F);
        }
        for (std::size_t s = 0; s < list.size(); ++s) {
            core.add(p.S[s]);
        }
    }
    double reach = core.hi - core.lo;
    if (!(reach > 0)) {
        reach = core.empty() || core.lo == 0 ? 1.0 : std::fabs(core.lo);
    }
    const double near_lo = core.lo - reach;
    const double near_hi = core.hi + reach;

    Gathered g{function, dense.count(), {}, {}, {}, 0, 0, false};
    const bool whole = g.dense_points <= WHOLE_CURVE_POINTS;
    for (int curve = 0; curve < curves; ++curve) {
        g.values.emplace_back(whole, span);
    }
    for (int curve = curve_of(0); curve < curves; ++curve) {
        g.lower.emplace_back(span);
    }
    Range dense_near;
    dense.visit([&](std::size_t pos, double x, double t) {
        double v[1 + MOST_SPLINES];
        v[CURVE_F] = function ? f(*data.fn, x) : 0.0;
        for (std::size_t s = 0; s < list.size(); ++s) {
            v[curve_of(s)] = list[s].spline.piece_value(pos, t);
        }
        const double offset = x - x_first;
        for (int curve = function ? CURVE_F : curve_of(0); curve < curves; ++curve) {
            if (v[curve] >= near_lo && v[curve] <= near_hi) {
                dense_near.add(v[curve]);
            }
            g.values[static_cast<std::size_t>(curve)].add(offset, v[curve]);
        }
        for (int curve = curve_of(0); curve < curves; ++curve) {
            // |F - S| as sample_error forms it; without a function, how far
            // the other splines part from the first (S3).
            const double e = function ? std::fabs(v[CURVE_F] - v[curve]) : std::fabs(v[curve] - v[curve_of(0)]);
            if (function || curve != curve_of(0)) {
                g.lower[spline_of(curve)].add(offset, e);
            }
        }
    });
    g.values_gap = function && g.values[CURVE_F].had_gap();
    for (const BandReducer& band : g.lower) {
        g.values_gap = g.values_gap || band.had_gap();
    }
    g.value_range = value_range(core, dense_near);

    // Errors: whole decades from the smallest error above zero (at most
    // ERROR_DECADES below the largest) up to the largest.
    double largest = 0.0;
    double smallest = INFINITY;
    for (const BandReducer& band : g.lower) {
        largest = std::max(largest, band.largest());
        if (band.smallest_above_zero() > 0) {
            smallest = std::min(smallest, band.smallest_above_zero());
        }
    }
    g.top_decade = 0;
    g.floor_decade = -ERROR_DECADES;
    if (largest > 0) {
        g.top_decade = std::ceil(std::log10(largest));
        g.floor_decade = std::floor(std::log10(smallest));
        g.floor_decade = std::max(g.floor_decade, g.top_decade - ERROR_DECADES);
        if (g.floor_decade >= g.top_decade) {
            g.floor_decade = g.top_decade - 1;
        }
    }
    return g;
}

// ---- Axes ----------------------------------------------------------------------

// Width of a label by its count of characters, the rule the x axis spaces
// its ticks by (20 pixels between labels leave room for wider digits).
double spacing_width(const std::string& text) {
    int characters = 0;
    for (const char byte : text) {
        characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }
    return 6.8 * characters;
}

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

// A y axis: its map, ticks and the labels they read.
struct YAxis {
    AxisMap map;
    Ticks ticks;
    std::vector<std::string> labels;  // for ticks.first .. ticks.last
};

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

// ---- Notes ---------------------------------------------------------------------

enum class NoteMark { none, sample, cut, band };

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

// ---- The legend ------------------------------------------------------------------

struct LegendEntry {
    enum Kind { stroke, node, node_tick, sample } kind;
    CurveStyle style;   // for a stroke
    bool with_marker;   // a stroke that also shows the study's marker
    std::string text;
};

double entry_width(const LegendEntry& entry) {
    return (entry.kind == LegendEntry::stroke ? 36 : 16) + text_width(entry.text, FONT);
}

constexpr double LEGEND_GAP = 18;

// Lays the entries out in rows under the title and draws them; returns the
// baseline of the last row. One row starts over the panels' left edge, or
// further left where that keeps it on the page; entries that do not fit
// one row wrap to more, each starting at the panels' edge.
double put_legend(Scene& scene, std::vector<LegendEntry> entries, double left) {
    double total = -LEGEND_GAP;
    for (const LegendEntry& entry : entries) {
        total += entry_width(entry) + LEGEND_GAP;
    }
    const double page_room = WIDTH - 2 * PAGE_MARGIN;
    double row_start = left;
    if (total <= page_room) {
        row_start = std::max(PAGE_MARGIN, std::min(left, WIDTH - PAGE_MARGIN - total));
    }
    const double row_end = WIDTH - PAGE_MARGIN;
    double x = row_start;
    double y = LEGEND_Y;
    for (LegendEntry& entry : entries) {
        // An entry longer than a row (a long typed function) is cut.
        std::vector<std::string> characters = shown_characters(entry.text);
        std::size_t keep = characters.size();
        while (entry_width(entry) > row_end - row_start && keep > 1) {
            entry.text = head_of(characters, --keep);
        }
        if (x > row_start && x + entry_width(entry) > row_end) {
            x = row_start;
            y += LEGEND_ROW;
        }
        if (entry.kind == LegendEntry::stroke) {
            put_stroke(scene, entry.style, x, x + 30, y - 4);
            if (entry.with_marker) {
                put_row_marker(scene, entry.style, x + 15, y - 4, "legend-row");
            }
            put_text(scene, x + 36, y, entry.text);
        } else {
            if (entry.kind == LegendEntry::node) {
                put_node(scene, x + 6, y - 4, "legend-node");
            } else if (entry.kind == LegendEntry::node_tick) {
                put_node_tick(scene, x + 6, y - 11, "legend-node-tick");
            } else {
                put_sample(scene, x + 6, y - 1, "legend-sample");
            }
            put_text(scene, x + 16, y, entry.text);
        }
        x += entry_width(entry) + LEGEND_GAP;
    }
    return y;
}

// ---- The order study's panel -------------------------------------------------------

// Decades of an axis holding [lo, hi] (decimal logarithms), widened by
// `margin` decades on either side and to at least one decade.
AxisMap decades_holding(double lo, double hi, double margin) {
    double first = std::floor(lo - margin);
    double last = std::ceil(hi + margin);
    if (!(first < last)) {
        first = std::floor(lo) - 1;
        last = first + 2;
    }
    return {first, last, 0, 0};
}

struct StudyAxes {
    AxisMap steps;   // decades of h
    AxisMap errors;  // decades of E
};

bool row_shown(const OrderRow& row, std::size_t spline) {
    return row.status == RowStatus::evaluated && row.largest_error[spline] > 0;
}

StudyAxes study_axes(const OrderRow* rows, int row_count, std::size_t splines) {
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
        h_lo = h_hi = e_lo = e_hi = 0;
    }
    return {decades_holding(h_lo, h_hi, 0.25), decades_holding(e_lo, e_hi, 0.1)};
}

struct Box {
    double left, top, right, bottom;
    Box grown(double d) const { return {left - d, top - d, right + d, bottom + d}; }
    bool meets(const Box& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

// The parameters t0 <= t1 in [0, 1] between which the segment's line lies
// in the box (Liang-Barsky); false when a side parallel to it already
// leaves it out. The segment meets the box where t0 <= t1.
bool box_parameters(const PlotSegment& s, const Box& b, double& t0, double& t1) {
    t0 = 0;
    t1 = 1;
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {s.x1 - b.left, b.right - s.x1, s.y1 - b.top, b.bottom - s.y1};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) {
                return false;
            }
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
    }
    return true;
}

// True when the segment meets the box.
bool segment_meets(const PlotSegment& s, const Box& b) {
    double t0 = 0, t1 = 0;
    return box_parameters(s, b, t0, t1) && t0 <= t1;
}

// The part of the segment inside the box, of some length; false when none.
bool clip_to(PlotSegment& s, const Box& b) {
    double t0 = 0, t1 = 0;
    if (!box_parameters(s, b, t0, t1) || !(t0 < t1)) {
        return false;
    }
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    s = {s.x1 + t0 * dx, s.y1 + t0 * dy, s.x1 + t1 * dx, s.y1 + t1 * dy};
    return true;
}

// Room kept between a reference label and its line, and the clear space
// around it that placements are ranked by (more is better, up to the last).
constexpr double LABEL_GAP = 3;
constexpr double CLEARANCES[] = {10, 7, 4, 2};
constexpr double LABEL_STEP = 4;  // pixels between the places tried along a line

// Places a reference label beside its line (inside the panel `area`): of
// the places along the line, on either side of it, the one with the most
// clear space from every line, marker and label already placed, and of
// those the nearest to `preferred` (a pixel x). Returns the label's box.
Box place_label(const PlotSegment& line, double width, double height, const Box& area,
                double preferred, const std::vector<PlotSegment>& lines, const std::vector<Box>& marks) {
    const double dx = line.x2 - line.x1, dy = line.y2 - line.y1;
    const double length = std::hypot(dx, dy);
    const double ux = dx / length, uy = dy / length;
    const double nx = -uy, ny = ux;  // a unit normal
    const double extent = std::fabs(nx) * width / 2 + std::fabs(ny) * height / 2;
    const Box inner = area.grown(-2);
    Box best{0, 0, 0, 0};
    int best_rank = -1;
    double best_distance = INFINITY;
    for (double s = 0; s <= length; s += LABEL_STEP) {
        for (const double side : {-1.0, 1.0}) {
            const double cx = line.x1 + ux * s + side * nx * (extent + LABEL_GAP);
            const double cy = line.y1 + uy * s + side * ny * (extent + LABEL_GAP);
            const Box box{cx - width / 2, cy - height / 2, cx + width / 2, cy + height / 2};
            if (box.left < inner.left || box.right > inner.right || box.top < inner.top ||
                box.bottom > inner.bottom) {
                continue;
            }
            int rank = -1;
            for (int k = 0; k < static_cast<int>(std::size(CLEARANCES)); ++k) {
                const Box grown = box.grown(CLEARANCES[k]);
                bool clear = true;
                for (const PlotSegment& other : lines) {
                    clear = clear && !segment_meets(other, grown);
                }
                for (const Box& mark : marks) {
                    clear = clear && !mark.meets(grown);
                }
                if (clear) {
                    rank = static_cast<int>(std::size(CLEARANCES)) - k;
                    break;
                }
            }
            const double distance = std::fabs(cx - preferred);
            if (rank > best_rank || (rank == best_rank && distance < best_distance)) {
                best = box;
                best_rank = rank;
                best_distance = distance;
            }
        }
    }
    return best;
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
        for (std::size_t s = 0; s < list.size(); ++s) {
            if (list[s].spline.degree() == order.curve) {
                references.push_back({curve_of(s), order.slope, order.label});
                break;
            }
        }
    }
    return references;
}

// The largest error E of each spline against the step h, both on decades:
// a marker per row joined by a line in the spline's style, and lines of
// slope 4 and 3 through the first drawn S3 and S2 points to read the
// orders against, each labelled in clear space beside it. Rows that were
// not evaluated or whose error is exactly zero have no place on these
// axes; lines under the panel count them. Returns the last line's baseline.
double put_study_panel(Scene& scene, const PlotTexts& texts, const SplineList& list,
                       const std::vector<CurveStyle>& styles, const OrderRow* rows, int row_count,
                       const StudyAxes& axes, const YAxis& e_axis, double left, double top) {
    const double bottom = top + STUDY_HEIGHT;
    const AxisMap steps{axes.steps.lo, axes.steps.hi, left, RIGHT};
    const AxisMap errors{axes.errors.lo, axes.errors.hi, bottom, top};
    YAxis y_axis = e_axis;
    y_axis.map = errors;

    scene.svg += "<g id=\"orders-panel\">\n";
    put_fitted_text(scene, left, top - PANEL_TITLE_RISE, texts.study_title, TextStyle{FONT, true});
    put_y_axis(scene, left, y_axis);
    const Ticks h_ticks = choose_ticks(steps.lo, steps.hi, 9, 1.0);
    put_x_axis(
        scene, h_ticks, left, top, bottom, [&](long long i) { return to_pixel(steps, tick_value(h_ticks, i)); },
        [&](long long i) { return "1e" + std::to_string(static_cast<long long>(tick_value(h_ticks, i))); });
    scene.svg += "<g clip-path=\"url(#orders-area)\">\n";

    const Box area{left, top, RIGHT, bottom};
    const std::vector<Reference> references = references_of(list);
    const int curves = curve_of(list.size());
    struct Placed {
        PlotSegment line;
        const Reference* reference;
        double preferred;
    };
    std::vector<Placed> placed;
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
            const double y_lo = y + reference.slope * (steps.lo - x);
            const double y_hi = y + reference.slope * (steps.hi - x);
            PlotSegment line{left, to_pixel(errors, y_lo), RIGHT, to_pixel(errors, y_hi)};
            scene.svg += "<line class=\"reference\" x1=\"" + number(line.x1) + "\" y1=\"" + number(line.y1) +
                         "\" x2=\"" + number(line.x2) + "\" y2=\"" + number(line.y2) +
                         "\" stroke=\"#999\" stroke-width=\"0.8\"/>\n";
            if (clip_to(line, area)) {
                lines.push_back(line);
                // Near where the label has always been: a decade of h below
                // the row, a little inside the panel.
                placed.push_back({line, &reference, to_pixel(steps, std::max(steps.lo + 0.3, x - 1.0))});
            }
            break;
        }
    }
    std::vector<Box> marks;
    for (int curve = curve_of(0); curve < curves; ++curve) {
        const std::size_t s = spline_of(curve);
        std::string points;
        double last_x = 0, last_y = 0;
        bool have_last = false;
        for (int r = 0; r < row_count; ++r) {
            if (!row_shown(rows[r], s)) {
                continue;
            }
            const double px = to_pixel(steps, std::log10(rows[r].h));
            const double py = to_pixel(errors, std::log10(rows[r].largest_error[s]));
            points += (points.empty() ? "M" : " ") + pixel_pair(px, py);
            if (have_last) {
                lines.push_back({last_x, last_y, px, py});
            }
            last_x = px;
            last_y = py;
            have_last = true;
        }
        const CurveStyle& style = styles[static_cast<std::size_t>(curve)];
        put_path(scene, std::string("orders-") + style.id, style, points);
        for (int r = 0; r < row_count; ++r) {
            if (row_shown(rows[r], s)) {
                put_row_marker(scene, style, to_pixel(steps, std::log10(rows[r].h)),
                               to_pixel(errors, std::log10(rows[r].largest_error[s])), "row");
                const PlotBox& b = scene.boxes.back();
                marks.push_back({b.left, b.top, b.right, b.bottom});
            }
        }
    }
    scene.svg += "</g>\n";
    scene.study_lines.insert(scene.study_lines.end(), lines.begin(), lines.end());

    // The labels, each in clear space beside its own line, clear of the other.
    const double height = (TEXT_ASCENT + TEXT_DESCENT) * FONT;
    for (const Placed& p : placed) {
        const double width = text_width(p.reference->label, FONT);
        const Box box = place_label(p.line, width, height, area, p.preferred, lines, marks);
        marks.push_back(box);
        TextStyle style;
        style.anchor = Anchor::middle;
        style.attributes = " class=\"reference\" fill=\"#555\"";
        put_text(scene, (box.left + box.right) / 2, box.bottom - TEXT_DESCENT * FONT, p.reference->label, style);
    }

    put_frame(scene, "orders-panel", left, top, bottom, texts.study_axis, texts.step_axis);
    scene.svg += "</g>\n";

    // What the panel leaves out.
    std::string zero_list;
    int missing = 0;
    for (int r = 0; r < row_count; ++r) {
        missing += rows[r].status != RowStatus::evaluated;
    }
    for (int curve = curve_of(0); curve < curves; ++curve) {
        int zero = 0;
        for (int r = 0; r < row_count; ++r) {
            zero += rows[r].status == RowStatus::evaluated && !(rows[r].largest_error[spline_of(curve)] > 0);
        }
        if (zero > 0) {
            zero_list += (zero_list.empty() ? "" : ", ") + std::string(styles[static_cast<std::size_t>(curve)].id) +
                         " — " + std::to_string(zero);
        }
    }
    double y = bottom + AXIS_TITLE_BELOW;
    if (!zero_list.empty()) {
        y = put_note(scene, left, y + (FIRST_NOTE_BELOW - AXIS_TITLE_BELOW), NoteMark::none,
                     fill(texts.zero_rows_note, {{"list", zero_list}}));
    }
    if (missing > 0) {
        const double gap = y == bottom + AXIS_TITLE_BELOW ? FIRST_NOTE_BELOW - AXIS_TITLE_BELOW : NOTE_ROW;
        y = put_note(scene, left, y + gap, NoteMark::none,
                     fill(texts.missing_rows_note, {{"count", std::to_string(missing)}}));
    }
    return y;
}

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
