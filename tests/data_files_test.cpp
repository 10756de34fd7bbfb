// The CSV and JSON files of a run, written through the output room and read
// back: the CSV by hand, the JSON by a strict parser. Every number must come
// back as the very double the run computed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "signed_zeros.h"
#include "accuracy.h"
#include "chunked_text.h"
#include "data_files.h"
#include "formed_grid.h"
#include "function.h"
#include "knots.h"
#include "listed_samples.h"
#include "orders.h"
#include "sampling.h"
#include "spline_list.h"

#include <splines/builders.h>

namespace {

// The three splines of a run, in the list's order.
constexpr int SPLINE_COUNT = 3;

// Keys kept in the order the file gives them.
using json = nlohmann::ordered_json;

std::uint64_t bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// Reads a whole field as a double: false unless every character is taken.
bool read_double(const std::string& text, double& x) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, x);
    return result.ec == std::errc() && result.ptr == end;
}

// A run computed as the program computes it, on the library's own terms.
struct ComputedRun {
    Function fn = sine_function();
    Knots knots;
    SplineList set;
    Samples samples;
};

// The built-in sin x on the uniform grid N x0 h, its ends formed as always.
ComputedRun sine_run(const Grid& grid) {
    ComputedRun run;
    run.knots = formed_knots(grid);
    UndefinedPoint undefined;
    EXPECT_EQ(build_function_splines(run.fn, run.knots, EndKind::second, run.set, undefined),
              SamplingFault::none);
    run.samples = sample_splines(&run.fn, run.knots, run.set, &grid);
    return run;
}

// A typed function on a node set.
ComputedRun typed_run(const std::string& text, std::vector<double> nodes) {
    ComputedRun run;
    ParseError error{};
    EXPECT_TRUE(parse_function(text, run.fn, error)) << text;
    run.knots = node_set_knots(std::move(nodes));
    UndefinedPoint undefined;
    EXPECT_EQ(build_function_splines(run.fn, run.knots, EndKind::not_a_knot, run.set, undefined),
              SamplingFault::none);
    run.samples = sample_splines(&run.fn, run.knots, run.set, nullptr);
    return run;
}

// A table of values without a function: natural ends, the slopes of the
// parabola through each node and its neighbours taken as given.
ComputedRun data_run(const std::vector<double>& x, const std::vector<double>& y) {
    ComputedRun run;
    run.knots = node_set_knots(x);
    const std::size_t n = x.size();
    std::vector<double> d(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t a = i == 0 ? 0 : i - 1;
        const std::size_t b = i + 1 == n ? i : i + 1;
        d[i] = (y[b] - y[a]) / (x[b] - x[a]);
    }
    run.set.push_back({"S3", Message::CUBIC_HEADER, splines::cubic(x, y, splines::CubicEnds::natural())});
    run.set.push_back({"S3H", Message::HERMITE_HEADER, splines::hermite(x, y, d)});
    run.set.push_back({"S2", Message::PARABOLIC_HEADER, splines::parabolic(x, y, d[0])});
    run.samples = sample_splines(nullptr, run.knots, run.set, nullptr);
    return run;
}

// n nodes on [-1, 2], crowded towards the left end.
std::vector<double> crowded_nodes(std::size_t n) {
    std::vector<double> x(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(n - 1);
        x[i] = -1 + 3 * u * u;
    }
    return x;
}

RunRecord record_of(const ComputedRun& run, const std::vector<OrderRow>* orders = nullptr) {
    const bool data = !run.samples.has_function;
    RunRecord record{};
    record.program = "splines";
    record.version = "1.0.0";
    record.function = data ? nullptr : run.fn.closed_sin ? "sin(x)" : run.fn.text.c_str();
    record.data = data ? "table.csv" : nullptr;
    record.ends = data ? "natural" : "second";
    record.slopes = data ? "given" : "exact";
    record.knots = &run.knots;
    record.splines = &run.set;
    record.samples = &run.samples;
    record.orders = orders;
    return record;
}

// A sink that keeps everything in a string.
struct Collected {
    std::string text;
    ChunkSink sink() {
        return [this](const char* data, std::size_t size) {
            text.append(data, size);
            return true;
        };
    }
};

std::string csv_of(const ComputedRun& run, int workers = 1) {
    Collected out;
    EXPECT_TRUE(write_csv(out.sink(), record_of(run), {}, workers));
    return out.text;
}

