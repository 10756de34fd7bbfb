// The order study: its errors against an evaluation of the test's own, the
// orders that sin x must show on the uniform grid and on a node set, the
// rows that say why they were not evaluated, and the printed table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "built_splines.h"
#include "orders.h"
#include "report.h"

namespace {

// The study of sin x on the uniform `grid`, by default as deep as --orders alone.
std::vector<OrderRow> study(const Grid& grid, int row_count = ORDER_STUDY_DEFAULT_ROWS,
                            int workers = order_study_threads()) {
    return study_orders(sine(), &grid, formed_knots(grid), EndKind::second, row_count, workers);
}

// The splines the study's rows are of, as a run of sin x lists them.
const SplineList& run_splines() {
    static const BuiltRun run = build_grid_run({5, 0.0, 0.5});
    return run.set;
}

// Two rows alike bit for bit in everything the report and the picture use.
void expect_same_row(const OrderRow& a, const OrderRow& b) {
    EXPECT_EQ(a.intervals, b.intervals);
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(std::memcmp(&a.h, &b.h, sizeof a.h), 0);
    ASSERT_EQ(a.largest_error.size(), b.largest_error.size());
    EXPECT_EQ(std::memcmp(a.largest_error.data(), b.largest_error.data(),
                          a.largest_error.size() * sizeof(double)),
              0);
}

// What the study of `grid` prints, over the span the run names.
std::string printed_study(const Grid& grid, const std::vector<OrderRow>& rows) {
    return capture_stdout([&] {
        print_order_study(grid.x0, node_position(grid.N - 1, grid.h, grid.x0), run_splines(), rows);
    });
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; in >> field;) {
        fields.push_back(field);
    }
    return fields;
}

// The test evaluates the pieces by Horner's rule at t = j*w/100 instead of
// the program's own order of terms at t = x - x_pos: the two differ by a few
// roundings of values near 1, far below the errors compared (above 1e-9).
constexpr double EVALUATION_TOLERANCE = 1e-14;
// The observed orders on the finer rows settle to within this of 4 and 3.
constexpr double ORDER_TOLERANCE = 0.05;
// The Hermite spline's error bounds hold in exact arithmetic; the errors
// held against them (above 1e-9) carry roundings of values near 1, some
// 1e-16, far below this share of them.
constexpr double BOUND_ROUNDING = 1e-6;
const double EXPECTED_ORDER[SPLINE_COUNT] = {4.0, 4.0, 3.0};

double horner(const splines::PiecewisePolynomial& s, std::size_t i, double t) {
    double value = 0.0;
    for (int k = s.degree(); k >= 0; --k) {
        value = value * t + s.coefficient(i, k);
    }
    return value;
}

// The largest errors of the three splines of sin x on `knots`, computed
// here from the builders' coefficients.
std::vector<double> own_largest_errors(const Knots& knots) {
    SplineList set;
    UndefinedPoint undefined;
    EXPECT_EQ(build_function_splines(sine(), knots, EndKind::second, set, undefined),
              SamplingFault::none);
    std::vector<double> E(SPLINE_COUNT, 0.0);
    for (std::size_t i = 0; i < knots.pieces(); ++i) {
        for (int j = 0; j <= 100; ++j) {
            const double t = knots.width(i) * j / 100;
            const double F = std::sin(knots.x()[i] + t);
            for (int s = 0; s < SPLINE_COUNT; ++s) {
                E[s] = std::max(E[s], std::fabs(F - horner(set[s].spline, i, t)));
            }
        }
    }
    return E;
}

// The refined grid of row r of the uniform grid's study: 6 * 2^r intervals
// over the same span.
Grid refined_grid(const Grid& grid, int r) {
    const int m = order_study_intervals(r);
    return Grid{m + 1, grid.x0, (grid.N - 1) * grid.h / m};
}

