#include "svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

namespace {

// ---- Page geometry (pixels) --------------------------------------------------

constexpr int WIDTH = 900;
constexpr int HEIGHT = 700;
constexpr double LEFT = 92;
constexpr double RIGHT = 880;
constexpr double VALUES_TOP = 104;
constexpr double VALUES_BOTTOM = 352;
constexpr double ERRORS_TOP = 412;
constexpr double ERRORS_BOTTOM = 642;
// The order study's panel, below the other two, and the taller page it needs.
constexpr int STUDY_HEIGHT = 1000;
constexpr double STUDY_TOP = 720;
constexpr double STUDY_BOTTOM = 920;

// Points drawn per interval: at least 32, more on coarse grids so that
// every curve has about 1600 points.
constexpr int CURVE_POINTS = 1600;
constexpr int LEAST_POINTS_PER_INTERVAL = 32;

// Errors are drawn over at most this many decades below the largest.
constexpr int ERROR_DECADES = 16;

// ---- The curves --------------------------------------------------------------

enum Curve { CURVE_F, CURVE_S3, CURVE_S3H, CURVE_S2, CURVE_COUNT };

struct CurveStyle {
    const char* id;
    const char* colour;  // Okabe-Ito colours, told apart by colour-blind readers
    const char* dashes;  // and a dash pattern of each one's own, for greyscale
    double width;
};

const CurveStyle STYLES[CURVE_COUNT] = {
    {"F", "#000000", "none", 2.4},
    {"S3", "#0072B2", "10 5", 1.8},
    {"S3H", "#D55E00", "2 4", 2.0},
    {"S2", "#009E73", "14 4 3 4", 1.8},
};

// The legend of the built-in sin x.
constexpr char SINE_LEGEND[] = "F = sin x";

// A spline's name in the legend: its label, a dash and its name.
std::string spline_legend(int curve, const PlotLabels& labels) {
    const char* names[CURVE_COUNT] = {"", labels.cubic, labels.hermite, labels.parabolic};
    return std::string(STYLES[curve].id) + " — " + names[curve];
}

// The curves after F are the splines in their own order.
struct PointValues {
    double F;
    double S[SPLINE_COUNT];
};

double curve_value(const PointValues& v, int curve) {
    return curve == CURVE_F ? v.F : v.S[curve - CURVE_S3];
}

int points_per_interval(std::size_t pieces) {
    const int intervals = static_cast<int>(std::min<std::size_t>(pieces, CURVE_POINTS));
    return std::max(LEAST_POINTS_PER_INTERVAL, (CURVE_POINTS + intervals - 1) / intervals);
}

// Calls visit(x, values) for every drawn point, left to right: every
// interval at K + 1 points, a node shared by two intervals taken once, from
// the interval on its right, as the sweep takes it.
template <class Visit>
void for_each_point(const PlotData& data, int K, Visit visit) {
    const Knots& knots = *data.knots;
    const std::size_t pieces = knots.pieces();
    for (std::size_t pos = 0; pos < pieces; ++pos) {
        const int last = pos + 1 == pieces ? K : K - 1;
        const double left = knots.x[pos];
        const double step = knots.width(pos) / K;
        for (int j = 0; j <= last; ++j) {
            const double x = left + static_cast<double>(j) * step;
            const double t = x - left;
            PointValues v{f(*data.fn, x), {}};
            for (int s = 0; s < SPLINE_COUNT; ++s) {
                v.S[s] = piece_value(data.splines->s[s], pos, t);
            }
            visit(x, v);
        }
    }
}

// ---- Writing -------------------------------------------------------------

std::string number(double value, int decimals = 2) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A value as the program prints it: six significant digits, shortest form.
std::string as_printed(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Longest typed expression that the title and the legend show whole.
constexpr std::size_t EXPRESSION_SHOWN = 48;

// The typed expression for the title and the legend: escaped for XML, and
// cut with an ellipsis where it would crowd the page.
std::string shown_expression(const Function& fn) {
    std::string shown;
    for (std::size_t i = 0; i < fn.text.size(); ++i) {
        if (i == EXPRESSION_SHOWN) {
            shown += "…";
            break;
        }
        const char c = fn.text[i];
        shown += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    }
    return shown;
}

// Width of a label in pixels at font size 12, from its count of characters.
double label_width(const std::string& text) {
    int characters = 0;
    for (const char byte : text) {
        characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }
    return 6.8 * characters;
}

void write_curve(std::ostream& out, const std::string& id, const CurveStyle& style,
                 const std::string& points) {
    out << "<polyline id=\"" << id << "\" fill=\"none\" stroke=\"" << style.colour
        << "\" stroke-width=\"" << number(style.width, 1) << "\" stroke-dasharray=\""
        << style.dashes << "\" stroke-linejoin=\"round\" stroke-linecap=\"round\" points=\""
        << points << "\"/>\n";
}

// Appends "px,py " for a point whose pixels are finite.
void add_point(std::string& points, double px, double py) {
    if (std::isfinite(px) && std::isfinite(py)) {
        points += number(px) + "," + number(py) + " ";
    }
}

// Grid lines, tick marks and labels of the x axis under a panel.
void write_x_axis(std::ostream& out, const PlotLayout& layout, const Ticks& ticks, double x0,
                  double top, double bottom) {
    for (long long i = ticks.first; i <= ticks.last; ++i) {
        const double px = to_pixel(layout.x, tick_value(ticks, i) - x0);
        if (!(px >= LEFT - 0.5 && px <= RIGHT + 0.5)) {
            continue;
        }
        out << "<line x1=\"" << number(px) << "\" y1=\"" << top << "\" x2=\"" << number(px)
            << "\" y2=\"" << bottom << "\" stroke=\"#e4e4e4\"/>\n";
        out << "<line x1=\"" << number(px) << "\" y1=\"" << bottom << "\" x2=\"" << number(px)
            << "\" y2=\"" << bottom + 5 << "\" stroke=\"#444\"/>\n";
        // A label that would leave the page keeps to its edge instead.
        const std::string label = tick_label(ticks, i);
        const double half = label_width(label) / 2;
        const char* anchor = px + half > WIDTH - 4 ? "end" : (px - half < 4 ? "start" : "middle");
        out << "<text x=\"" << number(px) << "\" y=\"" << bottom + 18 << "\" text-anchor=\""
            << anchor << "\">" << label << "</text>\n";
    }
}

// Grid lines, tick marks and labels of a y axis; `exponents` labels the
// ticks as powers of ten.
void write_y_axis(std::ostream& out, const AxisMap& map, const Ticks& ticks, bool exponents) {
    for (long long i = ticks.first; i <= ticks.last; ++i) {
        const double value = tick_value(ticks, i);
        const double py = to_pixel(map, value);
        out << "<line x1=\"" << LEFT << "\" y1=\"" << number(py) << "\" x2=\"" << RIGHT
            << "\" y2=\"" << number(py) << "\" stroke=\"#e4e4e4\"/>\n";
        out << "<line x1=\"" << LEFT - 5 << "\" y1=\"" << number(py) << "\" x2=\"" << LEFT
            << "\" y2=\"" << number(py) << "\" stroke=\"#444\"/>\n";
        const std::string label =
            exponents ? "1e" + std::to_string(static_cast<long long>(value)) : tick_label(ticks, i);
        out << "<text x=\"" << LEFT - 8 << "\" y=\"" << number(py + 4)
            << "\" text-anchor=\"end\">" << label << "</text>\n";
    }
}

// The curves from `first` on, clipped to the panel `clip`, with ids
// prefix + the curve's label.
void write_curves(std::ostream& out, const char* clip, const char* prefix,
                  const std::string (&points)[CURVE_COUNT], int first) {
    out << "<g clip-path=\"url(#" << clip << ")\">\n";
    for (int curve = first; curve < CURVE_COUNT; ++curve) {
        write_curve(out, prefix + std::string(STYLES[curve].id), STYLES[curve], points[curve]);
    }
    out << "</g>\n";
}

// The frame over a panel's curves, the axis titles, and the panel's end.
void end_panel(std::ostream& out, double top, double bottom, const char* y_title,
               const char* x_title = "x") {
    out << "<rect x=\"" << LEFT << "\" y=\"" << top << "\" width=\"" << RIGHT - LEFT
        << "\" height=\"" << bottom - top << "\" fill=\"none\" stroke=\"#444\"/>\n";
    out << "<text x=\"" << (LEFT + RIGHT) / 2 << "\" y=\"" << bottom + 34
        << "\" text-anchor=\"middle\">" << x_title << "</text>\n";
    out << "<text transform=\"translate(22," << (top + bottom) / 2
        << ") rotate(-90)\" text-anchor=\"middle\">" << y_title << "</text>\n";
    out << "</g>\n";
}

void write_clip(std::ostream& out, const char* id, double top, double bottom) {
    out << "<clipPath id=\"" << id << "\"><rect x=\"" << LEFT << "\" y=\"" << top
        << "\" width=\"" << RIGHT - LEFT << "\" height=\"" << bottom - top
        << "\"/></clipPath>\n";
}

// Width of the legend's row from its first stroke to its last name.
double legend_width(const std::string& function_legend, const PlotLabels& labels) {
    double width = 36 + label_width(function_legend) + 18;
    for (int curve = CURVE_S3; curve < CURVE_COUNT; ++curve) {
        width += 36 + label_width(spline_legend(curve, labels)) + 18;
    }
    return width + 16 + label_width(labels.nodes) + 18 + 16 + label_width(labels.sample_points);
}

// The legend: one row of sample strokes and names under the title. It
// starts over the panels' left edge, or further left where a long typed
// function would push it off the page; what still does not fit of the
// function's name is cut with an ellipsis.
void write_legend(std::ostream& out, std::string function_legend, const PlotLabels& labels) {
    constexpr double PAGE_MARGIN = 8;
    double x = std::max(PAGE_MARGIN,
                        std::min(LEFT, WIDTH - PAGE_MARGIN - legend_width(function_legend, labels)));
    while (x + legend_width(function_legend, labels) > WIDTH - PAGE_MARGIN &&
           function_legend.size() > 8) {
        // Drop the last character (all its UTF-8 bytes) before the ellipsis.
        std::size_t cut = function_legend.size();
        const std::size_t ellipsis = function_legend.rfind("…");
        if (ellipsis != std::string::npos && ellipsis + std::string("…").size() == cut) {
            cut = ellipsis;
        }
        do {
            --cut;
        } while (cut > 0 && (static_cast<unsigned char>(function_legend[cut]) & 0xC0) == 0x80);
        function_legend = function_legend.substr(0, cut) + "…";
    }
    const double y = 72;
    for (int curve = 0; curve < CURVE_COUNT; ++curve) {
        const CurveStyle& style = STYLES[curve];
        const std::string legend = curve == CURVE_F ? function_legend : spline_legend(curve, labels);
        out << "<line x1=\"" << number(x) << "\" y1=\"" << y - 4 << "\" x2=\"" << number(x + 30)
            << "\" y2=\"" << y - 4 << "\" stroke=\"" << style.colour << "\" stroke-width=\""
            << number(style.width, 1) << "\" stroke-dasharray=\"" << style.dashes
            << "\" stroke-linecap=\"round\"/>\n";
        out << "<text x=\"" << number(x + 36) << "\" y=\"" << y << "\">" << legend << "</text>\n";
        x += 36 + label_width(legend) + 18;
    }
    out << "<circle cx=\"" << number(x + 6) << "\" cy=\"" << y - 4
        << "\" r=\"3.5\" fill=\"#fff\" stroke=\"#000\" stroke-width=\"1.5\"/>\n";
    out << "<text x=\"" << number(x + 16) << "\" y=\"" << y << "\">" << labels.nodes << "</text>\n";
    x += 16 + label_width(labels.nodes) + 18;
    out << "<path d=\"M" << number(x + 6) << "," << y - 9 << " l-4.5,8 h9 z\" fill=\"#666\"/>\n";
    out << "<text x=\"" << number(x + 16) << "\" y=\"" << y << "\">" << labels.sample_points
        << "</text>\n";
}

// ---- The order study's panel -------------------------------------------------

// Markers of the study's rows, one shape per spline for greyscale prints.
void write_marker(std::ostream& out, int curve, double px, double py) {
    const CurveStyle& style = STYLES[curve];
    out << "<path class=\"row-" << style.id << "\" d=\"";
    if (curve == CURVE_S3) {  // a circle
        out << "M" << number(px - 3.5) << "," << number(py) << " a3.5,3.5 0 1,0 7,0 a3.5,3.5 0 1,0 -7,0";
    } else if (curve == CURVE_S3H) {  // a square
        out << "M" << number(px - 3.2) << "," << number(py - 3.2) << " h6.4 v6.4 h-6.4 z";
    } else {  // a diamond
        out << "M" << number(px) << "," << number(py - 4.2) << " l4.2,4.2 l-4.2,4.2 l-4.2,-4.2 z";
    }
    out << "\" fill=\"" << style.colour << "\"/>\n";
}

// Decades of an axis holding [lo, hi] (decimal logarithms), widened by
// `margin` decades on either side and to at least one decade.
AxisMap decade_axis(double lo, double hi, double margin, double pixel_lo, double pixel_hi) {
    double first = std::floor(lo - margin);
    double last = std::ceil(hi + margin);
    if (!(first < last)) {
        first = std::floor(lo) - 1;
        last = first + 2;
    }
    return {first, last, pixel_lo, pixel_hi};
}

// The x axis of decades of the step under the study's panel.
void write_decade_x_axis(std::ostream& out, const AxisMap& map, const Ticks& ticks) {
    for (long long i = ticks.first; i <= ticks.last; ++i) {
        const double value = tick_value(ticks, i);
        const double px = to_pixel(map, value);
        out << "<line x1=\"" << number(px) << "\" y1=\"" << STUDY_TOP << "\" x2=\"" << number(px)
            << "\" y2=\"" << STUDY_BOTTOM << "\" stroke=\"#e4e4e4\"/>\n";
        out << "<line x1=\"" << number(px) << "\" y1=\"" << STUDY_BOTTOM << "\" x2=\"" << number(px)
            << "\" y2=\"" << STUDY_BOTTOM + 5 << "\" stroke=\"#444\"/>\n";
        out << "<text x=\"" << number(px) << "\" y=\"" << STUDY_BOTTOM + 18
            << "\" text-anchor=\"middle\">1e" << static_cast<long long>(value) << "</text>\n";
    }
}

// The largest error E of each spline against the step h, both on decades:
// a marker per row joined by a line in the spline's style, and lines of
// slope 4 and 3 through the first drawn S3 and S2 points to read the
// orders against. Rows that were refused or whose error is exactly zero
// have no place on these axes; a line under the panel counts them.
void write_study_panel(std::ostream& out, const OrderRow* rows, int row_count,
                       const PlotLabels& labels) {
    double h_lo = INFINITY, h_hi = -INFINITY, e_lo = INFINITY, e_hi = -INFINITY;
    int zero_rows[CURVE_COUNT] = {0, 0, 0, 0};
    int refused_rows = 0;
    for (int r = 0; r < row_count; ++r) {
        if (rows[r].status != RowStatus::evaluated) {
            ++refused_rows;
            continue;
        }
        for (int curve = CURVE_S3; curve < CURVE_COUNT; ++curve) {
            const double E = rows[r].largest_error[curve - CURVE_S3];
            if (!(E > 0)) {
                ++zero_rows[curve];
                continue;
            }
            h_lo = std::min(h_lo, std::log10(rows[r].h));
            h_hi = std::max(h_hi, std::log10(rows[r].h));
            e_lo = std::min(e_lo, std::log10(E));
            e_hi = std::max(e_hi, std::log10(E));
        }
    }
    if (!(h_lo <= h_hi)) {  // nothing to draw: an empty decade pair
        h_lo = h_hi = e_lo = e_hi = 0;
    }
    const AxisMap steps = decade_axis(h_lo, h_hi, 0.25, LEFT, RIGHT);
    const AxisMap errors = decade_axis(e_lo, e_hi, 0.1, STUDY_BOTTOM, STUDY_TOP);

    out << "<g id=\"orders-panel\">\n";
    out << "<text x=\"" << LEFT << "\" y=\"" << STUDY_TOP - 6
        << "\" font-weight=\"bold\">" << labels.study_panel << "</text>\n";
    write_y_axis(out, errors, choose_ticks(errors.lo, errors.hi, 9, 1.0), true);
    write_decade_x_axis(out, steps, choose_ticks(steps.lo, steps.hi, 9, 1.0));
    out << "<g clip-path=\"url(#orders-area)\">\n";

    // The reference lines first, under the rows.
    struct Reference {
        int curve;
        double slope;
        const char* label;
    };
    const Reference references[] = {{CURVE_S3, 4.0, "h⁴"}, {CURVE_S2, 3.0, "h³"}};
    for (const Reference& reference : references) {
        for (int r = 0; r < row_count; ++r) {
            const double E = rows[r].largest_error[reference.curve - CURVE_S3];
            if (rows[r].status != RowStatus::evaluated || !(E > 0)) {
                continue;
            }
            // log E = log E_r + slope (log h - log h_r), across the axis.
            const double x = std::log10(rows[r].h);
            const double y = std::log10(E);
            const double y_lo = y + reference.slope * (steps.lo - x);
            const double y_hi = y + reference.slope * (steps.hi - x);
            out << "<line class=\"reference\" x1=\"" << number(LEFT) << "\" y1=\""
                << number(to_pixel(errors, y_lo)) << "\" x2=\"" << number(RIGHT) << "\" y2=\""
                << number(to_pixel(errors, y_hi))
                << "\" stroke=\"#999\" stroke-width=\"0.8\"/>\n";
            // The label a decade of h below the row, where lines of slopes 4
            // and 3 through nearby points have drawn a decade apart; kept a
            // little inside the panel, just left of and above its line.
            double label_x = std::max(steps.lo + 0.3, x - 1.0);
            if (y + reference.slope * (label_x - x) < errors.lo + 0.4) {
                label_x = x + (errors.lo + 0.4 - y) / reference.slope;
            }
            const double label_y = y + reference.slope * (label_x - x);
            out << "<text class=\"reference\" x=\"" << number(to_pixel(steps, label_x) - 5)
                << "\" y=\"" << number(to_pixel(errors, label_y) - 3)
                << "\" text-anchor=\"end\" fill=\"#555\">" << reference.label << "</text>\n";
            break;
        }
    }
    for (int curve = CURVE_S3; curve < CURVE_COUNT; ++curve) {
        std::string points;
        for (int r = 0; r < row_count; ++r) {
            const double E = rows[r].largest_error[curve - CURVE_S3];
            if (rows[r].status == RowStatus::evaluated && E > 0) {
                add_point(points, to_pixel(steps, std::log10(rows[r].h)),
                          to_pixel(errors, std::log10(E)));
            }
        }
        write_curve(out, std::string("orders-") + STYLES[curve].id, STYLES[curve], points);
        for (int r = 0; r < row_count; ++r) {
            const double E = rows[r].largest_error[curve - CURVE_S3];
            if (rows[r].status == RowStatus::evaluated && E > 0) {
                write_marker(out, curve, to_pixel(steps, std::log10(rows[r].h)),
                             to_pixel(errors, std::log10(E)));
            }
        }
    }
    out << "</g>\n";

    // What the panel leaves out.
    std::string left_out;
    for (int curve = CURVE_S3; curve < CURVE_COUNT; ++curve) {
        if (zero_rows[curve] > 0) {
            left_out += (left_out.empty() ? "" : ", ") + std::string(STYLES[curve].id) + " — " +
                        std::to_string(zero_rows[curve]);
        }
    }
    double note_y = STUDY_BOTTOM + 54;
    if (!left_out.empty()) {
        out << "<text class=\"note\" x=\"" << LEFT << "\" y=\"" << note_y
            << "\">" << labels.zero_rows << left_out << "</text>\n";
        note_y += 16;
    }
    if (refused_rows > 0) {
        out << "<text class=\"note\" x=\"" << LEFT << "\" y=\"" << note_y
            << "\">" << labels.refused_rows << refused_rows << "</text>\n";
    }
    end_panel(out, STUDY_TOP, STUDY_BOTTOM, "E", "h");
}

// The title's font size: 17, or for a typed function whose title would
// not fit across the page in bold at that size, smaller (not below 11).
int title_font_size(bool closed_sin, const std::string& title) {
    constexpr int SIZE = 17;
    // A bold character is about 0.62 of the font size wide.
    const double width = label_width(title) / 6.8 * 0.62 * SIZE;
    if (closed_sin || width <= WIDTH - 20) {
        return SIZE;
    }
    return std::max(11, static_cast<int>(SIZE * (WIDTH - 20) / width));
}

// Ticks along x for [x0, x_last], as many as fit side by side with their
// labels (at most 9), with room for half a label beyond either end.
Ticks choose_x_ticks(double x0, double x_last) {
    for (int count = 9;; --count) {
        const Ticks ticks = choose_ticks(x0, x_last, count);
        double widest = 0;
        for (long long i = ticks.first; i <= ticks.last; ++i) {
            widest = std::max(widest, label_width(tick_label(ticks, i)));
        }
        const double needed =
            static_cast<double>(ticks.last - ticks.first + 1) * (widest + 20) + widest;
        if (needed <= RIGHT - LEFT || count == 2) {
            return ticks;
        }
    }
}

}  // namespace

PlotLayout plot_layout(const PlotData& data) {
    const Grid& grid = data.grid;
    const int K = points_per_interval(data.knots->pieces());

    double low = INFINITY;
    double high = -INFINITY;
    double largest_error = 0.0;
    double smallest_error = INFINITY;  // of those above zero
    bool finite = true;
    for_each_point(data, K, [&](double, const PointValues& v) {
        for (int curve = 0; curve < CURVE_COUNT; ++curve) {
            const double value = curve_value(v, curve);
            low = std::min(low, value);
            high = std::max(high, value);
            finite = finite && std::isfinite(value);
            if (curve != CURVE_F) {
                const double error = std::fabs(v.F - value);
                finite = finite && std::isfinite(error);
                largest_error = std::max(largest_error, error);
                if (error > 0) {
                    smallest_error = std::min(smallest_error, error);
                }
            }
        }
    });

    // Values: the range of the curves and a margin of 6% on either side.
    double margin = (high - low) * 0.06;
    if (!(margin > 0)) {
        margin = low != 0 ? std::fabs(low) * 0.1 : 1.0;
    }
    const AxisMap values{low - margin, high + margin, VALUES_BOTTOM, VALUES_TOP};

    // Errors: whole decades from the smallest error above zero (at most
    // ERROR_DECADES below the largest) up to the largest.
    double top_decade = 0;
    double floor_decade = -ERROR_DECADES;
    if (largest_error > 0) {
        top_decade = std::ceil(std::log10(largest_error));
        floor_decade = std::floor(std::log10(smallest_error));
        floor_decade = std::max(floor_decade, top_decade - ERROR_DECADES);
        if (floor_decade >= top_decade) {
            floor_decade = top_decade - 1;
        }
    }
    const AxisMap errors{floor_decade, top_decade, ERRORS_BOTTOM, ERRORS_TOP};

    // x: offsets from x0 over [0, x_{N-1} - x0].
    const double span = data.knots->x.back() - grid.x0;
    const AxisMap x{0.0, span, LEFT, RIGHT};
    finite = finite && std::isfinite(values.lo) && std::isfinite(values.hi) &&
             std::isfinite(values.hi - values.lo);
    return {x, values, errors, K, finite};
}

bool write_svg_plot(std::ostream& out, const PlotData& data, const PlotLabels& labels) {
    const Grid& grid = data.grid;
    const PlotLayout layout = plot_layout(data);
    const int K = layout.points_per_interval;

    const bool study = data.order_row_count > 0;
    const int height = study ? STUDY_HEIGHT : HEIGHT;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << WIDTH << "\" height=\""
        << height << "\" viewBox=\"0 0 " << WIDTH << " " << height
        << "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"12\" fill=\"#222\">\n";

    const std::string grid_text = "N = " + std::to_string(grid.N) + ", x0 = " +
                                  as_printed(grid.x0) + ", h = " + as_printed(grid.h);
    std::string means_text = labels.no_sample_points;
    const Samples& sweep = *data.samples;
    if (sweep.has_means) {
        means_text = labels.mean_errors + ("S3e = " + as_printed(sweep.means[CUBIC])) +
                     ", S3He = " + as_printed(sweep.means[HERMITE]) +
                     ", S2e = " + as_printed(sweep.means[PARABOLIC]);
    }
    const std::string shown = shown_expression(*data.fn);
    const std::string title = data.fn->closed_sin ? "sin x" : "f(x) = " + shown;
    const std::string heading = labels.splines_of + title + ": " + grid_text;
    out << "<title>" << heading << "</title>\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n"
        << "<text x=\"" << WIDTH / 2 << "\" y=\"26\" text-anchor=\"middle\" font-size=\""
        << title_font_size(data.fn->closed_sin, heading) << "\""
        << " font-weight=\"bold\">" << heading << "</text>\n"
        << "<text x=\"" << WIDTH / 2 << "\" y=\"46\" text-anchor=\"middle\">" << means_text
        << "</text>\n";
    write_legend(out, data.fn->closed_sin ? std::string(SINE_LEGEND) : "F = " + shown, labels);

    out << "<defs>\n";
    write_clip(out, "values-area", VALUES_TOP, VALUES_BOTTOM);
    write_clip(out, "errors-area", ERRORS_TOP, ERRORS_BOTTOM);
    if (study) {
        write_clip(out, "orders-area", STUDY_TOP, STUDY_BOTTOM);
    }
    out << "</defs>\n";

    // Ticks along x read absolute positions; they are placed by their
    // offset from x0.
    const double x_last = grid.x0 + layout.x.hi;
    const Ticks x_ticks = choose_x_ticks(grid.x0, x_last);

    // ---- Upper panel: the function and the splines ----
    out << "<g id=\"values-panel\">\n";
    out << "<text x=\"" << LEFT << "\" y=\"" << VALUES_TOP - 6
        << "\" font-weight=\"bold\">" << labels.values_panel << "</text>\n";
    write_y_axis(out, layout.values, choose_ticks(layout.values.lo, layout.values.hi, 7), false);
    write_x_axis(out, layout, x_ticks, grid.x0, VALUES_TOP, VALUES_BOTTOM);
    std::string points[CURVE_COUNT];
    for_each_point(data, K, [&](double x, const PointValues& v) {
        const double px = to_pixel(layout.x, x - grid.x0);
        for (int curve = 0; curve < CURVE_COUNT; ++curve) {
            add_point(points[curve], px, to_pixel(layout.values, curve_value(v, curve)));
        }
    });
    write_curves(out, "values-area", "curve-", points, CURVE_F);
    for (const double x : data.knots->x) {
        out << "<circle class=\"node\" cx=\"" << number(to_pixel(layout.x, x - grid.x0))
            << "\" cy=\"" << number(to_pixel(layout.values, f(*data.fn, x)))
            << "\" r=\"3.5\" fill=\"#fff\" stroke=\"#000\" stroke-width=\"1.5\"/>\n";
    }
    for (const SamplePoint& p : sweep.points) {
        const double px = to_pixel(layout.x, p.x - grid.x0);
        out << "<path class=\"sample\" d=\"M" << number(px) << "," << VALUES_BOTTOM - 9
            << " l-4.5,8 h9 z\" fill=\"#666\"/>\n";
    }
    end_panel(out, VALUES_TOP, VALUES_BOTTOM, "F(x), S(x)");

    // ---- Lower panel: the errors, logarithmic ----
    out << "<g id=\"errors-panel\">\n";
    out << "<text x=\"" << LEFT << "\" y=\"" << ERRORS_TOP - 6
        << "\" font-weight=\"bold\">" << labels.errors_panel << "</text>\n";
    write_y_axis(out, layout.errors, choose_ticks(layout.errors.lo, layout.errors.hi, 9, 1.0), true);
    write_x_axis(out, layout, x_ticks, grid.x0, ERRORS_TOP, ERRORS_BOTTOM);
    std::string error_points[CURVE_COUNT];
    for_each_point(data, K, [&](double x, const PointValues& v) {
        const double px = to_pixel(layout.x, x - grid.x0);
        for (int curve = CURVE_S3; curve < CURVE_COUNT; ++curve) {
            const double error = std::fabs(v.F - curve_value(v, curve));
            const double decade = error > 0 ? std::max(std::log10(error), layout.errors.lo)
                                            : layout.errors.lo;
            add_point(error_points[curve], px, to_pixel(layout.errors, decade));
        }
    });
    write_curves(out, "errors-area", "error-", error_points, CURVE_S3);
    end_panel(out, ERRORS_TOP, ERRORS_BOTTOM, "|F − S|");
    if (study) {
        write_study_panel(out, data.order_rows, data.order_row_count, labels);
    }
    out << "</svg>\n";
    return layout.finite;
}