std::string json_of(const ComputedRun& run, const std::vector<OrderRow>* orders = nullptr,
                    int workers = 1) {
    Collected out;
    EXPECT_TRUE(write_json(out.sink(), record_of(run, orders), {}, workers));
    return out.text;
}

// ---- Numbers -------------------------------------------------------------------

TEST(ShortestNumber, reads_back_as_the_same_double_in_any_locale) {
    struct Case {
        double x;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {-2.5, "-2.5"},
        {100.0, "100"},
        {1e-7, "1e-07"},
        {1e21, "1e+21"},
        {123456789012345678.0, "123456789012345680"},
        {4.9406564584124654e-324, "5e-324"},               // the least subnormal
        {2.2250738585072009e-308, "2.225073858507201e-308"},  // the largest subnormal
        {2.2250738585072014e-308, "2.2250738585072014e-308"}, // the least normal
        {DBL_MAX, "1.7976931348623157e+308"},
        {-DBL_MAX, "-1.7976931348623157e+308"},
    };
    // A locale whose numbers take a decimal comma must change nothing.
    const char* const locales[] = {"C", "ru_RU.UTF-8"};
    for (const char* name : locales) {
        if (std::setlocale(LC_ALL, name) == nullptr) {
            continue;
        }
        for (const Case& k : cases) {
            char text[SHORTEST_TEXT_SIZE];
            const std::string written(text, write_shortest(text, k.x));
            EXPECT_EQ(written, k.text) << name;
            double back = 1.0;
            ASSERT_TRUE(read_double(written, back)) << written;
            EXPECT_EQ(bits(back), bits(k.x)) << written;
        }
    }
    std::setlocale(LC_ALL, "C");
}

// ---- CSV -----------------------------------------------------------------------

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1) {
        parts.push_back(text.substr(from, at - from));
    }
    parts.push_back(text.substr(from));
    return parts;
}

TEST(Csv, holds_every_sample_point_in_full) {
    struct Case {
        const char* what;
        ComputedRun run;
        const char* header;
    };
    const Case cases[] = {
        {"sin x on the typed grid", sine_run({5, 0.0, 0.5}), "x,F,S3,S3H,S2,E_S3,E_S3H,E_S2"},
        {"typed function on a node set", typed_run("exp(-x^2)", crowded_nodes(9)),
         "x,F,S3,S3H,S2,E_S3,E_S3H,E_S2"},
        {"data", data_run({0, 1, 3, 4, 7}, {1, -2, 0.5, 1e-300, 4}), "x,S3,S3H,S2"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string text = csv_of(k.run);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        EXPECT_EQ(text.find('\r'), std::string::npos);
        std::vector<std::string> lines = split(text.substr(0, text.size() - 1), '\n');
        EXPECT_EQ(lines[0], k.header);
        const std::vector<SamplePoint> points = listed_points(k.run.knots, k.run.set, k.run.samples);
        ASSERT_EQ(lines.size(), points.size() + 1);
        const bool with_function = k.run.samples.has_function;
        for (std::size_t r = 0; r < points.size(); ++r) {
            const SamplePoint& p = points[r];
            std::vector<double> expected{p.x};
            if (with_function) {
                expected.push_back(p.F);
            }
            expected.insert(expected.end(), p.S, p.S + SPLINE_COUNT);
            for (int s = 0; s < SPLINE_COUNT && with_function; ++s) {
                expected.push_back(sample_error(p, s));
            }
            const std::vector<std::string> fields = split(lines[r + 1], ',');
            ASSERT_EQ(fields.size(), expected.size()) << lines[r + 1];
            for (std::size_t c = 0; c < fields.size(); ++c) {
                double value = 0.0;
                ASSERT_TRUE(read_double(fields[c], value)) << fields[c];
                EXPECT_EQ(bits(value), bits(expected[c])) << "row " << r << " field " << c;
            }
        }
    }
}

// ---- JSON ----------------------------------------------------------------------


// True when `value` is a JSON number that is the double x to the bit.
::testing::AssertionResult same_number(const json& value, double x) {
    if (!value.is_number()) {
        return ::testing::AssertionFailure() << value.dump() << " is not a number";
    }
    const double read = value.get<double>();
    if (bits(read) != bits(x)) {
        return ::testing::AssertionFailure() << value.dump() << " is not " << x;
    }
    return ::testing::AssertionSuccess();
}

std::vector<std::string> keys_of(const json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) {
        keys.push_back(it.key());
    }
    return keys;
}

