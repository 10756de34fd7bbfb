// The picture's geometry: ticks, the coordinate mapping, curves that map
// back onto the values they were drawn from, and the boxes of every text and
// mark, held against each other, the frames and the page.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <locale>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <splines/builders.h>

#include "axis.h"
#include "curves.h"
#include "formed_grid.h"
#include "function.h"
#include "listed_samples.h"
#include "orders.h"
#include "plot_labels.h"
#include "sampling.h"
#include "svg_plot.h"
#include "temp_file.h"

namespace {

TEST(Ticks, take_the_smallest_nice_step_that_fits) {
    struct Case {
        double lo, hi;
        int max_count;
        double min_step;
        double step;
        long long first, last;
    };
    const Case cases[] = {
        {0, 2, 9, 0, 0.5, 0, 4},
        {-3, 3.37, 9, 0, 1, -3, 3},
        {1000, 1000.004, 9, 0, 5e-4, 2000000, 2000008},
        {0.8268, 0.8291, 7, 0, 5e-4, 1654, 1658},
        {-16, -4, 9, 1, 2, -8, -2},
        {-16.5, -15.5, 9, 1, 1, -16, -16},  // a decade step of 1 at least
        {0, 1e-149, 5, 0, 5e-150, 0, 2},
        {-1, 1, 2, 0, 2, 0, 0},
        {1e299, 3e300, 6, 0, 5e299, 1, 6},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "[" << k.lo << ", " << k.hi << "] max " << k.max_count);
        const Ticks ticks = choose_ticks(k.lo, k.hi, k.max_count, k.min_step);
        EXPECT_DOUBLE_EQ(ticks.step, k.step);
        EXPECT_EQ(ticks.first, k.first);
        EXPECT_EQ(ticks.last, k.last);
        // Every tick inside the range, up to the rounding of index * step.
        EXPECT_GE(tick_value(ticks, ticks.first), k.lo - std::fabs(k.lo) * 1e-15);
        EXPECT_LE(tick_value(ticks, ticks.last), k.hi + std::fabs(k.hi) * 1e-15);
        // The next smaller nice step would not fit.
        const long mantissa = std::lround(ticks.step / std::pow(10.0, ticks.exponent));
        const double smaller = mantissa == 5 ? ticks.step / 2.5 : ticks.step / 2;
        if (smaller >= k.min_step) {
            const double count = std::floor(k.hi / smaller) - std::ceil(k.lo / smaller) + 1;
            EXPECT_GT(count, k.max_count) << "step " << smaller << " fits too";
        }
    }
}

