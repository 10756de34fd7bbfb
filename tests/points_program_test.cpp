// --at, --derivative, --integral, --extrapolate and --splines in the built
// program: values and derivatives at chosen points against polynomials the
// splines reproduce and against the closed forms of small grids, the
// integral of a reproduced cubic, the refusals of points beyond the nodes,
// the splines left out of every output, and a whole report with its points
// against a transcript worked out apart from the program
// (fixtures/reference_runs.py).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "input_files.h"
#include "program_run.h"

namespace {

using json = nlohmann::ordered_json;

const std::string UNEVEN_NODES = FIXTURES + "/nodes_uneven.txt";  // 0.2 0.5 1.1 1.6 2.4 3

class PointsRun : public InputFiles {};

// A CSV table read back: its header's names and each row's numbers by name.
struct Table {
    std::vector<std::string> names;
    std::vector<std::map<std::string, double>> rows;
};

std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, ',');) {
        fields.push_back(field);
    }
    return fields;
}

Table read_csv(const std::string& text) {
    Table table;
    const std::vector<std::string> lines = lines_of(text);
    if (lines.empty()) {
        ADD_FAILURE() << "no header";
        return table;
    }
    table.names = fields_of(lines[0]);
    for (std::size_t r = 1; r < lines.size(); ++r) {
        const std::vector<std::string> fields = fields_of(lines[r]);
        EXPECT_EQ(fields.size(), table.names.size()) << lines[r];
        std::map<std::string, double> row;
        for (std::size_t c = 0; c < fields.size() && c < table.names.size(); ++c) {
            row[table.names[c]] = std::strtod(fields[c].c_str(), nullptr);
        }
        table.rows.push_back(row);
    }
    return table;
}

// The CSV of a run with `arguments`, which must succeed.
Table csv_of(std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"--csv", "-"});
    const RunResult run = ::run(arguments);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return read_csv(run.out);
}

json json_of(std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"--json", "-"});
    const RunResult run = ::run(arguments);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    return json::parse(run.out);
}

// "A:B" with every digit the doubles need.
std::string exact_span(double a, double b) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g:%.17g", a, b);
    return text;
}

// The name of a column of the K-th derivative: S3, d1_S3, E_d2_S3 ...
std::string column(const std::string& name, int K, bool error = false) {
    const std::string order = K == 0 ? "" : "d" + std::to_string(K) + "_";
    return (error ? "E_" : "") + order + name;
}

// A spline reproduces a polynomial to the rounding of its solve and of its
// coefficients, some 1e-14 of the values here; one that does not reproduce
// it misses by 1e-3 or more.
constexpr double REPRODUCED = 1e-9;

// The K-th derivative of sum c_k x^k.
double polynomial(const std::vector<double>& c, double x, int K) {
    double value = 0.0;
    for (std::size_t k = static_cast<std::size_t>(K); k < c.size(); ++k) {
        double factor = c[k];
        for (int j = 0; j < K; ++j) {
            factor *= static_cast<double>(k) - j;
        }
        value += factor * std::pow(x, static_cast<double>(k) - K);
    }
    return value;
}

// Points on the first node, inside, on an inner node, on the last node and
// beyond both ends of the uneven nodes.
const std::string UNEVEN_POINTS = "--at=0.2,0.35,1.1,2,3,-0.5,3.5";