using Keys = std::vector<std::string>;
const char* const SPLINES[SPLINE_COUNT] = {"S3", "S3H", "S2"};

// The parts every run has: the nodes, the coefficients and the samples.
void expect_run(const json& doc, const ComputedRun& run) {
    ASSERT_EQ(doc["nodes"].size(), run.knots.x().size());
    for (std::size_t i = 0; i < run.knots.x().size(); ++i) {
        EXPECT_TRUE(same_number(doc["nodes"][i], run.knots.x()[i])) << "node " << i;
    }
    ASSERT_EQ(keys_of(doc["splines"]), (Keys{"S3", "S3H", "S2"}));  // in the report's order
    for (int s = 0; s < SPLINE_COUNT; ++s) {
        const splines::PiecewisePolynomial& spline = run.set[s].spline;
        const json& rows = doc["splines"][SPLINES[s]]["coefficients"];
        ASSERT_EQ(rows.size(), run.knots.pieces()) << SPLINES[s];
        for (std::size_t i = 0; i < rows.size(); ++i) {
            ASSERT_EQ(rows[i].size(), static_cast<std::size_t>(spline.degree()) + 1);
            for (int c = 0; c <= spline.degree(); ++c) {
                EXPECT_TRUE(same_number(rows[i][c], spline.coefficient(i, c))) << SPLINES[s] << i;
            }
        }
    }
    const bool with_function = run.samples.has_function;
    const std::vector<SamplePoint> points = listed_points(run.knots, run.set, run.samples);
    ASSERT_EQ(doc["samples"].size(), points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        const SamplePoint& p = points[k];
        const json& sample = doc["samples"][k];
        EXPECT_EQ(keys_of(sample), with_function ? (Keys{"x", "F", "S3", "S3H", "S2"})
                                                 : (Keys{"x", "S3", "S3H", "S2"}));
        EXPECT_TRUE(same_number(sample["x"], p.x));
        if (with_function) {
            EXPECT_TRUE(same_number(sample["F"], p.F));
        }
        for (int s = 0; s < SPLINE_COUNT; ++s) {
            EXPECT_TRUE(same_number(sample[SPLINES[s]], p.S[s])) << k;
        }
    }
}

TEST(Json, holds_a_function_run_and_its_study) {
    const ComputedRun run = sine_run({5, 0.0, 0.5});
    // Rows of every kind: evaluated, one the report names as refused, an
    // evaluated one after it (no order across the refused row), and one
    // whose S3H error is zero (no order on either side of it).
    std::vector<OrderRow> rows(5);
    const double errors[5][SPLINE_COUNT] = {
        {8e-5, 3e-5, 1e-3}, {0, 0, 0}, {3e-7, 1e-7, 1.5e-5}, {2e-8, 0, 2e-6}, {1e-9, 5e-10, 2.5e-7}};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        rows[r].intervals = std::size_t{6} << r;
        rows[r].h = 2.0 / static_cast<double>(rows[r].intervals);
        rows[r].status = r == 1 ? RowStatus::undefined : RowStatus::evaluated;
        rows[r].largest_error.assign(errors[r], errors[r] + SPLINE_COUNT);
    }
    const std::string text = json_of(run, &rows);
    const json doc = json::parse(with_signed_zeros(text));  // throws on what RFC 8259 forbids
    EXPECT_EQ(keys_of(doc), (Keys{"program", "version", "function", "data", "ends", "slopes",
                                  "nodes", "splines", "samples", "means", "orders"}));
    EXPECT_EQ(doc["program"], "splines");
    EXPECT_EQ(doc["version"], "1.0.0");
    EXPECT_EQ(doc["function"], "sin(x)");
    EXPECT_TRUE(doc["data"].is_null());
    EXPECT_EQ(doc["ends"], "second");
    EXPECT_EQ(doc["slopes"], "exact");
    expect_run(doc, run);
    EXPECT_EQ(keys_of(doc["means"]), (Keys{"S3", "S3H", "S2"}));
    for (int s = 0; s < SPLINE_COUNT; ++s) {
        EXPECT_TRUE(same_number(doc["means"][SPLINES[s]], run.samples.means[s]));
    }

    ASSERT_EQ(doc["orders"].size(), rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE(::testing::Message() << "row " << r);
        const json& row = doc["orders"][r];
        EXPECT_EQ(keys_of(row), (Keys{"intervals", "h", "E", "p"}));
        EXPECT_EQ(row["intervals"], rows[r].intervals);
        const bool evaluated = r != 1;
        EXPECT_EQ(row["h"].is_null(), !evaluated);
        if (evaluated) {
            EXPECT_TRUE(same_number(row["h"], rows[r].h));
        }
        for (int s = 0; s < SPLINE_COUNT; ++s) {
            const json& E = row["E"][SPLINES[s]];
            const json& p = row["p"][SPLINES[s]];
            EXPECT_EQ(E.is_null(), !evaluated) << SPLINES[s];
            if (evaluated) {
                EXPECT_TRUE(same_number(E, rows[r].largest_error[s]));
            }
            double order = 0.0;
            const bool has_order = r > 0 && observed_order(rows[r - 1], rows[r], s, order);
            EXPECT_EQ(p.is_null(), !has_order) << SPLINES[s];
            if (has_order) {
                EXPECT_TRUE(same_number(p, order));
            }
        }
    }
    // Worked out by hand: log2(3e-7 / 2e-8) is log2(15); no order where an
    // error is zero or the row before was not evaluated.
    EXPECT_NEAR(doc["orders"][3]["p"]["S3"].get<double>(), std::log2(15.0), 1e-12);
    EXPECT_TRUE(doc["orders"][0]["p"]["S3"].is_null());
    EXPECT_TRUE(doc["orders"][2]["p"]["S3"].is_null());
    EXPECT_TRUE(doc["orders"][3]["p"]["S3H"].is_null());
    EXPECT_TRUE(doc["orders"][4]["p"]["S3H"].is_null());
}