TEST(Ticks, labels_show_what_tells_ticks_apart) {
    struct Case {
        Ticks ticks;
        long long index;
        const char* label;
    };
    const Case cases[] = {
        {{0.5, -1, 0, 4}, 0, "0"},
        {{0.5, -1, 0, 4}, 2, "1.0"},
        {{1, 0, -3, 3}, -3, "-3"},
        {{5e-4, -4, 2000000, 2000008}, 2000001, "1000.0005"},
        {{1e-3, -3, 1000000, 1000004}, 1000004, "1000.004"},
        {{5e-7, -7, 0, 8}, 1, "5.0e-07"},
        {{5e-7, -7, 0, 8}, 8, "4.0e-06"},
        {{2e6, 6, 3, 6}, 5, "1.0e+07"},
        {{1e300, 300, 1, 3}, 2, "2e+300"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(tick_label(k.ticks, k.index), k.label) << tick_value(k.ticks, k.index);
    }
}

TEST(AxisMap, maps_the_ends_and_comes_back) {
    const AxisMap maps[] = {
        {0.0, 2.0, 92, 880},           // an x axis
        {-1.06, 1.06, 352, 104},       // a y axis runs upwards
        {-16, -4, 642, 412},           // decades
        {0.0, 4e-150, 92, 880},        // a tiny span
        {0.82680, 0.82911, 352, 104},  // a narrow range away from 0
    };
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (const AxisMap& map : maps) {
        EXPECT_DOUBLE_EQ(to_pixel(map, map.lo), map.pixel_lo);
        EXPECT_DOUBLE_EQ(to_pixel(map, map.hi), map.pixel_hi);
        for (int i = 0; i < 100; ++i) {
            const double value = map.lo + (map.hi - map.lo) * unit(random);
            EXPECT_NEAR(from_pixel(map, to_pixel(map, value)), value, (map.hi - map.lo) * 1e-13);
        }
    }
}

// ---- Curves reduced and cut ------------------------------------------------------

TEST(Curves, a_reduced_curve_keeps_every_column_extremes) {
    // 200 000 points of a fast wiggle over 788 columns.
    const double span = 3.0;
    CurveReducer reducer(false, span);
    std::vector<double> least(CURVE_COLUMNS, INFINITY), largest(CURVE_COLUMNS, -INFINITY);
    const int count = 200000;
    for (int k = 0; k <= count; ++k) {
        const double x = span * k / count;
        const double v = std::sin(900 * x) + x;
        reducer.add(x, v);
        const std::size_t c = static_cast<std::size_t>(curve_column(x, span));
        least[c] = std::min(least[c], v);
        largest[c] = std::max(largest[c], v);
    }
    const std::vector<CurveVertex>& kept = reducer.finish();
    EXPECT_LE(kept.size(), static_cast<std::size_t>(4 * CURVE_COLUMNS));
    std::vector<double> kept_least(CURVE_COLUMNS, INFINITY), kept_largest(CURVE_COLUMNS, -INFINITY);
    for (std::size_t k = 0; k < kept.size(); ++k) {
        EXPECT_EQ(kept[k].starts, k == 0);
        ASSERT_TRUE(k == 0 || kept[k].x > kept[k - 1].x) << "out of order at " << k;
        const std::size_t c = static_cast<std::size_t>(curve_column(kept[k].x, span));
        kept_least[c] = std::min(kept_least[c], kept[k].v);
        kept_largest[c] = std::max(kept_largest[c], kept[k].v);
    }
    EXPECT_EQ(kept_least, least);
    EXPECT_EQ(kept_largest, largest);
}

// Stretches of a path ("M" each) and their points.
std::vector<std::vector<std::pair<double, double>>> stretches(const std::string& d) {
    std::vector<std::vector<std::pair<double, double>>> all;
    std::istringstream in(d);
    in.imbue(std::locale::classic());
    std::string piece;
    while (in >> piece) {
        if (piece[0] == 'M') {
            all.emplace_back();
            piece.erase(0, 1);
        }
        if (piece == "z") {
            continue;
        }
        const std::size_t comma = piece.find(',');
        all.back().emplace_back(std::stod(piece.substr(0, comma)), std::stod(piece.substr(comma + 1)));
    }
    return all;
}

TEST(Curves, leaving_the_range_cuts_at_the_frame_and_a_jump_draws_nothing_across) {
    // x in [0, 1] onto pixels 0..100, values [-1, 1] onto 100..0.
    const ValueWindow window{-1, 1, 0, 100, 0, 100, 1};
    struct Case {
        const char* what;
        std::function<double(double)> curve;
        bool exact;        // the clipper may evaluate the curve
        int stretches;     // drawn pieces
        int cuts_top, cuts_bottom;
        bool gentle;       // shallow enough to check every drawn point against
    };
    const Case cases[] = {
        // A pole at 0.5: up out of the top, back in from the bottom.
        {"pole", [](double x) { return 0.05 / (0.5 - x); }, true, 2, 1, 1, true},
        // Steep but continuous: across the whole range between two points.
        {"steep line", [](double x) { return 400 * (x - 0.5); }, true, 1, 1, 1, false},
        {"steep line, straight", [](double x) { return 400 * (x - 0.5); }, false, 1, 1, 1, false},
        // In from the bottom, out of the top, back in, out of the bottom.
        {"hump", [](double x) { return 3 * std::sin(3.14159 * x) - 1.5; }, true, 2, 2, 2, true},
        {"inside", [](double x) { return 0.5 * std::sin(6 * x); }, true, 1, 0, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<CurveVertex> vertices;
        for (int j = 0; j <= 100; ++j) {
            const double x = (j + 0.3) / 101.0;
            vertices.push_back({x, k.curve(x), j == 0});
        }
        const ClippedCurve clipped =
            clip_curve(vertices, window, k.exact ? k.curve : std::function<double(double)>());
        const auto drawn = stretches(clipped.path);
        EXPECT_EQ(static_cast<int>(drawn.size()), k.stretches) << clipped.path;
        int top = 0, bottom = 0;
        for (const CurveCut& cut : clipped.cuts) {
            (cut.top ? top : bottom) += 1;
        }
        EXPECT_EQ(top, k.cuts_top);
        EXPECT_EQ(bottom, k.cuts_bottom);
        for (const auto& stretch : drawn) {
            for (const auto& [px, py] : stretch) {
                ASSERT_TRUE(py >= -0.005 && py <= 100.005) << py;
                // Drawn where the curve is: at most a pixel off it.
                const double v = k.curve(px / 100);
                const double expected = std::min(100.0, std::max(0.0, 50 - 50 * v));
                if (k.gentle) {
                    EXPECT_NEAR(py, expected, 1.0) << "at px " << px;
                }
            }
        }
        // Across the pole nothing is drawn from one side to the other.
        if (std::string(k.what) == "pole") {
            EXPECT_LT(drawn[0].back().first, 50.0);
            EXPECT_GT(drawn[1].front().first, 50.0);
        }
    }
}

// ---- Drawn runs ------------------------------------------------------------------

// Passenger-miles flown on US airlines, 1937-1960 (R's data set `airmiles`):
// the rows of tests/fixtures/airmiles.csv, whose name the pictures show.
const double AIRMILES[][2] = {
    {1937, 412},   {1938, 480},   {1939, 683},   {1940, 1052},  {1941, 1385},  {1942, 1418},
    {1943, 1634},  {1944, 2178},  {1945, 3362},  {1946, 5948},  {1947, 6109},  {1948, 5981},
    {1949, 6753},  {1950, 8003},  {1951, 10566}, {1952, 12528}, {1953, 14760}, {1954, 16769},
    {1955, 19819}, {1956, 22362}, {1957, 25340}, {1958, 25343}, {1959, 29269}, {1960, 30514},
};

// A stress-strain test of a steel bar: strain in %, stress in MPa. Its
// first three rows lie a hundredth of a per cent apart, closer than a
// circle's size; the others stand well apart.
const double STRESS_STRAIN[][2] = {
    {0, 0},     {0.01, 2},  {0.02, 4},  {0.5, 100}, {1, 180},   {1.5, 230},
    {2, 260},   {3, 290},   {4, 305},   {5, 312},   {6, 315},   {8, 316},
};
constexpr std::size_t STRESS_STRAIN_CROWDED = 3;  // the rows that must be ticks

struct DrawnRun {
    const char* what;
    const char* expression;  // nullptr: the built-in sin x
    Grid grid;
    PlotNodes nodes;
    int study_rows;
    bool stress_strain = false;  // a data_file run of STRESS_STRAIN, not of AIRMILES
};

// A run as the program draws it. PlotData points into it: it stays where
// it was made.
struct Drawn {
    Function fn = sine_function();
    Function picture_fn = sine_function();  // the picture's own copy
    Grid grid{};
    PlotNodes nodes = PlotNodes::grid;
    Knots knots;
    std::vector<double> y;  // a table's values
    SplineList set;
    Samples samples;
    std::vector<OrderRow> rows;
    PlotTexts texts = plot_texts(Language::russian);

    PlotData data() {
        PlotData d{nodes == PlotNodes::data_file ? nullptr : &picture_fn, grid, &knots, &set, &samples,
                   rows.data(), static_cast<int>(rows.size())};
        d.nodes = nodes;
        d.file_name = "tests/fixtures/airmiles.csv";
        d.node_values = y.empty() ? nullptr : y.data();
        d.texts = texts;
        return d;
    }
    std::string svg() {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        write_svg_plot(out, data());
        return out.str();
    }
};

// The slope at each node of the parabola through it and its neighbours;
// at the ends, of the parabola through the first or last three nodes.
std::vector<double> parabola_slopes(const std::vector<double>& x, const std::vector<double>& y) {
    const std::size_t n = x.size();
    std::vector<double> d(n);
    const auto chord = [&](std::size_t i) { return (y[i + 1] - y[i]) / (x[i + 1] - x[i]); };
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double h0 = x[i] - x[i - 1], h1 = x[i + 1] - x[i];
        d[i] = (h1 * chord(i - 1) + h0 * chord(i)) / (h0 + h1);
    }
    const double h0 = x[1] - x[0], h1 = x[2] - x[1];
    d[0] = ((2 * h0 + h1) * chord(0) - h0 * chord(1)) / (h0 + h1);
    const double g0 = x[n - 2] - x[n - 3], g1 = x[n - 1] - x[n - 2];
    d[n - 1] = ((2 * g1 + g0) * chord(n - 2) - g1 * chord(n - 3)) / (g0 + g1);
    return d;
}

// The three splines of a table as a run lists them.
SplineList table_splines(const std::vector<double>& x, const std::vector<double>& y,
                         const std::vector<double>& slopes) {
    SplineList list;
    list.push_back({"S3", Message::CUBIC_HEADER, splines::cubic(x, y, splines::CubicEnds::not_a_knot())});
    list.push_back({"S3H", Message::HERMITE_HEADER, splines::hermite(x, y, slopes)});
    list.push_back({"S2", Message::PARABOLIC_HEADER, splines::parabolic(x, y, slopes[0])});
    return list;
}

template <std::size_t N>
void build_table(Drawn& d, const double (&rows)[N][2]) {
    std::vector<double> x;
    for (const auto& row : rows) {
        x.push_back(row[0]);
        d.y.push_back(row[1]);
    }
    d.knots = node_set_knots(x);
    d.set = table_splines(x, d.y, parabola_slopes(x, d.y));
    d.samples = sample_splines(nullptr, d.knots, d.set, nullptr);
}

std::unique_ptr<Drawn> draw(const DrawnRun& run) {
    auto d = std::make_unique<Drawn>();
    d->grid = run.grid;
    d->nodes = run.nodes;
    if (run.nodes == PlotNodes::data_file) {
        if (run.stress_strain) {
            build_table(*d, STRESS_STRAIN);
        } else {
            build_table(*d, AIRMILES);
        }
        return d;
    }
    if (run.expression != nullptr) {
        ParseError error{};
        EXPECT_TRUE(parse_function(run.expression, d->fn, error)) << run.expression;
    }
    d->picture_fn = d->fn;
    if (run.nodes == PlotNodes::grid) {
        d->knots = uniform_knots(d->fn, run.grid);
    } else if (run.nodes == PlotNodes::chebyshev) {
        d->knots = node_set_knots(chebyshev_nodes(run.grid));
    } else {  // a node file: run.grid.N nodes crowding towards x0
        std::vector<double> x;
        for (int k = 0; k < run.grid.N; ++k) {
            const double share = static_cast<double>(k) / (run.grid.N - 1);
            x.push_back(run.grid.x0 + run.grid.h * share * share);
        }
        d->knots = node_set_knots(x);
    }
    UndefinedPoint undefined;
    EXPECT_EQ(build_function_splines(d->fn, d->knots, EndKind::second, d->set, undefined),
              SamplingFault::none);
    const Grid* walk = run.nodes == PlotNodes::grid ? &d->grid : nullptr;
    d->samples = sample_splines(&d->fn, d->knots, d->set, walk);
    EXPECT_TRUE(samples_finite(d->samples));
    merge_undefined(undefined, d->samples.undefined);
    EXPECT_FALSE(undefined.seen) << "the run itself would be refused";
    if (run.study_rows > 0) {
        d->rows = study_orders(d->fn, walk, d->knots, EndKind::second, run.study_rows, 2);
    }
    return d;
}

const DrawnRun RUNS[] = {
    {"sin x, 5 nodes", nullptr, {5, 0.0, 0.5}, PlotNodes::grid, 0},
    {"sin x, 50 nodes", nullptr, {50, 0.0, 0.1}, PlotNodes::grid, 0},
    {"sin x with the study", nullptr, {5, 0.0, 0.5}, PlotNodes::grid, 4},
    {"sin x, every error zero", nullptr, {50, 0.0, 1e-140}, PlotNodes::grid, 4},
    {"sin x far from 0", nullptr, {3, 1e15, 0.3}, PlotNodes::grid, 0},
    {"Runge's function, 16 rows", "1/(1+25*x^2)", {11, -1.0, 0.2}, PlotNodes::grid, 16},
    {"sqrt from 0.001, 16 rows", "sqrt(x)", {5, 0.001, 0.5}, PlotNodes::grid, 16},
    {"tan across pi/2", "tan(x)", {11, 1.0, 0.1}, PlotNodes::grid, 4},
    {"a cubic", "x^3 - 2*x^2 + x - 1", {5, -1.0, 0.5}, PlotNodes::grid, 6},
    {"a long expression",
     "sin(x)+cos(2*x)*exp(-x/3)+log(1+x^2)-atan(x/2)+sqrt(1+x^2)*tanh(x)-x^3/100",
     {20, -2.0, 0.3}, PlotNodes::grid, 4},
    {"a pole on a dense point", "1/(x-0.0125)", {5, 0.0, 0.5}, PlotNodes::grid, 0},
    {"values near the top of the doubles", "exp(x)", {5, 700.0, 0.5}, PlotNodes::grid, 0},
    {"Chebyshev nodes", "1/(1+25*x^2)", {11, -1.0, 0.2}, PlotNodes::chebyshev, 4},
    {"5000 uneven nodes", "sin(3*x)", {5000, 0.0, 4.0}, PlotNodes::node_file, 0},
    {"a table of data", nullptr, {}, PlotNodes::data_file, 0},
    {"a crowded table", nullptr, {}, PlotNodes::data_file, 0, true},
};

bool meets(const PlotBox& a, const PlotBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool inside(const PlotBox& inner, const PlotBox& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// True when the segment meets the box.
bool crosses(const PlotSegment& s, const PlotBox& b) {
    for (int k = 0; k <= 200; ++k) {
        const double x = s.x1 + (s.x2 - s.x1) * k / 200, y = s.y1 + (s.y2 - s.y1) * k / 200;
        if (x > b.left && x < b.right && y > b.top && y < b.bottom) {
            return true;
        }
    }
    return false;
}

std::string box_text(const PlotBox& b) {
    std::ostringstream text;
    text << '"' << b.what << "\" [" << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << "]";
    return text.str();
}

// xmllint is Debian's libxml2-utils; CI installs it and insists on it.
bool parses_as_xml(const std::string& svg) {
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0) {
        if (std::getenv("SPLINES_REQUIRE_XMLLINT") != nullptr) {
            ADD_FAILURE() << "xmllint is not installed";
        }
        return true;
    }
    std::string path;
    const int fd = temp_file(svg, path);
    if (fd < 0) {
        ADD_FAILURE() << "no temporary file could be made and written";
        return false;
    }
    close(fd);
    const bool parsed = std::system(("xmllint --noout '" + path + "'").c_str()) == 0;
    std::remove(path.c_str());
    return parsed;
}

std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// With SPLINES_PICTURES naming a folder, the pictures of the table are left
// there to be looked at in a browser, named after their rows.
void leave_for_viewing(const std::string& what, const std::string& svg) {
    const char* folder = std::getenv("SPLINES_PICTURES");
    if (folder == nullptr) {
        return;
    }
    std::string name = what;
    std::replace_if(name.begin(), name.end(), [](char c) { return c == ' ' || c == '/' || c == ','; }, '_');
    std::FILE* file = std::fopen((std::string(folder) + "/" + name + ".svg").c_str(), "w");
    ASSERT_NE(file, nullptr) << folder;
    std::fwrite(svg.data(), 1, svg.size(), file);
    std::fclose(file);
}

TEST(PictureLayout, no_text_meets_another_text_a_mark_a_frame_or_the_page_edge) {
    for (const DrawnRun& run : RUNS) {
        SCOPED_TRACE(run.what);
        const std::unique_ptr<Drawn> d = draw(run);
        const PlotGeometry g = plot_geometry(d->data());
        const PlotBox page{PlotBoxKind::frame, "page", 2, 2, g.width - 2, g.height - 2};
        std::vector<const PlotBox*> texts, marks, frames;
        std::set<std::string> names;
        for (const PlotBox& b : g.boxes) {
            (b.kind == PlotBoxKind::text ? texts : b.kind == PlotBoxKind::mark ? marks : frames).push_back(&b);
            names.insert(b.what);
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const PlotBox& t = *texts[i];
            EXPECT_TRUE(inside(t, page)) << box_text(t) << " leaves the page";
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                EXPECT_FALSE(meets(t, *texts[j])) << box_text(t) << " meets " << box_text(*texts[j]);
            }
            for (const PlotBox* m : marks) {
                EXPECT_FALSE(meets(t, *m)) << box_text(t) << " meets the mark " << box_text(*m);
            }
            for (const PlotBox* f : frames) {
                EXPECT_TRUE(!meets(t, *f) || inside(t, *f)) << box_text(t) << " crosses " << box_text(*f);
            }
        }
        // The reference labels: in clear space, beside a line.
        int references = 0;
        for (const PlotBox* t : texts) {
            if (t->what != "h⁴" && t->what != "h³") {
                continue;
            }
            ++references;
            bool beside = false;
            const PlotBox near{PlotBoxKind::text, "", t->left - 10, t->top - 10, t->right + 10, t->bottom + 10};
            for (const PlotSegment& line : g.study_lines) {
                EXPECT_FALSE(crosses(line, *t)) << box_text(*t) << " lies on a line";
                beside = beside || crosses(line, near);
            }
            EXPECT_TRUE(beside) << box_text(*t) << " is far from every line";
        }
        const bool zero_errors = run.grid.h == 1e-140;
        EXPECT_EQ(references, run.study_rows > 0 && !zero_errors ? 2 : 0);
        // Every mark the panels use is in the legend or before a note.
        const std::pair<const char*, const char*> explanations[] = {
            {"node", "legend-node"}, {"node-tick", "legend-node-tick"},
            {"sample", "legend-sample"}, {"sample", "note-sample"},
            {"row", "legend-row"}, {"cut", "note-cut"}};
        for (const auto& [mark, explained] : explanations) {
            if (names.count(mark) > 0) {
                EXPECT_EQ(names.count(explained), 1u) << mark << " unexplained by " << explained;
            }
        }
        EXPECT_EQ(names.count("legend-node") + names.count("legend-node-tick"), names.count("node-tick") > 0 && names.count("node") > 0 ? 2u : 1u);
        EXPECT_EQ(names.count("legend-sample"), 1u);
        const std::string svg = d->svg();
        leave_for_viewing(run.what, svg);
        EXPECT_EQ(count_of(svg, "class=\"legend-row-"), run.study_rows > 0 && !zero_errors ? 3u : 0u);
        EXPECT_TRUE(parses_as_xml(svg));
        for (const char* bad : {"nan", "inf"}) {
            EXPECT_EQ(svg.find(bad), std::string::npos) << bad;
        }
    }
}

TEST(PictureLayout, every_text_comes_from_the_texts_given) {
    // Every text replaced by a Latin one: no Cyrillic byte may stay.
    PlotTexts latin = plot_texts(Language::russian);
    const char* const FIXED = "Latin";
    for (const char** text : {&latin.title_grid, &latin.title_chebyshev, &latin.title_node_file,
                              &latin.title_node_input, &latin.title_data_file, &latin.title_data_input,
                              &latin.means, &latin.no_means, &latin.data_subtitle, &latin.legend_nodes,
                              &latin.legend_data, &latin.legend_samples, &latin.legend_crowded_nodes,
                              &latin.legend_crowded_data, &latin.values_title,
                              &latin.data_values_title, &latin.errors_title, &latin.differences_title,
                              &latin.no_differences_title, &latin.legend_at_points,
                              &latin.derivative_values_title, &latin.derivative_data_values_title,
                              &latin.derivative_errors_title,
                              &latin.study_title, &latin.samples_note, &latin.walk_samples_note,
                              &latin.cut_note, &latin.gaps_note, &latin.band_note, &latin.zero_rows_note,
                              &latin.missing_rows_note}) {
        *text = FIXED;
    }
    for (auto& legend : latin.legend_splines) {
        legend.second = FIXED;
    }
    for (const DrawnRun& run : {DrawnRun{"tan with the study", "tan(x)", {11, 1.0, 0.1}, PlotNodes::grid, 4},
                           DrawnRun{"every error zero", nullptr, {50, 0.0, 1e-140}, PlotNodes::grid, 4},
                           DrawnRun{"a pole on a dense point", "1/(x-0.0125)", {5, 0.0, 0.5}, PlotNodes::grid, 0},
                           DrawnRun{"a table", nullptr, {}, PlotNodes::data_file, 0}}) {
        SCOPED_TRACE(run.what);
        const std::unique_ptr<Drawn> d = draw(run);
        d->texts = latin;
        const std::string svg = d->svg();
        const std::size_t cyrillic = svg.find_first_of("\xD0\xD1");
        EXPECT_EQ(cyrillic, std::string::npos) << svg.substr(cyrillic == std::string::npos ? 0 : cyrillic, 40);
    }
}

// ---- What the curves show ----------------------------------------------------------

// The path data of the element with the given id.
std::string path_of(const std::string& svg, const std::string& id) {
    const std::size_t at = svg.find("id=\"" + id + "\"");
    if (at == std::string::npos) {
        ADD_FAILURE() << "no curve " << id;
        return "";
    }
    const std::size_t start = svg.find(" d=\"", at) + 4;
    return svg.substr(start, svg.find('"', start) - start);
}

struct PicturedGrid {
    Grid grid;
    bool resolved;  // fine enough in doubles for sin x to vary smoothly across it
};

const PicturedGrid PICTURED_GRIDS[] = {
    {{5, 0.0, 0.5}, true},     {{2, 0.0, 1.0}, true},      {{50, -3.0, 0.13}, true},
    {{5, 1000.0, 0.001}, true}, {{5, 0.0, 1e-6}, true},     {{2, 0.0, 1e-149}, true},
    // x takes steps of 0.125 at 1e15; the splines reach 1e204 at h = 1e102,
    // about the coarsest step the scale rule takes for sin x.
    {{3, 1e15, 0.3}, false},   {{2, 0.0, 1e102}, false},
};

TEST(Picture, the_function_curve_maps_back_onto_sin_x) {
    for (const auto& [grid, resolved] : PICTURED_GRIDS) {
        SCOPED_TRACE(::testing::Message() << "N=" << grid.N << " x0=" << grid.x0 << " h=" << grid.h);
        const std::unique_ptr<Drawn> d = draw({"", nullptr, grid, PlotNodes::grid, 0});
        const PlotGeometry g = plot_geometry(d->data());
        const auto drawn = stretches(path_of(d->svg(), "curve-F"));
        ASSERT_EQ(drawn.size(), 1u) << "sin x has no gap";
        // Every dense point, drawn whole: 32 or more per interval.
        EXPECT_EQ(drawn[0].size(), g.dense_points);
        EXPECT_GE(g.dense_points, static_cast<std::size_t>(32 * (grid.N - 1) + 1));
        // Coordinates are written to 0.01 pixel: half of that in y, and in
        // x times a slope of at most 1 per value unit.
        const double pixel = 0.006;
        const double tolerance = pixel * (g.values.hi - g.values.lo) / std::fabs(g.values.pixel_hi - g.values.pixel_lo) +
                                 pixel * g.x.hi / (g.x.pixel_hi - g.x.pixel_lo);
        std::set<long> rows;
        for (const auto& [px, py] : drawn[0]) {
            const double x = g.x_first + from_pixel(g.x, px);
            ASSERT_NEAR(from_pixel(g.values, py), std::sin(x), tolerance) << "at x = " << x;
            rows.insert(std::lround(py));
        }
        // Not drawn flat: the curve crosses most of the panel's height.
        if (resolved) {
            EXPECT_GT(rows.size(), 150u);
        }
    }
}

TEST(Picture, marks_every_node_and_every_printed_point) {
    for (const auto& [grid, resolved] : PICTURED_GRIDS) {
        SCOPED_TRACE(::testing::Message() << "N=" << grid.N << " x0=" << grid.x0 << " h=" << grid.h);
        const std::unique_ptr<Drawn> d = draw({"", nullptr, grid, PlotNodes::grid, 0});
        const std::string svg = d->svg();
        EXPECT_EQ(count_of(svg, "class=\"node\""), static_cast<std::size_t>(grid.N));
        EXPECT_EQ(count_of(svg, "class=\"sample\""), d->samples.places.size());
        for (const char* id : {"curve-F", "curve-S3", "curve-S3H", "curve-S2", "error-S3", "error-S3H", "error-S2"}) {
            EXPECT_EQ(count_of(svg, std::string("id=\"") + id + "\""), 1u) << id;
        }
        EXPECT_NE(svg.find("viewBox=\"0 0 900 700\""), std::string::npos);
    }
}

TEST(Picture, the_error_envelope_keeps_each_level_at_every_node) {
    // At 50 nodes every node has an error of exactly zero beside errors of
    // 1e-8 (S3, S3H) and 1e-5 (S2): the envelope stays at those levels,
    // and only the band beneath it reaches the floor.
    const std::unique_ptr<Drawn> d = draw({"", nullptr, {50, 0.0, 0.1}, PlotNodes::grid, 0});
    const PlotGeometry g = plot_geometry(d->data());
    const std::string svg = d->svg();
    const struct {
        const char* id;
        double lowest;  // the envelope's lowest decade, a node's
    } levels[] = {{"S3", -11}, {"S3H", -12}, {"S2", -8}};
    for (const auto& level : levels) {
        SCOPED_TRACE(level.id);
        double lowest = INFINITY;
        for (const auto& stretch : stretches(path_of(svg, std::string("error-") + level.id))) {
            EXPECT_GE(stretch.size(), static_cast<std::size_t>(CURVE_COLUMNS - 1));
            for (const auto& point : stretch) {
                lowest = std::min(lowest, from_pixel(g.errors, point.second));
            }
        }
        EXPECT_GT(lowest, level.lowest);
        double band_lowest = INFINITY;
        for (const auto& stretch : stretches(path_of(svg, std::string("band-") + level.id))) {
            for (const auto& point : stretch) {
                band_lowest = std::min(band_lowest, from_pixel(g.errors, point.second));
            }
        }
        EXPECT_NEAR(band_lowest, g.errors.lo, 1e-3) << "the zeros at the nodes";
    }
}

TEST(Picture, a_pole_between_the_nodes_does_not_decide_the_range) {
    const std::unique_ptr<Drawn> d = draw({"", "tan(x)", {11, 1.0, 0.1}, PlotNodes::grid, 0});
    const PlotGeometry g = plot_geometry(d->data());
    const std::string svg = d->svg();
    // The printed values reach 48 (tan 1.55) and -34 (tan 1.6); the range
    // holds them and at most one span of theirs beyond, with its margin.
    double lo = INFINITY, hi = -INFINITY;
    for (const SamplePoint& p : listed_points(d->knots, d->set, d->samples)) {
        for (const double v : {p.F, p.S[0], p.S[1], p.S[2]}) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    EXPECT_LE(g.values.lo, lo);
    EXPECT_GE(g.values.hi, hi);
    EXPECT_LE(g.values.hi - g.values.lo, 3.2 * (hi - lo));
    // F leaves through the top where tan x reaches the range's top, just
    // before pi/2, and comes back from the bottom where it has risen to
    // the range's foot, just after it; a mark at each says so.
    const double pi = std::acos(-1.0);
    const double leaves = to_pixel(g.x, std::atan(g.values.hi) - g.x_first);
    const double returns = to_pixel(g.x, pi + std::atan(g.values.lo) - g.x_first);
    const auto drawn = stretches(path_of(svg, "curve-F"));
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[0].back().first, leaves, 0.02);
    EXPECT_NEAR(drawn[0].back().second, g.values.pixel_hi, 0.01);
    EXPECT_NEAR(drawn[1].front().first, returns, 0.02);
    EXPECT_NEAR(drawn[1].front().second, g.values.pixel_lo, 0.01);
    std::vector<double> cuts;
    for (const PlotBox& b : g.boxes) {
        if (b.what == "cut") {
            cuts.push_back((b.left + b.right) / 2);
        }
    }
    ASSERT_EQ(cuts.size(), 2u) << "the splines stay inside";
    EXPECT_NEAR(cuts[0], leaves, 0.02);
    EXPECT_NEAR(cuts[1], returns, 0.02);
    EXPECT_NE(svg.find(plot_texts(Language::russian).cut_note), std::string::npos);
    EXPECT_EQ(svg.find(plot_texts(Language::russian).gaps_note), std::string::npos);
}

TEST(Picture, a_curve_has_a_gap_where_the_function_is_not_finite) {
    // A dense point falls on the pole at 0.0125 exactly; the run prints no
    // value there and the picture leaves the gap.
    const std::unique_ptr<Drawn> d = draw({"", "1/(x-0.0125)", {5, 0.0, 0.5}, PlotNodes::grid, 0});
    const std::string svg = d->svg();
    EXPECT_EQ(stretches(path_of(svg, "curve-F")).size(), 2u);
    EXPECT_EQ(stretches(path_of(svg, "error-S3")).size(), 2u);
    EXPECT_EQ(stretches(path_of(svg, "curve-S3")).size(), 1u) << "the splines are defined there";
    EXPECT_NE(svg.find(plot_texts(Language::russian).gaps_note), std::string::npos);
}

TEST(Picture, nodes_and_data_points_are_drawn_at_their_places) {
    struct Case {
        DrawnRun run;
        const char* title;  // a part of it
        const char* note;   // the one under the printed points
    };
    const PlotTexts texts = plot_texts(Language::russian);
    const Case cases[] = {
        {{"walk without holes", nullptr, {5, 0.0, 0.5}, PlotNodes::grid, 0}, "N = 5, x0 = 0, h = 0.5",
         texts.samples_note},
        {{"walk with holes", nullptr, {50, 0.0, 0.1}, PlotNodes::grid, 0}, "N = 50, x0 = 0, h = 0.1",
         texts.walk_samples_note},
        {{"Chebyshev", "1/(1+25*x^2)", {11, -1.0, 0.2}, PlotNodes::chebyshev, 0},
         "N = 11, узлы Чебышёва на [-1, 1]", texts.samples_note},
        {{"a table", nullptr, {}, PlotNodes::data_file, 0},
         "Сплайны по данным из файла tests/fixtures/airmiles.csv: N = 24", texts.samples_note},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.run.what);
        const std::unique_ptr<Drawn> d = draw(k.run);
        const PlotGeometry g = plot_geometry(d->data());
        const std::string svg = d->svg();
        EXPECT_NE(svg.find(k.title), std::string::npos);
        EXPECT_NE(svg.find(std::string(">") + k.note + "</text>"), std::string::npos);
        // Each node's circle maps back onto the node and its value.
        const std::regex circle("class=\"node\" cx=\"([-0-9.]+)\" cy=\"([-0-9.]+)\"");
        std::size_t i = 0;
        for (auto m = std::sregex_iterator(svg.begin(), svg.end(), circle); m != std::sregex_iterator(); ++m, ++i) {
            ASSERT_LT(i, d->knots.x().size());
            const double x = d->knots.x()[i];
            const double y = d->y.empty() ? f(d->fn, x) : d->y[i];
            const double px = std::stod((*m)[1]), py = std::stod((*m)[2]);
            EXPECT_NEAR(g.x_first + from_pixel(g.x, px), x, 0.006 * (g.x.hi - g.x.lo) / (g.x.pixel_hi - g.x.pixel_lo));
            EXPECT_NEAR(from_pixel(g.values, py), y,
                        0.006 * (g.values.hi - g.values.lo) / std::fabs(g.values.pixel_hi - g.values.pixel_lo));
        }
        EXPECT_EQ(i, d->knots.x().size());
        const bool table = k.run.nodes == PlotNodes::data_file;
        EXPECT_EQ(count_of(svg, "id=\"curve-F\""), table ? 0u : 1u);
        for (const char* id : {"difference-S3H", "difference-S2"}) {
            EXPECT_EQ(count_of(svg, std::string("id=\"") + id + "\""), table ? 1u : 0u) << id;
        }
        EXPECT_EQ(count_of(svg, "id=\"error-"), table ? 0u : 3u);
    }
}