TEST(ChosenPoints, a_reproduced_polynomial_and_its_derivatives_at_every_point_and_beyond) {
    struct Case {
        const char* function;
        std::vector<double> c;  // its coefficients, c_0 first
        const char* splines;    // those that reproduce it
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        // With the function's own f'' at both ends the cubic spline of a
        // cubic is the cubic; so is the Hermite spline with exact slopes.
        {"x^3 - 2*x^2 + 0.5*x + 1", {1.0, 0.5, -2.0, 1.0}, "--splines=S3H,S3", {"S3", "S3H"}},
        // A quadratic all three reproduce, the parabolic spline from f'(x0).
        {"0.5*x^2 - x + 2", {2.0, -1.0, 0.5}, "--splines=S2,S3H,S3", {"S3", "S3H", "S2"}},
    };
    for (const Case& k : cases) {
        for (int K = 0; K <= 3; ++K) {
            SCOPED_TRACE(std::string(k.function) + ", K = " + std::to_string(K));
            const Table table = csv_of({"--function", k.function, "--nodes", UNEVEN_NODES,
                                        UNEVEN_POINTS, "--extrapolate", k.splines,
                                        "--derivative=" + std::to_string(K)});
            std::vector<std::string> header{"x", column("F", K)};
            for (const std::string& label : k.labels) {
                header.push_back(column(label, K));
            }
            for (const std::string& label : k.labels) {
                header.push_back(column(label, K, true));
            }
            EXPECT_EQ(table.names, header);
            ASSERT_EQ(table.rows.size(), 7u);
            for (const auto& row : table.rows) {
                const double x = row.at("x");
                const double exact = polynomial(k.c, x, K);
                const double tolerance = REPRODUCED * std::max(1.0, std::fabs(exact));
                EXPECT_NEAR(row.at(column("F", K)), exact, tolerance) << "F at " << x;
                for (const std::string& label : k.labels) {
                    EXPECT_NEAR(row.at(column(label, K)), exact, tolerance) << label << " at " << x;
                    EXPECT_LE(row.at(column(label, K, true)), tolerance) << label << " at " << x;
                }
            }
        }
    }
}

// The grid 3 0 1 of the built-in sin x, its splines in closed form from
// sin and cos at the nodes 0, 1, 2 (h = 1, so every division by h is
// exact): at an inner node a derivative that jumps takes the piece on the
// right, at the last node the last piece.
TEST(ChosenPoints, derivatives_of_sin_on_a_small_grid_are_the_closed_forms_with_the_right_piece_at_a_node) {
    const double s[] = {std::sin(0.0), std::sin(1.0), std::sin(2.0)};
    const double d[] = {std::cos(0.0), std::cos(1.0), std::cos(2.0)};
    using Piece = std::vector<double>;
    // Hermite: the cubic through both ends' values and slopes.
    std::vector<Piece> hermite;
    // Cubic with S'' = f'' at both ends: c_0 and c_2 given, c_1 from
    // (1/3) c_0 + (4/3) c_1 + (1/3) c_2 = (s_2 - s_1) - (s_1 - s_0).
    const double c[] = {-std::sin(0.0) / 2, 0.0, -std::sin(2.0) / 2};
    const double c1 = ((s[2] - s[1]) - (s[1] - s[0]) - (c[0] + c[2]) / 3) / (4.0 / 3);
    const double cs[] = {c[0], c1, c[2]};
    std::vector<Piece> cubic;
    for (int i = 0; i < 2; ++i) {
        const double rise = s[i + 1] - s[i];
        hermite.push_back({s[i], d[i], 3 * rise - (2 * d[i] + d[i + 1]), (d[i] + d[i + 1]) - 2 * rise});
        cubic.push_back({s[i], rise - (cs[i + 1] + 2 * cs[i]) / 3, cs[i], (cs[i + 1] - cs[i]) / 3});
    }
    // Parabolic: slope 1 at 0 passed on to node 1 as 2 (s_1 - s_0) - 1; the
    // last parabola ends on s_2.
    const double slope1 = 2 * (s[1] - s[0]) - d[0];
    const std::vector<Piece> parabolic = {{s[0], d[0], (slope1 - d[0]) * 0.5},
                                          {s[1], slope1, (s[2] - s[1]) - slope1}};
    const std::vector<std::pair<std::string, const std::vector<Piece>*>> splines = {
        {"S3", &cubic}, {"S3H", &hermite}, {"S2", &parabolic}};
    const std::function<double(double)> F[] = {
        [](double x) { return std::sin(x); }, [](double x) { return std::cos(x); },
        [](double x) { return -std::sin(x); }, [](double x) { return -std::cos(x); }};
    // Rounding of the closed forms' own arithmetic against the program's.
    constexpr double CLOSED_FORM = 1e-13;
    for (int K = 0; K <= 3; ++K) {
        SCOPED_TRACE("K = " + std::to_string(K));
        const Table table = csv_of({"--at=0.25,1,1.5,2", "--derivative=" + std::to_string(K), "3", "0", "1"});
        ASSERT_EQ(table.rows.size(), 4u);
        for (const auto& row : table.rows) {
            const double x = row.at("x");
            EXPECT_EQ(row.at(column("F", K)), F[K](x)) << x;
            const std::size_t piece = x < 1 ? 0 : 1;
            const double t = x - static_cast<double>(piece);
            for (const auto& [label, pieces] : splines) {
                const Piece a = (*pieces)[piece];
                EXPECT_NEAR(row.at(column(label, K)), polynomial(a, t, K), CLOSED_FORM)
                    << label << " at " << x;
            }
        }
    }
    // The jump the right piece decides: at the node 1 the Hermite spline's
    // third derivative, and the parabolic spline's second, differ between
    // the two pieces by far more than the rounding.
    EXPECT_GT(std::fabs(hermite[1][3] - hermite[0][3]), 0.1);
    EXPECT_GT(std::fabs(parabolic[1][2] - parabolic[0][2]), 0.1);
}