TEST(Json, holds_a_table_run_without_function_means_or_study) {
    const ComputedRun run = data_run({-2, -1.5, 0, 0.25, 3}, {4, -0.0, 1e300, -1e-310, 2});
    const std::string text = json_of(run);
    const json doc = json::parse(with_signed_zeros(text));
    // Piece 1 starts at the value -0, a subnormal starts piece 3.
    EXPECT_NE(text.find("\n      [-0, "), std::string::npos);
    EXPECT_NE(text.find("\n      [-1e-310, "), std::string::npos);
    EXPECT_EQ(keys_of(doc), (Keys{"program", "version", "function", "data", "ends", "slopes",
                                  "nodes", "splines", "samples"}));
    EXPECT_TRUE(doc["function"].is_null());
    EXPECT_EQ(doc["data"], "table.csv");
    EXPECT_EQ(doc["ends"], "natural");
    EXPECT_EQ(doc["slopes"], "given");
    expect_run(doc, run);
}

TEST(Json, texts_are_escaped_and_kept_as_utf8) {
    struct Case {
        const char* typed;     // the bytes of the function's text
        const char* expected;  // the string a JSON reader gets, in UTF-8
    };
    const Case cases[] = {
        {"x\t+ 1", "x\t+ 1"},
        {"a\"b\\c/d", "a\"b\\c/d"},
        {"\x01\x1f\n\x7f", "\x01\x1f\n\x7f"},
        {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},  // é € 😀
        {"x\xff", "x\xef\xbf\xbd"},                 // a byte no sequence starts with
        {"\xe2\x82", "\xef\xbf\xbd\xef\xbf\xbd"},  // a sequence cut short at the end
        {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},  // an overlong form of '/'
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // a surrogate
        {"", ""},
    };
    ComputedRun run = sine_run({3, 0.0, 1.0});
    for (const Case& k : cases) {
        RunRecord record = record_of(run);
        record.function = k.typed;
        Collected out;
        ASSERT_TRUE(write_json(out.sink(), record, {}, 1));
        const json doc = json::parse(out.text);  // refuses invalid UTF-8 and raw controls
        EXPECT_EQ(doc["function"].get<std::string>(), k.expected) << out.text.substr(0, 200);
    }
}

// ---- Both files ----------------------------------------------------------------

TEST(CsvJsonFiles, text_does_not_depend_on_the_threads) {
    // More rows than three blocks, and not a whole number of them.
    const ComputedRun function_run = typed_run("sin(3*x) + x^2", crowded_nodes(7001));
    const ComputedRun table_run = data_run(crowded_nodes(6500), std::vector<double>(6500, 0.5));
    for (const ComputedRun* run : {&function_run, &table_run}) {
        const std::string csv = csv_of(*run, 1);
        const std::string json_text = json_of(*run, nullptr, 1);
        EXPECT_NO_THROW(json::parse(json_text));
        for (const int workers : {2, 3, 8}) {
            EXPECT_TRUE(csv_of(*run, workers) == csv) << workers << " threads";
            EXPECT_TRUE(json_of(*run, nullptr, workers) == json_text) << workers << " threads";
        }
    }
}