TEST(Picture, a_crowded_table_has_ticks_only_for_its_crowded_points) {
    const std::unique_ptr<Drawn> d = draw({"a crowded table", nullptr, {}, PlotNodes::data_file, 0, true});
    const PlotGeometry g = plot_geometry(d->data());
    const std::string svg = d->svg();
    const double pixel_x = (g.x.hi - g.x.lo) / (g.x.pixel_hi - g.x.pixel_lo);
    const double pixel_y = (g.values.hi - g.values.lo) / std::fabs(g.values.pixel_hi - g.values.pixel_lo);
    // Each point that stands apart has its circle at (x, y), in order.
    const std::regex circle("class=\"node\" cx=\"([-0-9.]+)\" cy=\"([-0-9.]+)\"");
    std::size_t i = STRESS_STRAIN_CROWDED;
    for (auto m = std::sregex_iterator(svg.begin(), svg.end(), circle); m != std::sregex_iterator(); ++m, ++i) {
        ASSERT_LT(i, d->knots.x().size());
        EXPECT_NEAR(g.x_first + from_pixel(g.x, std::stod((*m)[1])), d->knots.x()[i], 0.006 * pixel_x);
        EXPECT_NEAR(from_pixel(g.values, std::stod((*m)[2])), d->y[i], 0.006 * pixel_y);
    }
    EXPECT_EQ(i, d->knots.x().size()) << "a point that stands apart has no circle";
    // The crowded ones are ticks at their x, along the panel's top.
    const std::regex tick("class=\"node-tick\" x1=\"([-0-9.]+)\" y1=\"([-0-9.]+)\"");
    std::size_t ticks = 0;
    for (auto m = std::sregex_iterator(svg.begin(), svg.end(), tick); m != std::sregex_iterator(); ++m) {
        const double x = g.x_first + from_pixel(g.x, std::stod((*m)[1]));
        EXPECT_LE(x, d->knots.x()[STRESS_STRAIN_CROWDED - 1] + 0.006 * pixel_x) << "a tick beyond the crowd";
        EXPECT_NEAR(std::stod((*m)[2]), g.values.pixel_hi, 0.01);
        ++ticks;
    }
    EXPECT_GE(ticks, 1u);
    EXPECT_LE(ticks, STRESS_STRAIN_CROWDED);
    // The legend explains both marks.
    EXPECT_EQ(count_of(svg, "class=\"legend-node\""), 1u);
    EXPECT_EQ(count_of(svg, "class=\"legend-node-tick\""), 1u);
    EXPECT_NE(svg.find(plot_texts(Language::russian).legend_crowded_data), std::string::npos);
}

