// The order study: its errors against an evaluation of the test's own, the
// orders that sin x must show, and the printed table.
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

// The study of sin x on `grid`, by default as deep as --orders alone.
std::vector<OrderRow> study(const Grid& grid, int row_count = ORDER_STUDY_DEFAULT_ROWS,
                            int workers = order_study_threads()) {
    std::vector<OrderRow> rows(static_cast<std::size_t>(row_count));
    study_orders(sine(), grid, row_count, rows.data(), workers);
    return rows;
}

// Two rows alike bit for bit in everything the report and the picture use.
void expect_same_row(const OrderRow& a, const OrderRow& b) {
    EXPECT_EQ(a.intervals, b.intervals);
    EXPECT_EQ(a.fault, b.fault);
    EXPECT_EQ(std::memcmp(&a.grid.h, &b.grid.h, sizeof a.grid.h), 0);
    EXPECT_EQ(std::memcmp(a.largest_error, b.largest_error, sizeof a.largest_error), 0);
    EXPECT_EQ(a.finite, b.finite);
}

// What the study of `grid` prints.
std::string printed_study(const Grid& grid) {
    const std::vector<OrderRow> rows = study(grid);
    return capture_stdout([&] { print_order_study(grid, rows.data(), ORDER_STUDY_DEFAULT_ROWS); });
}

// The test evaluates the pieces by Horner's rule at t = j*h/100 instead of
// the program's own order of terms at t = x - x_pos: the two differ by a few
// roundings of values near 1, far below the errors compared (above 1e-9).
constexpr double EVALUATION_TOLERANCE = 1e-14;
// The observed orders on the finest rows settle to within this of 4 and 3.
constexpr double ORDER_TOLERANCE = 0.05;

double horner(const CoeffRows& T, int i, double t, int rows) {
    double value = 0.0;
    for (int k = rows - 1; k >= 0; --k) {
        value = value * t + T[k][i];
    }
    return value;
}

// The largest errors of the three splines on `grid`, of any node count,
// computed here from the builders' tables.
std::vector<double> own_largest_errors(const Grid& grid) {
    GrownSplines storage;
    SplineSet set = storage.view(grid.N);
    build_all_splines(sine(), grid, set);
    std::vector<double> E(3, 0.0);
    for (int i = 0; i <= grid.N - 2; ++i) {
        for (int j = 0; j <= 100; ++j) {
            const double t = grid.h * j / 100;
            const double F = std::sin(i * grid.h + grid.x0 + t);
            E[0] = std::max(E[0], std::fabs(F - horner(set.table[CUBIC], i, t, 4)));
            E[1] = std::max(E[1], std::fabs(F - horner(set.table[HERMITE], i, t, 4)));
            E[2] = std::max(E[2], std::fabs(F - horner(set.table[PARABOLIC], i, t, 3)));
        }
    }
    return E;
}

