// The sample points: which points the walk of the uniform grid and the list
// of a node set evaluate, what the run prints for them, the means.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "built_splines.h"
#include "console.h"

namespace {

// The text between "label=" and the end of each line that starts with it.
std::vector<std::string> values_of(const std::string& out, const std::string& label) {
    std::vector<std::string> values;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, label.size(), label) == 0) {
            values.push_back(line.substr(label.size()));
        }
    }
    return values;
}

// The sample points as the run prints them.
std::vector<std::string> printed_points(const std::string& out) {
    std::vector<std::string> points;
    for (const std::string& v : values_of(out, "F(")) {
        points.push_back(v.substr(0, v.find(')')));
    }
    return points;
}

using Points = std::vector<std::string>;

// ---- The half-step walk of the uniform grid ----------------------------------

TEST(Walk, prints_the_points_it_lands_in_a_piece) {
    struct Case {
        Grid grid;
        Points points;
    };
    const Case cases[] = {
        {{5, 0.0, 0.5}, {"0.25", "0.5", "0.75", "1", "1.25", "1.5", "1.75"}},
        // The accumulated points meant to be 0.3 and 0.4 come out just below
        // those nodes, so both are evaluated: eight points, not seven.
        {{5, 0.0, 0.1}, {"0.05", "0.1", "0.15", "0.2", "0.25", "0.3", "0.35", "0.4"}},
        {{5, 1.0, 0.5}, {"1.25", "1.5", "1.75", "2", "2.25", "2.5", "2.75"}},
        {{2, 0.0, 1.0}, {"0.5"}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(printed_points(printed_run(build_grid_run(k.grid))), k.points)
            << ::testing::PrintToString(k.grid);
    }
}

TEST(Walk, inner_nodes_are_met_exactly_by_all_three_splines) {
    const std::vector<SamplePoint> points = points_of(build_grid_run({5, 0.0, 0.5}));
    ASSERT_EQ(points.size(), 7u);
    for (const std::size_t node : {1u, 3u, 5u}) {
        for (int s = 0; s < SPLINE_COUNT; ++s) {
            EXPECT_EQ(sample_error(points[node], s), 0.0) << "spline " << s;
        }
    }
}

TEST(Walk, blocks_and_means_print_the_known_figures) {
    const std::string out = printed_run(build_grid_run({5, 0.0, 0.5}));
    const std::string first_block =
        "\nF(0.25)=0.247404\nS3(0.25)=0.247366\nS3H(0.25)=0.247364\nS2(0.25)=0.244856\n"
        "Погрешность: \nS3=3.75084e-05\nS3H=4.01001e-05\nS2=0.00254757\n\nF(0.5)=";
    EXPECT_NE(out.find(")\n" + first_block), std::string::npos) << out;
    const std::string means =
        "\nСредняя погрешность: \nS3e=9.5151e-05\nS3He=6.62693e-05\nS2e=0.00155969\n";
    ASSERT_GE(out.size(), means.size());
    EXPECT_EQ(out.substr(out.size() - means.size()), means);

    const std::string shifted = printed_run(build_grid_run({5, 1.0, 0.5}));
    EXPECT_EQ(values_of(shifted, "F(").front(), "1.25)=0.948985");
}

TEST(Walk, means_of_a_single_point_are_its_errors) {
    // Two nodes: only the midpoint is evaluated.
    const BuiltRun run = build_grid_run({2, 0.0, 1.0});
    const std::vector<SamplePoint> points = points_of(run);
    ASSERT_EQ(points.size(), 1u);
    ASSERT_TRUE(run.samples.has_means);
    for (int s = 0; s < SPLINE_COUNT; ++s) {
        EXPECT_EQ(run.samples.means[s], sample_error(points[0], s));
    }
    const std::string out = printed_run(run);
    EXPECT_EQ(values_of(out, "S3e="), values_of(out, "S3="));
    EXPECT_EQ(values_of(out, "S3He="), values_of(out, "S3H="));
    EXPECT_EQ(values_of(out, "S2e="), values_of(out, "S2="));
}

// ---- The sample list of a node set -------------------------------------------

// The midpoint of every piece, and between two midpoints the node they
// share: 2n - 3 points, each on the piece that holds it.
TEST(NodeSetSamples, midpoints_and_inner_nodes_in_order_each_on_its_piece) {
    const std::vector<std::vector<double>> node_sets = {
        {-1.0, 3.0},
        {-1.0, -0.3, 0.1, 0.25, 2.0},
        {0.0, 1e-3, 1.0, 1000.0, 1000.5, 1e6},
        {-7.5, -7.25, -7.125, -7.0},
    };
    for (const std::vector<double>& x : node_sets) {
        SCOPED_TRACE(::testing::PrintToString(x));
        const Knots knots = node_set_knots(x);
        const SamplePlaces rule(knots, nullptr);
        const splines::PiecewisePolynomial pieces(x, 0, std::vector<double>(x.size() - 1));
        ASSERT_EQ(rule.size(), 2 * x.size() - 3);
        std::vector<SamplePlace> places;
        for (std::size_t k = 0; k < rule.size(); ++k) {
            places.push_back(rule.at(knots, k));
        }
        for (std::size_t k = 0; k < places.size(); ++k) {
            const std::size_t i = (k + 1) / 2;  // the piece of point k
            EXPECT_EQ(places[k].piece, i) << "point " << k;
            EXPECT_EQ(pieces.piece_of(places[k].x), i) << "point " << k;
            if (k % 2 == 0) {
                // Formed from the nodes, the midpoint is within a rounding
                // of the larger end.
                const double end = std::max(std::fabs(x[i]), std::fabs(x[i + 1]));
                const double ulp = std::nextafter(end, 2 * end) - end;
                EXPECT_NEAR(places[k].x, x[i] / 2 + x[i + 1] / 2, ulp) << "point " << k;
                EXPECT_TRUE(x[i] < places[k].x && places[k].x < x[i + 1]) << "point " << k;
            } else {
                EXPECT_EQ(places[k].x, x[i]) << "point " << k;
            }
        }
    }
}

TEST(NodeSetSamples, inner_nodes_are_met_exactly_and_the_means_take_every_point) {
    const Knots knots = node_set_knots({-1.0, -0.3, 0.1, 0.25, 2.0});
    const BuiltRun run = build_run(knots, nullptr, sine());
    const std::vector<SamplePoint> points = points_of(run);
    ASSERT_EQ(points.size(), 7u);
    double sum[SPLINE_COUNT] = {};
    for (std::size_t k = 0; k < points.size(); ++k) {
        const SamplePoint& p = points[k];
        EXPECT_EQ(p.F, std::sin(p.x));
        for (int s = 0; s < SPLINE_COUNT; ++s) {
            if (k % 2 == 1) {
                EXPECT_EQ(p.S[s], p.F) << "inner node, spline " << s;
            }
            sum[s] += std::fabs(p.F - p.S[s]);
        }
    }
    ASSERT_TRUE(run.samples.has_means);
    for (int s = 0; s < SPLINE_COUNT; ++s) {
        EXPECT_GT(run.samples.means[s], 0.0);
        EXPECT_EQ(run.samples.means[s], sum[s] / 7) << "spline " << s;
    }
}

// The report of `samples` on `knots` and `set`, put together here from
// printf's "%g" and "% 6.2f" (the stream's default form and the matrices'
// field) and the headers as the console writes them.
std::string assembled_report(const Knots& knots, const SplineList& set, const Samples& samples) {
    std::string out;
    const auto number = [&out](const char* format, double x) {
        char text[400];
        std::snprintf(text, sizeof text, format, x);
        out += text;
    };
    const auto text_of = [](Message id) { return capture_stdout([id] { print_text(id); }); };
    const std::string error_header = text_of(Message::ERROR_HEADER);
    const Message headers[SPLINE_COUNT] = {Message::CUBIC_HEADER, Message::HERMITE_HEADER,
                                           Message::PARABOLIC_HEADER};
    const char* const names[SPLINE_COUNT] = {"S3", "S3H", "S2"};
    for (int s = 0; s < SPLINE_COUNT; ++s) {
        out += text_of(headers[s]);
        const splines::PiecewisePolynomial& spline = set[static_cast<std::size_t>(s)].spline;
        for (std::size_t i = 0; i < spline.pieces(); ++i) {
            out += "(";
            for (int k = 0; k <= spline.degree(); ++k) {
                number("% 6.2f", spline.coefficient(i, k));
                out += " ";
            }
            out += ")\n";
        }
    }
    out += "\n";
    for (const SamplePoint& p : listed_points(knots, set, samples)) {
        char x[64];
        std::snprintf(x, sizeof x, "%g", p.x);
        if (samples.has_function) {
            out += "F(" + std::string(x) + ")=";
            number("%g", p.F);
            out += "\n";
        }
        for (int s = 0; s < SPLINE_COUNT; ++s) {
            out += names[s] + ("(" + std::string(x) + ")=");
            number("%g", p.S[s]);
            out += "\n";
        }
        if (samples.has_function) {
            out += error_header;
            for (int s = 0; s < SPLINE_COUNT; ++s) {
                out += names[s] + std::string("=");
                number("%g", std::fabs(p.F - p.S[s]));
                out += "\n";
            }
        }
        out += "\n";
    }
    if (samples.has_function) {
        out += text_of(Message::MEAN_ERROR_HEADER);
        for (int s = 0; s < SPLINE_COUNT; ++s) {
            out += names[s] + std::string("e=");
            number("%g", samples.means[s]);
            out += "\n";
        }
    }
    return out;
}

// A run whose report is several times the report's buffer, with steps that
// widen along it (errors from about 1e-16 up), printed with and without a
// function: byte for byte the report put together by printf.
TEST(PrintedReport, a_long_run_is_what_printf_makes_of_it) {
    std::vector<double> x;
    for (std::size_t i = 0; i < 20000; ++i) {
        const double t = static_cast<double>(i);
        x.push_back(1e-3 * t * (1 + t / 2000) + 1e-9 * std::sin(t));
    }
    const Knots knots = node_set_knots(x);
    const Function fn = sine_function();
    SplineList set;
    UndefinedPoint undefined;
    ASSERT_EQ(build_function_splines(fn, knots, EndKind::second, set, undefined), SamplingFault::none);
    for (const bool with_function : {true, false}) {
        SCOPED_TRACE(with_function ? "with a function" : "without a function");
        const Samples samples = sample_splines(with_function ? &fn : nullptr, knots, set, nullptr);
        const std::string out = capture_stdout([&] { print_run(knots, set, samples); });
        EXPECT_GT(out.size(), std::size_t{4} << 20);
        EXPECT_TRUE(out == assembled_report(knots, set, samples));
    }
}

// ---- Points of the user's own ------------------------------------------------

// Every given point's piece is the one the library's bisection gives, in
// whatever order the points come: rising and falling ones are found in a
// merge pass, the others from the coarse index, side by side on threads
// past a few thousand. On nodes that crowd at one end the index's even
// buckets hold many pieces, and few elsewhere; on the even nodes 0.3 i some
// fall on the buckets' edges, where the arithmetic that finds a point's
// bucket may give the one beside. The points fall on nodes, between them,
// just beside them and beyond both ends.
TEST(GivenPoints, each_lies_on_the_piece_the_library_finds_in_any_order) {
    std::vector<double> crowded;
    std::vector<double> even;
    for (int i = 0; i < 3001; ++i) {
        const double u = static_cast<double>(i) / 3000;
        crowded.push_back(-2.0 + 7.0 * u * u * u);
        even.push_back(0.3 * i);
    }
    for (const std::vector<double>& x : {crowded, even}) {
        const Knots knots = node_set_knots(x);
        const splines::PiecewisePolynomial library(x, 0, std::vector<double>(x.size() - 1, 0.0));
        const double a = x.front() - 1.0;
        const double b = x.back() + 1.0;
        std::vector<double> points;
        for (const double node : x) {
            points.insert(points.end(), {node, std::nextafter(node, -INFINITY), std::nextafter(node, INFINITY)});
        }
        for (int k = 0; k < 20000; ++k) {
            points.push_back(a + (b - a) * std::fmod(0.618033988749895 * k, 1.0));
        }
        std::vector<double> rising = points;
        std::sort(rising.begin(), rising.end());
        std::vector<double> falling(rising.rbegin(), rising.rend());
        for (const std::vector<double>* order : {&points, &rising, &falling}) {
            const SamplePlaces places = SamplePlaces::given(knots, *order);
            ASSERT_EQ(places.size(), order->size());
            for (std::size_t k = 0; k < order->size(); ++k) {
                const SamplePlace place = places.at(knots, k);
                ASSERT_EQ(place.x, (*order)[k]);
                ASSERT_EQ(place.piece, library.piece_of(place.x)) << "point " << k << " = " << place.x;
            }
        }
    }
}

// The sample pass over many given points runs side by side, and still adds
// each spline's errors in the points' order: its means are those of one
// sum taken point by point; a point beyond the nodes is marked.
TEST(GivenPoints, means_are_the_sums_in_the_points_order) {
    const BuiltRun run = build_run(node_set_knots({0.0, 0.4, 1.0, 1.7, 2.5, 3.0}), nullptr, sine());
    std::vector<double> points;
    for (int k = 0; k < 50000; ++k) {
        points.push_back(-0.5 + 4.0 * std::fmod(0.7548776662466927 * k, 1.0));
    }
    const Samples samples =
        sample_splines_at(&sine(), run.knots, run.set, SamplePlaces::given(run.knots, points), 0);
    SampleReader reader(run.knots, run.set, samples);
    double sum[SPLINE_COUNT] = {};
    for (std::size_t k = 0; k < reader.size(); ++k) {
        const SamplePoint p = reader.point(k);
        EXPECT_EQ(p.extrapolated, p.x < 0.0 || p.x > 3.0) << p.x;
        for (int s = 0; s < SPLINE_COUNT; ++s) {
            sum[s] += sample_error(p, static_cast<std::size_t>(s));
        }
    }
    ASSERT_TRUE(samples.has_means);
    for (int s = 0; s < SPLINE_COUNT; ++s) {
        EXPECT_EQ(samples.means[static_cast<std::size_t>(s)], sum[s] / 50000) << "spline " << s;
    }
}

// ---- Without a function ------------------------------------------------------

TEST(NoFunction, only_the_splines_are_printed_and_no_means) {
    const BuiltRun run = build_grid_run({3, 0.0, 1.0});
    const Samples samples = sample_splines(nullptr, run.knots, run.set, nullptr);
    EXPECT_FALSE(samples.has_function);
    EXPECT_FALSE(samples.has_means);
    const std::string out = capture_stdout([&] { print_run(run.knots, run.set, samples); });
    const std::string tail = ")\n\nS3(0.5)=0.479057\nS3H(0.5)=0.478198\nS2(0.5)=0.460368\n\n"
                             "S3(1)=0.841471\nS3H(1)=0.841471\nS2(1)=0.841471\n\n"
                             "S3(1.5)=0.990537\nS3H(1.5)=0.99494\nS2(1.5)=1.02916\n\n";
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

}  // namespace