TEST(Picture, a_file_name_is_shown_whatever_its_bytes) {
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {"data & <more>.csv", "data &amp; &lt;more&gt;.csv"},
        {"тест.csv", "тест.csv"},
        {"bad\xFF\x01.csv", "bad\\xFF\\x01.csv"},
        {"surrogate\xED\xA0\x80.csv", "surrogate\\xED\\xA0\\x80.csv"},
        {"overlong\xC0\xAF.csv", "overlong\\xC0\\xAF.csv"},
        {"-", "со стандартного ввода"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.shown);
        const std::unique_ptr<Drawn> d = draw({"", nullptr, {}, PlotNodes::data_file, 0});
        PlotData data = d->data();
        data.file_name = k.name;
        std::ostringstream out;
        write_svg_plot(out, data);
        EXPECT_NE(out.str().find(k.shown), std::string::npos);
        EXPECT_TRUE(parses_as_xml(out.str()));
    }
}

TEST(Picture, values_at_the_edge_of_the_doubles_leave_nothing_undefined) {
    // A table from -8.5e307 to 8.5e307: the difference of its extremes is
    // near the largest double, and a range with margins around it would
    // not be one; the axis keeps to what it can hold and cuts the rest.
    Drawn d;
    d.nodes = PlotNodes::data_file;
    const std::vector<double> x = {0.0, 10.0, 20.0};
    d.knots = node_set_knots(x);
    d.y = {-8.5e307, 8.5e307, 1.0};
    const splines::PiecewisePolynomial flat_ends = splines::hermite(x, d.y, {0.0, 0.0, 0.0});
    d.set = {{"S3", Message::CUBIC_HEADER, flat_ends},
             {"S3H", Message::HERMITE_HEADER, flat_ends},
             {"S2", Message::PARABOLIC_HEADER, flat_ends}};
    d.samples = sample_splines(nullptr, d.knots, d.set, nullptr);
    const std::string svg = d.svg();
    EXPECT_TRUE(parses_as_xml(svg));
    for (const char* bad : {"nan", "inf"}) {
        EXPECT_EQ(svg.find(bad), std::string::npos) << bad;
    }
    EXPECT_GT(count_of(svg, "class=\"cut\""), 0u);
}