TEST(ChosenPoints, the_integral_of_a_reproduced_cubic_is_exact_and_the_quadratures_within_its_estimate) {
    // p = x^3 - 2x^2 + 0.5x + 1 and its antiderivative P.
    const auto P = [](double x) { return x * x * x * x / 4 - 2 * x * x * x / 3 + 0.25 * x * x + x; };
    // The integral from the coefficients adds rounded antiderivatives of a
    // few pieces; the quadrature is exact for polynomials up to degree 31.
    constexpr double EXACT = 1e-12;
    struct Case {
        double a, b;
        bool extrapolate;
    };
    for (const Case& k : {Case{0.3, 2.7, false}, Case{2.7, 0.3, false}, Case{-0.5, 3.5, true},
                          Case{1.1, 1.1, false}}) {
        const std::string span = exact_span(k.a, k.b);
        SCOPED_TRACE(span);
        std::vector<std::string> arguments{"--function", "x^3 - 2*x^2 + 0.5*x + 1", "--nodes",
                                           UNEVEN_NODES, "--splines=S3,S3H", "--integral=" + span};
        if (k.extrapolate) {
            arguments.push_back("--extrapolate");
        }
        const json integral = json_of(arguments)["integral"];
        const double exact = P(k.b) - P(k.a);
        EXPECT_EQ(integral["a"], k.a);
        EXPECT_EQ(integral["b"], k.b);
        for (const char* label : {"S3", "S3H", "F"}) {
            EXPECT_NEAR(integral[label].get<double>(), exact, EXACT * std::max(1.0, std::fabs(exact))) << label;
        }
        EXPECT_EQ(integral["F_reached"], true);
        EXPECT_LE(integral["F_error"].get<double>(), EXACT);
        EXPECT_FALSE(integral.contains("S2"));
    }
}

TEST_F(PointsRun, the_integral_lines_follow_the_means_and_say_where_the_quadrature_fails) {
    const std::string nodes = write("nodes.txt", "-1\n-0.5\n0.5\n1\n");
    // 1/x at points that avoid its pole; the quadrature over [-1, 1] meets it.
    RunResult run = ::run({"--lang=en", "--function", "1/x", "--nodes", nodes, "--at=-0.75,0.75",
                           "--splines=S3H", "--integral=-1:1"});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    const std::string tail = "Mean error: \nS3He=0.0208333\n\nIntegral from -1 to 1:\n"
                             "F: no integral: the function is not finite at x = 0\nS3H=0\n";
    ASSERT_GE(run.out.size(), tail.size());
    EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);
    const json integral = json_of({"--function", "1/x", "--nodes", nodes, "--at=-0.75,0.75",
                                   "--splines=S3H", "--integral=-1:1"})["integral"];
    EXPECT_EQ(integral.dump(), R"({"a":-1,"b":1,"F":null,"F_error":null,"F_reached":false,"S3H":0})");

    // sin x on the grid: the value with its estimate, then F - S.
    run = ::run({"--lang=en", "--splines=S3", "--integral=0:2", "5", "0", "0.5"});
    EXPECT_EQ(run.exit_status, 0);
    const std::size_t lines = run.out.find("\nIntegral from 0 to 2:\nF=1.41615 (error estimate ");
    ASSERT_NE(lines, std::string::npos) << run.out;
    EXPECT_EQ(run.out.substr(run.out.find(")\n", lines)), ")\nS3=1.41596\nDifference of the integrals F - S:\nS3=0.000191057\n");
}