TEST(OrderStudy, errors_match_an_own_evaluation_and_orders_settle) {
    for (const Grid& grid : {Grid{5, 0.0, 0.5}, Grid{11, -3.0, 0.6}}) {
        SCOPED_TRACE(::testing::Message() << "x0=" << grid.x0);
        const std::vector<OrderRow> rows = study(grid);
        const double span = (grid.N - 1) * grid.h;
        for (int r = 0; r < ORDER_STUDY_DEFAULT_ROWS; ++r) {
            const int m = order_study_intervals(r);
            ASSERT_EQ(rows[r].fault, GridFault::none);
            EXPECT_EQ(rows[r].grid.N, m + 1);
            EXPECT_EQ(rows[r].grid.x0, grid.x0);
            EXPECT_DOUBLE_EQ(rows[r].grid.h, span / m);
            const std::vector<double> E = own_largest_errors(rows[r].grid);
            for (int spline = 0; spline < 3; ++spline) {
                EXPECT_GT(rows[r].largest_error[spline], 1e-9);
                EXPECT_NEAR(rows[r].largest_error[spline], E[spline], EVALUATION_TOLERANCE);
            }
        }
        const double expected[3] = {4.0, 4.0, 3.0};
        for (int spline = 0; spline < 3; ++spline) {
            double p = 0.0;
            ASSERT_TRUE(observed_order(rows[2], rows[3], spline, p));
            EXPECT_NEAR(p, expected[spline], ORDER_TOLERANCE) << "spline " << spline;
            EXPECT_NEAR(p, std::log2(rows[2].largest_error[spline] / rows[3].largest_error[spline]),
                        1e-12);
        }
    }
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

TEST(OrderStudy, printed_table_reads_by_people_and_scripts) {
    const Grid grid{5, 0.0, 0.5};
    const std::vector<OrderRow> rows = study(grid);
    const std::vector<std::string> lines = lines_of(printed_study(grid));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "Порядок точности на отрезке [0, 2]: наибольшая погрешность E и порядок "
                        "p = log2(E пред. / E)");
    EXPECT_EQ(fields_of(lines[2]), (std::vector<std::string>{"интервалы", "шаг", "E_S3", "p_S3",
                                                             "E_S3H", "p_S3H", "E_S2", "p_S2"}));
    for (int r = 0; r < ORDER_STUDY_DEFAULT_ROWS; ++r) {
        const std::vector<std::string> fields = fields_of(lines[3 + r]);
        ASSERT_EQ(fields.size(), 8u) << lines[3 + r];
        EXPECT_EQ(std::stoi(fields[0]), order_study_intervals(r));
        for (int spline = 0; spline < 3; ++spline) {
            char E[32];
            std::snprintf(E, sizeof E, "%.3e", rows[r].largest_error[spline]);
            EXPECT_EQ(fields[2 + 2 * spline], E);
            if (r == 0) {
                EXPECT_EQ(fields[3 + 2 * spline], "-");
            } else {
                double p = 0.0;
                ASSERT_TRUE(observed_order(rows[r - 1], rows[r], spline, p));
                char order[32];
                std::snprintf(order, sizeof order, "%.2f", p);
                EXPECT_EQ(fields[3 + 2 * spline], order);
            }
        }
    }
}

TEST(OrderStudy, refused_grids_and_zero_errors_give_no_order) {
    // Refined from 1e-149, every step past the first is below the smallest
    // step the program accepts.
    const std::string tiny =
        printed_study(Grid{2, 0.0, 1e-149});
    const std::vector<std::string> tiny_lines = lines_of(tiny);
    ASSERT_EQ(tiny_lines.size(), 7u);
    EXPECT_EQ(fields_of(tiny_lines[3]).size(), 8u);
    for (int r = 1; r < ORDER_STUDY_DEFAULT_ROWS; ++r) {
        EXPECT_EQ(tiny_lines[3 + r], "       " + std::to_string(order_study_intervals(r)) +
                                         "  сетка не проходит проверки программы");
    }

    // So close to 0 that sin x rounds to x and every spline is exact.
    const std::vector<std::string> exact =
        lines_of(printed_study(Grid{50, 0.0, 1e-140}));
    ASSERT_EQ(exact.size(), 7u);
    for (int r = 0; r < ORDER_STUDY_DEFAULT_ROWS; ++r) {
        const std::vector<std::string> fields = fields_of(exact[3 + r]);
        ASSERT_EQ(fields.size(), 8u);
        for (int spline = 0; spline < 3; ++spline) {
            EXPECT_EQ(fields[2 + 2 * spline], "0.000e+00");
            EXPECT_EQ(fields[3 + 2 * spline], "-");
        }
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
        ASSERT_EQ(deep[r].fault, GridFault::none);
        EXPECT_EQ(deep[r].grid.N, order_study_intervals(r) + 1);
        const std::vector<double> E = own_largest_errors(deep[r].grid);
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
    OrderRow rows[4];
    for (int r = 0; r < 4; ++r) {
        rows[r] = OrderRow{order_study_intervals(r + 12), Grid{order_study_intervals(r + 12) + 1, 0.0,
                                                            steps[r]},
                           GridFault::none, {errors[r][0], errors[r][1], errors[r][2]}, true};
    }
    const std::vector<std::string> lines = lines_of(
        capture_stdout([&] { print_order_study(Grid{5, 0.0, 0.5}, rows, 4); }));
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

}  // namespace