// ---- Points of the user's own, derivatives, a choice of splines --------------------

// The run of `grid` on sin x with its splines `chosen`, sampled at `points`
// and showing their derivative of `order`.
std::unique_ptr<Drawn> draw_at(const Grid& grid, const std::vector<double>& points, int order,
                               unsigned chosen = EVERY_SPLINE) {
    auto d = std::make_unique<Drawn>();
    d->grid = grid;
    d->knots = formed_knots(grid);
    UndefinedPoint undefined;
    EXPECT_EQ(build_function_splines(d->fn, d->knots, EndKind::second, d->set, undefined, chosen),
              SamplingFault::none);
    d->samples = sample_splines_at(&d->fn, d->knots, d->set, SamplePlaces::given(d->knots, points), order);
    return d;
}

// Each point of --at is marked on every curve at its value, points beyond
// the nodes too: the span drawn widens to them, the end pieces' polynomials
// carried out there.
TEST(Picture, the_given_points_are_marked_on_every_curve_and_widen_the_span) {
    const std::vector<double> points = {-0.5, 0.3, 0.77, 1.5, 2.6};
    const std::unique_ptr<Drawn> d = draw_at({5, 0.0, 0.5}, points, 0);
    const PlotGeometry g = plot_geometry(d->data());
    EXPECT_EQ(g.x_first, -0.5);
    EXPECT_EQ(g.x_first + g.x.hi, 2.6);
    std::vector<std::pair<double, double>> expected;
    for (const SamplePoint& p : listed_points(d->knots, d->set, d->samples)) {
        for (const double v : {p.F, p.S[0], p.S[1], p.S[2]}) {
            expected.emplace_back(to_pixel(g.x, p.x - g.x_first), to_pixel(g.values, v));
        }
    }
    std::vector<std::pair<double, double>> marked;
    for (const PlotBox& box : g.boxes) {
        if (box.what == "at-point") {
            marked.emplace_back((box.left + box.right) / 2, (box.top + box.bottom) / 2);
        }
    }
    ASSERT_EQ(marked.size(), expected.size());
    std::sort(expected.begin(), expected.end());
    std::sort(marked.begin(), marked.end());
    for (std::size_t k = 0; k < marked.size(); ++k) {
        EXPECT_NEAR(marked[k].first, expected[k].first, 1e-9);
        EXPECT_NEAR(marked[k].second, expected[k].second, 1e-9);
    }
    const std::string svg = d->svg();
    EXPECT_NE(svg.find(d->texts.legend_at_points), std::string::npos);
    // The function's curve reaches both widened ends.
    const auto drawn = stretches(path_of(svg, "curve-F"));
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0].front().first, to_pixel(g.x, 0.0), 0.01);
    EXPECT_NEAR(drawn[0].back().first, to_pixel(g.x, g.x.hi), 0.01);
    // A million points in no order make a few thousand marks.
    std::vector<double> many;
    for (int k = 0; k < 1000000; ++k) {
        many.push_back(2.0 * std::fmod(0.618033988749895 * k, 1.0));
    }
    const std::string dense = draw_at({5, 0.0, 0.5}, many, 0)->svg();
    EXPECT_LE(dense.size(), std::size_t{2} << 20);
    EXPECT_LE(count_of(dense, "class=\"sample\""), static_cast<std::size_t>(CURVE_COLUMNS + 1));
}