TEST_F(PointsRun, points_and_ends_beyond_the_nodes_are_refused_before_any_output) {
    const std::string inside_then_beyond = write("points.txt", "0.5\n\n# a comment\n2,25\n");
    const std::string bad_line = write("bad.txt", "0.5\n1,5\nabc\n");
    const std::string table = write("table.csv", "x,y\n0,1\n1,3\n2,2\n");
    const std::string beyond = "; with --extrapolate it is evaluated on the polynomial of the end piece\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
        bool extrapolated;  // accepted with --extrapolate
    };
    const Case cases[] = {
        {{"--at=0.5,3", "5", "0", "0.5"}, "Error: the point 3 of --at lies outside the nodes [0, 2]" + beyond, true},
        {{"--at=-1:1:3", "5", "0", "0.5"}, "Error: the point -1 of --at lies outside the nodes [0, 2]" + beyond, true},
        {{"--at=@" + inside_then_beyond, "5", "0", "0.5"},
         "Error: the point 2.25 of --at lies outside the nodes [0, 2]" + beyond, true},
        {{"--at=1e-300", "--nodes", UNEVEN_NODES},
         "Error: the point 1e-300 of --at lies outside the nodes [0.2, 3]" + beyond, true},
        {{"--at=2.5", "--data", table}, "Error: the point 2.5 of --at lies outside the nodes [0, 2]" + beyond, true},
        {{"--integral=0:2.5", "5", "0", "0.5"},
         "Error: the end 2.5 of --integral lies outside the nodes [0, 2]; with --extrapolate the "
         "polynomial of the end piece is integrated beyond them\n",
         true},
        {{"--at=@" + bad_line, "5", "0", "0.5"}, "Error: point file " + bad_line + ", line 3: \"abc\" is not a number\n",
         false},
        {{"--at=@" + folder + "/none.txt", "5", "0", "0.5"},
         "Error: the file " + folder + "/none.txt could not be read: there is no such file\n", false},
        {{"--function", "x^2.5", "--at=0", "--derivative=3", "5", "0", "0.5"},
         "Error: f'''(x) is undefined at x = 0\n", false},
    };
    for (const Case& k : cases) {
        std::vector<std::string> arguments = k.arguments;
        arguments.insert(arguments.begin(), "--lang=en");
        SCOPED_TRACE(arguments[1]);
        const RunResult run = ::run(arguments);
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, k.err);
        if (k.extrapolated) {
            arguments.push_back("--extrapolate");
            const RunResult accepted = ::run(arguments);
            EXPECT_EQ(accepted.exit_status, 0);
            EXPECT_EQ(accepted.err, "");
            EXPECT_NE(accepted.out.find(k.arguments[0].rfind("--at", 0) == 0 ? "  outside the nodes\n"
                                                                             : "\nIntegral from 0 to 2.5:\n"),
                      std::string::npos)
                << accepted.out;
        }
    }
}

// The lines of a report of all three splines but the Hermite spline's: its
// header and matrix, and its lines of values, errors and mean.
std::string without_hermite(const std::string& report) {
    std::string kept;
    bool matrix = false;
    for (const std::string& line : lines_of(report)) {
        if (line == "Hermite spline (coefficient matrix)" || line == "Parabolic spline (coefficient matrix)") {
            matrix = line[0] == 'H';
        }
        if (!matrix && line.rfind("S3H(", 0) != 0 && line.rfind("S3H=", 0) != 0 && line.rfind("S3He=", 0) != 0) {
            kept += line + "\n";
        }
    }
    return kept;
}