// The observed orders between rows r - 1 and r are the splines' known
// orders: h^4 for S3 and S3H, h^3 for S2.
void expect_orders_settle(const std::vector<OrderRow>& rows, std::size_t r) {
    for (int spline = 0; spline < SPLINE_COUNT; ++spline) {
        double p = 0.0;
        ASSERT_TRUE(observed_order(rows[r - 1], rows[r], spline, p));
        EXPECT_NEAR(p, EXPECTED_ORDER[spline], ORDER_TOLERANCE) << "spline " << spline;
    }
}

// On [x_i, x_i + h] the cubic Hermite interpolant of f misses it by
// f''''(xi)/4! * t^2 (h - t)^2 for some xi in the interval: by h^4/384
// f''''(xi) at the midpoint, a sample point of the study, and by no more
// than h^4/384 max |f''''| anywhere. For sin x, f'''' = sin x: the largest
// error of the grid lies between h^4/384 times the largest of the
// intervals' least |sin x| and h^4/384 times the largest |sin x|.
void expect_hermite_error_bounds(const Grid& refined, double E) {
    const double pi = std::acos(-1.0);
    const double h = refined.h;
    double least = 0.0;
    double most = 0.0;
    for (int i = 0; i + 1 < refined.N; ++i) {
        const double a = refined.x0 + i * h;
        const double b = a + h;
        // |sin x| is 0 at the multiples of pi and 1 halfway between them.
        const bool holds_a_zero = std::floor(a / pi) != std::floor(b / pi);
        const bool holds_a_peak = std::floor(a / pi - 0.5) != std::floor(b / pi - 0.5);
        const double at_a = std::fabs(std::sin(a));
        const double at_b = std::fabs(std::sin(b));
        least = std::max(least, holds_a_zero ? 0.0 : std::min(at_a, at_b));
        most = std::max(most, holds_a_peak ? 1.0 : std::max(at_a, at_b));
    }
    const double unit = h * h * h * h / 384;
    EXPECT_GE(E, unit * least * (1 - BOUND_ROUNDING));
    EXPECT_LE(E, unit * most * (1 + BOUND_ROUNDING));
}

TEST(OrderStudy, errors_match_an_own_evaluation_and_orders_settle) {
    for (const Grid& grid : {Grid{5, 0.0, 0.5}, Grid{11, -3.0, 0.6}}) {
        SCOPED_TRACE(::testing::PrintToString(grid));
        const std::vector<OrderRow> rows = study(grid);
        ASSERT_EQ(rows.size(), std::size_t{ORDER_STUDY_DEFAULT_ROWS});
        for (int r = 0; r < ORDER_STUDY_DEFAULT_ROWS; ++r) {
            const Grid refined = refined_grid(grid, r);
            ASSERT_EQ(rows[r].status, RowStatus::evaluated);
            EXPECT_EQ(rows[r].intervals, std::size_t(refined.N - 1));
            EXPECT_DOUBLE_EQ(rows[r].h, refined.h);
            const std::vector<double> E = own_largest_errors(formed_knots(refined));
            for (int spline = 0; spline < SPLINE_COUNT; ++spline) {
                EXPECT_GT(rows[r].largest_error[spline], 1e-9);
                EXPECT_NEAR(rows[r].largest_error[spline], E[spline], EVALUATION_TOLERANCE);
            }
            expect_hermite_error_bounds(refined, rows[r].largest_error[HERMITE]);
        }
        expect_orders_settle(rows, 3);
    }
    // The order is log2(E before / E): exact where the errors are powers of
    // two, and found where their quotient would leave the doubles.
    struct Case {
        double before;
        double now;
        double p;
    };
    const Case cases[] = {
        {0x1p-10, 0x1p-14, 4.0},
        {0x1p-20, 0x1p-23, 3.0},
        {0x1p-3, 0x1p-1, -2.0},
        {0x1p-1000, 0x1p-1074, 74.0},  // down to the least denormal
        {0x1p1000, 0x1p-1000, 2000.0},
    };
    for (const Case& k : cases) {
        OrderRow before;
        OrderRow now;
        before.status = now.status = RowStatus::evaluated;
        before.largest_error = {k.before};
        now.largest_error = {k.now};
        double p = 0.0;
        ASSERT_TRUE(observed_order(before, now, CUBIC, p)) << k.before;
        EXPECT_EQ(p, k.p) << k.before;
    }
}