// With a derivative the curves are that derivative's: F' of sin x is cos x,
// and both panels' titles name it.
TEST(Picture, a_derivative_is_drawn_and_titled_as_such) {
    const std::unique_ptr<Drawn> d = draw_at({5, 0.0, 0.5}, {0.25, 1.0, 1.75}, 1);
    const PlotGeometry g = plot_geometry(d->data());
    const auto drawn = stretches(path_of(d->svg(), "curve-F"));
    ASSERT_EQ(drawn.size(), 1u);
    const double tolerance = 0.006 * (g.values.hi - g.values.lo) / std::fabs(g.values.pixel_hi - g.values.pixel_lo) +
                             0.006 * g.x.hi / (g.x.pixel_hi - g.x.pixel_lo);
    for (const auto& [px, py] : drawn[0]) {
        const double x = g.x_first + from_pixel(g.x, px);
        ASSERT_NEAR(from_pixel(g.values, py), std::cos(x), tolerance) << "at x = " << x;
    }
    std::set<std::string> texts;
    for (const PlotBox& box : g.boxes) {
        texts.insert(box.what);
    }
    EXPECT_EQ(texts.count("Производная порядка 1: функция и сплайны"), 1u);
    EXPECT_EQ(texts.count("Абсолютная погрешность производной |F' − S'|, логарифмическая шкала (нули — на нижней границе)"), 1u);
    EXPECT_EQ(texts.count("F'(x), S'(x)"), 1u);
    EXPECT_EQ(texts.count(plot_texts(Language::russian).values_title), 0u);
}