TEST(CsvJsonFiles, a_sink_that_fails_is_not_called_again) {
    // Some 2.5 MB of JSON and 1.8 MB of CSV: several chunks each.
    const ComputedRun run = typed_run("exp(x)", crowded_nodes(10001));
    for (const bool json_file : {false, true}) {
        for (const int workers : {1, 3}) {
            int calls = 0;
            const ChunkSink sink = [&](const char*, std::size_t) { return ++calls < 2; };
            const bool written = json_file ? write_json(sink, record_of(run), {}, workers)
                                           : write_csv(sink, record_of(run), {}, workers);
            EXPECT_FALSE(written);
            EXPECT_EQ(calls, 2) << (json_file ? "json" : "csv") << ", " << workers << " threads";
        }
    }
}

// What a Progress was told, checked as a line on a terminal needs it.
struct ProgressRecord {
    std::vector<std::size_t> done;
    std::size_t total = 0;
    bool consistent = true;  // one total throughout, and done never above it

    Progress progress() {
        Progress p;
        p.context = this;
        p.show = [](void* context, std::size_t now, std::size_t whole) {
            ProgressRecord& r = *static_cast<ProgressRecord*>(context);
            r.consistent = r.consistent && now <= whole && (r.done.empty() || whole == r.total);
            r.total = whole;
            r.done.push_back(now);
        };
        return p;
    }
};

TEST(CsvJsonFiles, progress_rises_to_the_whole_of_each_stage) {
    const ComputedRun run = typed_run("x^3", crowded_nodes(40000));
    const ComputedRun small = typed_run("x^3", crowded_nodes(2000));
    const Grid grid{5, 0.0, 0.5};
    struct Stage {
        const char* what;
        std::function<void(const Progress&)> work;
    };
    const Stage stages[] = {
        {"samples",
         [&](const Progress& p) { sample_splines(&run.fn, run.knots, run.set, nullptr, p); }},
        {"csv, one thread", [&](const Progress& p) { write_csv(Collected().sink(), record_of(run), p, 1); }},
        {"csv, three threads",
         [&](const Progress& p) { write_csv(Collected().sink(), record_of(run), p, 3); }},
        {"json", [&](const Progress& p) { write_json(Collected().sink(), record_of(run), p, 3); }},
        {"study of the typed grid",
         [&](const Progress& p) { study_orders(small.fn, &grid, small.knots, EndKind::second, 12, 2, p); }},
        {"study of a node set",
         [&](const Progress& p) { study_orders(small.fn, nullptr, small.knots, EndKind::second, 3, 2, p); }},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.what);
        ProgressRecord record;
        stage.work(record.progress());
        ASSERT_GE(record.done.size(), 3u) << "no progress between the start and the end";
        EXPECT_TRUE(record.consistent);
        EXPECT_TRUE(std::is_sorted(record.done.begin(), record.done.end()));
        EXPECT_EQ(record.done.back(), record.total);
        EXPECT_GT(record.total, 0u);
    }
}

// ---- The samples behind the files ----------------------------------------------

// The means come from the walk that decides whether a run is shown; the
// files evaluate the points again. Both must see the same doubles.
TEST(SampleSplines, means_are_those_of_the_points_the_files_read) {
    const ComputedRun on_grid = sine_run({11, -1.0, 0.1});
    const ComputedRun on_nodes = typed_run("1/(1+25*x^2)", crowded_nodes(12));
    const ComputedRun on_table = data_run({0, 1, 3, 4, 7}, {1, -2, 0.5, 1e-300, 4});
    for (const ComputedRun* run : {&on_grid, &on_nodes, &on_table}) {
        const std::vector<SamplePoint> points = listed_points(run->knots, run->set, run->samples);
        ASSERT_FALSE(points.empty());
        EXPECT_TRUE(samples_finite(run->samples));
        EXPECT_EQ(run->samples.has_means, run->samples.has_function);
        for (int s = 0; s < SPLINE_COUNT && run->samples.has_means; ++s) {
            double sum = 0.0;
            for (const SamplePoint& p : points) {
                sum += sample_error(p, s);
            }
            EXPECT_EQ(bits(run->samples.means[s]), bits(sum / static_cast<double>(points.size())))
                << SPLINES[s];
        }
    }
}

}  // namespace