TEST(OrderStudy, prints_the_known_table_of_the_five_node_grid) {
    const Grid grid{5, 0.0, 0.5};
    EXPECT_EQ(printed_study(grid, study(grid)),
              "\n"
              "Порядок точности на отрезке [0, 2]: наибольшая погрешность E и порядок "
              "p = log2(E пред. / E)\n"
              "интервалы          шаг       E_S3   p_S3      E_S3H  p_S3H       E_S2   p_S2\n"
              "        6     0.333333  7.644e-05      -  3.201e-05      -  9.384e-04      -\n"
              "       12     0.166667  4.677e-06   4.03  2.008e-06   3.99  1.150e-04   3.03\n"
              "       24    0.0833333  2.896e-07   4.01  1.255e-07   4.00  1.431e-05   3.01\n"
              "       48    0.0416667  1.802e-08   4.01  7.849e-09   4.00  1.787e-06   3.00\n");
}

TEST(OrderStudy, refused_grids_and_zero_errors_give_no_order) {
    // Refined from a step of 8 units in the last place at 1, every step past
    // the first is too small for half of it to move the sample points.
    const Grid tiny{2, 1.0, 8 * std::ldexp(1.0, -52)};
    const std::vector<OrderRow> tiny_rows = study(tiny);
    EXPECT_EQ(tiny_rows[0].status, RowStatus::evaluated);
    for (int r = 1; r < ORDER_STUDY_DEFAULT_ROWS; ++r) {
        EXPECT_EQ(tiny_rows[r].status, RowStatus::grid_refused) << "row " << r;
    }
    const std::vector<std::string> tiny_lines = lines_of(printed_study(tiny, tiny_rows));
    ASSERT_EQ(tiny_lines.size(), 7u);
    const std::vector<std::string> first = fields_of(tiny_lines[3]);
    ASSERT_EQ(first.size(), 8u) << tiny_lines[3];
    EXPECT_EQ(first[0], "6");
    for (const std::size_t order : {3u, 5u, 7u}) {
        EXPECT_EQ(first[order], "-");
    }
    EXPECT_EQ(tiny_lines[4], "       12  сетка не проходит проверки программы");
    EXPECT_EQ(tiny_lines[6], "       48  сетка не проходит проверки программы");

    // Near 0 sin x is of the size of the grid, and max|y| / h^3 grows as 1/h^2:
    // at 48 intervals of 2e-154 it leaves the doubles, and the row says so.
    const Grid fine{2, 0.0, 1e-152};
    const std::vector<OrderRow> fine_rows = study(fine);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(fine_rows[r].status, RowStatus::evaluated) << "row " << r;
    }
    EXPECT_EQ(fine_rows[3].status, RowStatus::out_of_range);
    EXPECT_EQ(lines_of(printed_study(fine, fine_rows))[6],
              "       48  значения функции или сплайнов выходят за пределы double");

    // So close to 0 that sin x rounds to x and every spline is exact.
    const Grid exact{50, 0.0, 1e-140};
    const std::vector<std::string> exact_lines = lines_of(printed_study(exact, study(exact)));
    ASSERT_EQ(exact_lines.size(), 7u);
    EXPECT_EQ(exact_lines[3],
              "        6 8.16667e-140  0.000e+00      -  0.000e+00      -  0.000e+00      -");
    EXPECT_EQ(exact_lines[6],
              "       48 1.02083e-140  0.000e+00      -  0.000e+00      -  0.000e+00      -");
}

Function parsed(const std::string& text) {
    Function fn = sine_function();
    ParseError error{ParseFault::none, 0, ""};
    EXPECT_TRUE(parse_function(text, fn, error)) << text << " at " << error.position;
    return fn;
}