// A spline left out has no curve, no legend and no mean; a table's lower
// panel compares the splines there are with the first of them.
TEST(Picture, a_spline_left_out_is_not_drawn) {
    const std::unique_ptr<Drawn> d = draw_at({5, 0.0, 0.5}, {0.25, 1.0}, 0, 0b101);  // S3 and S2
    const std::string svg = d->svg();
    for (const char* id : {"curve-S3", "curve-S2", "error-S3", "error-S2"}) {
        EXPECT_EQ(count_of(svg, std::string("id=\"") + id + "\""), 1u) << id;
    }
    EXPECT_EQ(svg.find("S3H"), std::string::npos);
    EXPECT_NE(svg.find("Средняя погрешность: S3e = "), std::string::npos);
    EXPECT_EQ(svg.find('{'), std::string::npos) << "a template's place left unfilled";

    Drawn table;
    table.nodes = PlotNodes::data_file;
    const std::vector<double> x = {0, 1, 2, 3, 4};
    table.y = {1, 3, 2, 5, 4};
    table.knots = node_set_knots(x);
    const SplineList all = table_splines(x, table.y, parabola_slopes(x, table.y));
    for (const auto& [kept, title] : std::vector<std::pair<std::vector<std::size_t>, std::string>>{
             {{0, 1, 2}, "Насколько расходятся сплайны: |S3H − S3| и |S2 − S3|,"},
             {{1, 2}, "Насколько расходятся сплайны: |S2 − S3H|,"},
             {{2}, "Насколько расходятся сплайны: сравнивать не с чем, сплайн один"}}) {
        table.set.clear();
        for (const std::size_t s : kept) {
            table.set.push_back(all[s]);
        }
        table.samples = sample_splines(nullptr, table.knots, table.set, nullptr);
        EXPECT_NE(table.svg().find(title), std::string::npos) << title;
    }
}