TEST_F(PointsRun, a_spline_left_out_has_no_matrix_column_key_or_row) {
    const std::string csv = folder + "/run.csv";
    const std::string json_file = folder + "/run.json";
    const std::string picture = folder + "/run.svg";
    // Named in another order than the output's.
    const RunResult run = ::run({"--lang=en", "--splines=S2,S3", "--csv", csv, "--json", json_file,
                                 "--plot", picture, "--orders=2", "--integral=0:1", "5", "0", "0.5"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const RunResult all = ::run({"--lang=en", "--orders=2", "--integral=0:1", "5", "0", "0.5"});
    const std::string study = "\nOrder of accuracy";
    ASSERT_NE(run.out.find(study), std::string::npos);
    EXPECT_EQ(run.out.substr(0, run.out.find(study)), without_hermite(all.out.substr(0, all.out.find(study))));
    const std::string rest = run.out.substr(run.out.find(study));
    EXPECT_NE(rest.find("intervals         step       E_S3   p_S3       E_S2   p_S2\n"), std::string::npos) << rest;
    EXPECT_EQ(rest.find("S3H"), std::string::npos) << rest;
    EXPECT_EQ(read_csv(read_file(csv)).names, (std::vector<std::string>{"x", "F", "S3", "S2", "E_S3", "E_S2"}));
    const json document = json::parse(read_file(json_file));
    const auto keys = [](const json& object) {
        std::vector<std::string> names;
        for (const auto& item : object.items()) {
            names.push_back(item.key());
        }
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(keys(document["splines"]), (Names{"S3", "S2"}));
    EXPECT_EQ(keys(document["samples"][0]), (Names{"x", "F", "S3", "S2"}));
    EXPECT_EQ(keys(document["means"]), (Names{"S3", "S2"}));
    EXPECT_EQ(keys(document["orders"][1]["E"]), (Names{"S3", "S2"}));
    EXPECT_EQ(keys(document["integral"]), (Names{"a", "b", "F", "F_error", "F_reached", "S3", "S2"}));
    const std::string svg = read_file(picture);
    EXPECT_NE(svg.find("id=\"curve-S2\""), std::string::npos);
    EXPECT_EQ(svg.find("S3H"), std::string::npos);

    // The table of --at, and a table of data with one spline.
    const RunResult table_run = ::run({"--lang=en", "--splines=S3H", "--at=0.5", "5", "0", "0.5"});
    EXPECT_NE(table_run.out.find("\n\n             x             F           S3H       |F-S3H|\n"
                                 "           0.5      0.479426      0.479426             0\n\n"
                                 "Mean error: \nS3He=0\n"),
              std::string::npos)
        << table_run.out;
    const std::string data = write("data.csv", "x,y\n0,1\n1,3\n2,2\n");
    EXPECT_EQ(csv_of({"--data", data, "--splines=S3H"}).names, (Names{"x", "S3H"}));
}

TEST(ChosenPoints, the_json_names_the_derivative_and_marks_the_points_beyond) {
    const json document = json_of({"--at=-1,1", "--extrapolate", "--derivative=2", "--splines=S3", "5", "0", "0.5"});
    EXPECT_EQ(document["derivative"], 2);
    const json& samples = document["samples"];
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0]["extrapolated"], true);
    EXPECT_FALSE(samples[1].contains("extrapolated"));
    EXPECT_EQ(samples[1]["F"], -std::sin(1.0));
    // Without --derivative the document is as it always was.
    EXPECT_FALSE(json_of({"--at=1", "5", "0", "0.5"}).contains("derivative"));
}

// The whole report of points given on uneven nodes, two beyond them: the
// matrices, the table and the means, to the byte, in Russian.
TEST(ChosenPoints, the_report_of_given_points_is_the_transcript_worked_out_apart) {
    const RunResult run = ::run({"--nodes", UNEVEN_NODES, "--ends=natural",
                                 "--at=0.35,1.1,0.2,2,0.35,-0.5,3.5", "--extrapolate"});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, read_file(FIXTURES + "/run_nodes_uneven_at.txt"));
}

}  // namespace