// A refined grid that meets a point where the function is undefined, or
// values beyond the doubles, gets its row saying so.
TEST(OrderStudy, rows_that_cannot_be_evaluated_say_why) {
    struct Case {
        const char* text;
        Grid grid;
        std::vector<RowStatus> statuses;
        const char* line_1;  // what row 1 prints
    };
    const RowStatus E = RowStatus::evaluated;
    const RowStatus O = RowStatus::out_of_range;
    const RowStatus U = RowStatus::undefined;
    const Case cases[] = {
        // Every refined grid of [-1, 0.5] has a node at 0.
        {"1/x", {3, -1.0, 0.75}, {U, U, U, U}, "       12  f(x) не определена при x = 0"},
        // max|y| / w^3 = 1e306 * 27 * 8^r leaves the doubles from 12 intervals on.
        {"1e306*sin(x)", {5, 0.0, 0.5}, {E, O, O, O, O},
         "       12  значения функции или сплайнов выходят за пределы double"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        const Function fn = parsed(k.text);
        const int row_count = static_cast<int>(k.statuses.size());
        const std::vector<OrderRow> rows = study_orders(
            fn, &k.grid, grid_knots(k.grid), EndKind::second, row_count);
        for (int r = 0; r < row_count; ++r) {
            EXPECT_EQ(rows[r].status, k.statuses[r]) << "row " << r;
            EXPECT_EQ(rows[r].intervals, std::size_t(order_study_intervals(r)));
            if (rows[r].status == RowStatus::undefined) {
                EXPECT_EQ(rows[r].where.x, 0.0);
                EXPECT_EQ(rows[r].where.order, 0);
            }
        }
        const std::vector<std::string> lines = lines_of(printed_study(k.grid, rows));
        ASSERT_EQ(lines.size(), 3u + k.statuses.size());
        EXPECT_EQ(lines[4], k.line_1);
    }
}

TEST(DeepOrderStudy, starts_with_the_default_rows_and_matches_an_own_evaluation) {
    const Grid grid{5, 0.0, 0.5};
    const std::vector<OrderRow> shallow = study(grid);
    const std::vector<OrderRow> deep = study(grid, 10);
    for (int r = 0; r < ORDER_STUDY_DEFAULT_ROWS; ++r) {
        expect_same_row(deep[r], shallow[r]);
    }
    // Down to the rounding floor (near 2.2e-16 for sin x at about 1 by row
    // 9), the program's errors against the test's own.
    for (int r : {5, 7, 9}) {
        SCOPED_TRACE(::testing::Message() << "row " << r);
        ASSERT_EQ(deep[r].status, RowStatus::evaluated);
        EXPECT_EQ(deep[r].intervals, std::size_t(order_study_intervals(r)));
        const std::vector<double> E =
            own_largest_errors(formed_knots(refined_grid(grid, r)));
        for (int spline = 0; spline < SPLINE_COUNT; ++spline) {
            EXPECT_NEAR(deep[r].largest_error[spline], E[spline], EVALUATION_TOLERANCE);
        }
    }
    // S2 still falls as h^3 where S3 and S3H have met the floor.
    double p = 0.0;
    ASSERT_TRUE(observed_order(deep[8], deep[9], PARABOLIC, p));
    EXPECT_NEAR(p, 3.0, ORDER_TOLERANCE);
}

TEST(DeepOrderStudy, rows_do_not_depend_on_the_number_of_threads) {
    // 12 rows reach 12288 intervals, enough for every count below to split
    // the finer rows among several threads.
    const Grid grid{11, -3.0, 0.6};
    const std::vector<OrderRow> alone = study(grid, 12, 1);
    for (int workers : {2, 3, 8}) {
        SCOPED_TRACE(::testing::Message() << workers << " threads");
        const std::vector<OrderRow> shared = study(grid, 12, workers);
        for (int r = 0; r < 12; ++r) {
            expect_same_row(shared[r], alone[r]);
        }
    }
}

TEST(DeepOrderStudy, columns_stay_aligned_for_tiny_and_huge_values) {
    // Made-up rows: steps and errors across the doubles, and orders that
    // leap by hundreds where an error falls to a denormal.
    const double errors[][SPLINE_COUNT] = {
        {1e-5, 3e+300, 2.5},  {4e-320, 1e-300, 1e-17},
        {1e-5, 1e-300, 0.0},  {7.5e-310, 1.0, 1e-300},
    };
    const double steps[] = {1e149, 3.3e-149, 1.0, 5e-7};
    std::vector<OrderRow> rows(4);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        rows[r].intervals = std::size_t(order_study_intervals(int(r) + 12));
        rows[r].h = steps[r];
        rows[r].status = RowStatus::evaluated;
        rows[r].largest_error.assign(errors[r], errors[r] + SPLINE_COUNT);
    }
    const std::vector<std::string> lines = lines_of(printed_study(Grid{5, 0.0, 0.5}, rows));
    ASSERT_EQ(lines.size(), 7u);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(lines[3 + r].size(), 9u + 13 + 3 * 18) << lines[3 + r];
        EXPECT_EQ(fields_of(lines[3 + r]).size(), 8u) << lines[3 + r];
    }
    EXPECT_EQ(fields_of(lines[4])[3], "1044.4");  // log2(1e-5 / 4e-320)
    EXPECT_EQ(fields_of(lines[4])[5], "1994.7");  // 3e300 down to 1e-300
    EXPECT_EQ(fields_of(lines[5])[3], "-1044");   // back up to 1e-5
    EXPECT_EQ(fields_of(lines[6])[5], "-996.6");  // 1e-300 up to 1
    EXPECT_EQ(fields_of(lines[6])[7], "-");       // an error of zero
}