TEST(Picture, a_million_nodes_make_a_small_picture) {
    const std::size_t n = 1000000;
    Drawn d;
    d.nodes = PlotNodes::node_file;
    std::vector<double> x(n);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = 10.0 * static_cast<double>(i) / static_cast<double>(n - 1);
    }
    d.knots = node_set_knots(std::move(x));
    UndefinedPoint undefined;
    ASSERT_EQ(build_function_splines(d.fn, d.knots, EndKind::second, d.set, undefined),
              SamplingFault::none);
    d.samples = sample_splines(&d.fn, d.knots, d.set, nullptr);
    const std::string svg = d.svg();
    EXPECT_LE(svg.size(), std::size_t{2} << 20);
    // At most one mark per pixel column; two dense points per piece.
    EXPECT_LE(count_of(svg, "class=\"node\""), static_cast<std::size_t>(CURVE_COLUMNS + 1));
    EXPECT_LE(count_of(svg, "class=\"sample\""), static_cast<std::size_t>(CURVE_COLUMNS + 1));
    EXPECT_LE(plot_geometry(d.data()).dense_points, 2 * n + 1);
    for (const char* id : {"curve-F", "curve-S3", "curve-S3H", "curve-S2", "error-S3", "error-S3H", "error-S2"}) {
        EXPECT_LE(stretches(path_of(svg, id))[0].size(), static_cast<std::size_t>(4 * CURVE_COLUMNS)) << id;
    }
}

}  // namespace
