// The picture's geometry: ticks, the coordinate mapping, and curves that
// map back onto the values they were drawn from.
#include <gtest/gtest.h>

#include <cmath>
#include <locale>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "axis.h"
#include "built_splines.h"
#include "svg_plot.h"

namespace {

TEST(Ticks, smallest_nice_step_that_fits) {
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

// ---- The drawn curves ----------------------------------------------------------

// A drawn grid. It holds no pointer into itself: the picture's data are
// put together from its members each time they are wanted.
struct Picture {
    BuiltSplines s;
    SweepResult sweep;
    std::string svg;

    PlotLayout layout() {
        const SplineSet set = s.set();
        return plot_layout(PlotData{&sine(), s.grid, &set, &sweep});
    }
};

// Words of the caller's own, each found in the picture only if it was
// passed through.
const PlotLabels LABELS = {"label-cubic",  "label-hermite",    "label-parabolic", "label-nodes",
                           "label-sample", "label-title ",     "label-means: ",   "label-no-means",
                           "label-values", "label-errors",     "label-study",     "label-zero-rows",
                           "label-refused-rows"};

Picture draw(const Grid& grid) {
    Picture p{{grid, {}}, {}, ""};
    build_splines(p.s);
    const SplineSet set = p.s.set();
    run_accuracy_sweep(sine(), grid, set, p.sweep);
    std::ostringstream out;
    out.imbue(std::locale::classic());
    EXPECT_TRUE(write_svg_plot(out, PlotData{&sine(), grid, &set, &p.sweep}, LABELS));
    p.svg = out.str();
    return p;
}

// The points of the polyline with the given id, as pixel pairs.
std::vector<std::pair<double, double>> polyline(const std::string& svg, const std::string& id) {
    std::vector<std::pair<double, double>> points;
    const std::size_t at = svg.find("<polyline id=\"" + id + "\"");
    if (at == std::string::npos) {
        ADD_FAILURE() << "no curve " << id;
        return points;
    }
    const std::size_t start = svg.find("points=\"", at) + 8;
    std::istringstream in(svg.substr(start, svg.find('"', start) - start));
    double px = 0, py = 0;
    char comma = 0;
    while (in >> px >> comma >> py) {
        points.emplace_back(px, py);
    }
    return points;
}

std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

struct PicturedGrid {
    Grid grid;
    bool resolved;  // fine enough in doubles for sin x to vary smoothly across it
};

const PicturedGrid PICTURED_GRIDS[] = {
    {{5, 0.0, 0.5}, true},     {{2, 0.0, 1.0}, true},      {{50, -3.0, 0.13}, true},
    {{5, 1000.0, 0.001}, true}, {{5, 0.0, 1e-6}, true},     {{2, 0.0, 1e-149}, true},
    // x takes steps of 0.125 at 1e15; the splines reach 1e300 at h = 1e150.
    {{3, 1e15, 0.3}, false},   {{2, 0.0, 1e150}, false},
};

TEST(Picture, the_function_curve_maps_back_onto_sin_x) {
    for (const auto& [grid, resolved] : PICTURED_GRIDS) {
        SCOPED_TRACE(::testing::Message() << "N=" << grid.N << " x0=" << grid.x0 << " h=" << grid.h);
        Picture p = draw(grid);
        const PlotLayout layout = p.layout();
        const auto points = polyline(p.svg, "curve-F");
        EXPECT_GE(layout.points_per_interval, 32);
        ASSERT_EQ(points.size(),
                  static_cast<std::size_t>(layout.points_per_interval * (grid.N - 1) + 1));
        // Coordinates are written to 0.01 pixel: half of that in y, and in
        // x times a slope of at most 1 per value unit.
        const double pixel = 0.006;
        const double tolerance = pixel * (layout.values.hi - layout.values.lo) / 248 +
                                 pixel * layout.x.hi / 788;
        std::set<long> rows;
        for (const auto& [px, py] : points) {
            const double x = grid.x0 + from_pixel(layout.x, px);
            const double y = from_pixel(layout.values, py);
            ASSERT_NEAR(y, std::sin(x), tolerance) << "at x = " << x;
            ASSERT_TRUE(px >= 92 - 0.01 && px <= 880 + 0.01);
            rows.insert(std::lround(py));
        }
        // Not drawn flat: the curve crosses most of the panel's height.
        if (resolved) {
            EXPECT_GT(rows.size(), 150u);
        }
    }
}

TEST(Picture, holds_every_curve_and_no_nan) {
    for (const auto& [grid, resolved] : PICTURED_GRIDS) {
        SCOPED_TRACE(::testing::Message() << "N=" << grid.N << " x0=" << grid.x0 << " h=" << grid.h);
        const Picture p = draw(grid);
        for (const char* id : {"curve-F", "curve-S3", "curve-S3H", "curve-S2", "error-S3",
                               "error-S3H", "error-S2"}) {
            EXPECT_EQ(count_of(p.svg, std::string("id=\"") + id + "\""), 1u) << id;
        }
        for (const char* id : {"error-S3", "error-S3H", "error-S2"}) {
            for (const auto& point : polyline(p.svg, id)) {
                ASSERT_TRUE(point.second >= 412 - 0.01 && point.second <= 642 + 0.01) << id;
            }
        }
        EXPECT_EQ(count_of(p.svg, "class=\"node\""), static_cast<std::size_t>(grid.N));
        EXPECT_EQ(count_of(p.svg, "class=\"sample\""), static_cast<std::size_t>(p.sweep.count));
        for (const char* bad : {"nan", "NaN", "inf"}) {
            EXPECT_EQ(p.svg.find(bad), std::string::npos) << bad;
        }
        EXPECT_NE(p.svg.find("viewBox=\"0 0 900 700\""), std::string::npos);
        for (const char* label :
             {"S3 — label-cubic<", "S3H — label-hermite<", "S2 — label-parabolic<", ">label-nodes<",
              ">label-sample<", "<title>label-title sin x: N = ", ">label-means: S3e = ",
              ">label-values<", ">label-errors<"}) {
            EXPECT_NE(p.svg.find(label), std::string::npos) << label;
        }
    }
}

}  // namespace