// ---- A node set --------------------------------------------------------------

// Row k cuts every interval of the set into 2^k equal parts; its h is the
// largest interval. The Chebyshev nodes of [0, 3] are widest in the middle.
TEST(NodeSetStudy, rows_halve_every_interval_and_orders_settle) {
    const Knots knots = node_set_knots(chebyshev_nodes(Grid{7, 0.0, 0.5}));
    const std::vector<double>& x = knots.x();
    double widest = 0.0;
    for (std::size_t i = 0; i < knots.pieces(); ++i) {
        widest = std::max(widest, x[i + 1] - x[i]);
    }
    constexpr int ROWS = 5;
    const std::vector<OrderRow> rows =
        study_orders(sine(), nullptr, knots, EndKind::second, ROWS);
    ASSERT_EQ(rows.size(), std::size_t{ROWS});
    for (int r = 0; r < ROWS; ++r) {
        SCOPED_TRACE(::testing::Message() << "row " << r);
        ASSERT_EQ(rows[r].status, RowStatus::evaluated);
        const std::size_t parts = std::size_t{1} << r;
        EXPECT_EQ(rows[r].intervals, knots.pieces() * parts);
        EXPECT_DOUBLE_EQ(rows[r].h, widest / double(parts));

        std::vector<double> refined;
        for (std::size_t i = 0; i < knots.pieces(); ++i) {
            const double w = x[i + 1] - x[i];
            for (std::size_t j = 0; j < parts; ++j) {
                refined.push_back(x[i] + w * (double(j) / double(parts)));
            }
        }
        refined.push_back(x.back());
        const std::vector<double> E = own_largest_errors(node_set_knots(refined));
        for (int spline = 0; spline < SPLINE_COUNT; ++spline) {
            EXPECT_NEAR(rows[r].largest_error[spline], E[spline], EVALUATION_TOLERANCE);
        }
    }
    expect_orders_settle(rows, ROWS - 1);
    EXPECT_EQ(lines_of(capture_stdout([&] { print_order_study(0.0, 3.0, run_splines(), rows); }))[4],
              "       12        0.375  5.701e-05   4.14  5.103e-05   3.93  1.159e-03   1.61");
}

}  // namespace
