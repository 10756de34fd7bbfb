// --smooth and --weights in the built program: the smoothing spline S3s of a
// weighted table in the report and in the JSON against an exact dense fit
// worked out apart from the program (fixtures/smoothing_reference.py), and
// what the options refuse.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "input_files.h"
#include "program_run.h"

namespace {

using json = nlohmann::json;

const std::string SEE_HELP = "; справка: splines --help\n";

// The table of fixtures/smoothing_reference.py: ten rows of a noisy sine
// with weights, every number a binary fraction, so that the reference
// starts from the very doubles the program reads.
const std::string WEIGHTED_TABLE =
    "x,y,w\n0,0.125,1\n0.5,0.375,2\n1,0.9375,1\n1.5,0.875,0.5\n2.5,0.5,1\n3,0.25,3\n"
    "3.5,-0.375,1\n4,-0.875,1\n5,-1,2\n5.5,-0.625,0.5\n";

// The exact fit at lambda = 0.25 is rounded once to a double; the program's
// O(n) solve of a well-conditioned system of ten rows agrees to a few
// roundings.
constexpr double EXACT_TOLERANCE = 1e-12;
// The reference's lambda of least V comes from golden sections on the exact
// V, the program's from Brent's search to 1e-7 in log lambda: V is flat
// there (it agrees to EXACT_TOLERANCE), lambda, tr A and the rms to this.
constexpr double SEARCH_TOLERANCE = 1e-6;

void expect_relative(double actual, double expected, double tolerance, const char* what) {
    EXPECT_NEAR(actual, expected, tolerance * std::fabs(expected)) << what;
}

class SmoothingRun : public InputFiles {};

// The lines of `out` from `first` on, `count` of them.
std::vector<std::string> lines_from(const std::string& out, const std::string& first,
                                    std::size_t count) {
    const std::vector<std::string> lines = lines_of(out);
    for (std::size_t at = 0; at < lines.size(); ++at) {
        if (lines[at] == first) {
            return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(at),
                                            lines.begin() + static_cast<std::ptrdiff_t>(
                                                                std::min(lines.size(), at + count)));
        }
    }
    return {};
}

TEST_F(SmoothingRun, a_given_lambda_gives_the_exact_dense_fit_in_the_report_and_the_json) {
    const std::string table = write("weighted.csv", WEIGHTED_TABLE);
    const RunResult report = run({"--data", table, "--smooth=0.25", "--weights=w"});
    ASSERT_EQ(report.exit_status, 0) << report.err;
    EXPECT_EQ(report.err, "");
    // After the parabolic spline's matrix, before the empty line.
    EXPECT_EQ(lines_from(report.out, "Сглаживающий сплайн (матрица коэффициентов)", 12),
              (std::vector<std::string>{
                  "Сглаживающий сплайн (матрица коэффициентов)",
                  "(  0.19   0.56   0.00  -0.04 )",
                  "(  0.47   0.53  -0.07  -0.17 )",
                  "(  0.69   0.33  -0.32  -0.00 )",
                  "(  0.78   0.01  -0.33   0.03 )",
                  "(  0.49  -0.56  -0.24   0.03 )",
                  "(  0.16  -0.78  -0.20   0.21 )",
                  "( -0.25  -0.82   0.12   0.13 )",
                  "( -0.61  -0.60   0.31  -0.05 )",
                  "( -0.95  -0.11   0.17  -0.12 )",
                  "S3s: lambda = 0.25, задано; V(lambda) = 0.0803795, эффективное число степеней "
                  "свободы tr A(lambda) = 4.30559, взвешенный среднеквадратичный остаток = 0.141596",
                  "",
              }));
    std::vector<std::string> samples;
    for (const std::string& line : lines_of(report.out)) {
        if (line.compare(0, 4, "S3s(") == 0) {
            samples.push_back(line);
        }
    }
    EXPECT_EQ(samples, (std::vector<std::string>{
                           "S3s(0.25)=0.331708", "S3s(0.5)=0.467029", "S3s(0.75)=0.592034",
                           "S3s(1)=0.692938", "S3s(1.25)=0.756585", "S3s(1.5)=0.78001",
                           "S3s(2)=0.708482", "S3s(2.5)=0.4948", "S3s(2.75)=0.341082",
                           "S3s(3)=0.159803", "S3s(3.25)=-0.0433428", "S3s(3.5)=-0.251387",
                           "S3s(3.75)=-0.445829", "S3s(4)=-0.613319", "S3s(4.5)=-0.841006",
                           "S3s(5)=-0.946986", "S3s(5.25)=-0.966174"}));

    const RunResult file = run({"--data", table, "--smooth=0.25", "--weights=w", "--json", "-"});
    ASSERT_EQ(file.exit_status, 0) << file.err;
    const json document = json::parse(file.out);
    const json& smoothing = document.at("smoothing");
    EXPECT_EQ(smoothing.at("lambda").get<double>(), 0.25);
    EXPECT_EQ(smoothing.at("chosen_by"), "given");
    expect_relative(smoothing.at("gcv").get<double>(), 0.08037950219025375, EXACT_TOLERANCE, "V");
    expect_relative(smoothing.at("dof").get<double>(), 4.305589174713369, EXACT_TOLERANCE, "tr A");
    expect_relative(smoothing.at("rms").get<double>(), 0.1415956058966676, EXACT_TOLERANCE, "rms");
    const std::vector<double> residuals = document.at("residuals").get<std::vector<double>>();
    const std::vector<double> expected = {
        -0.0671878642873018,  -0.09202900942415342, 0.24456194582000476, 0.09498961262395107,
        0.00520023778943339,  0.09019687453147623,  -0.12361328737936704, -0.26168078721873034,
        -0.05301415038377185, 0.34944128997081464};
    ASSERT_EQ(residuals.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(residuals[i], expected[i], EXACT_TOLERANCE) << "row " << i;
    }
    EXPECT_EQ(document.at("splines").at("S3s").at("coefficients").size(), 9u);
    expect_relative(document.at("samples").at(1).at("S3s").get<double>(), 0.46702900942415343,
                    EXACT_TOLERANCE, "S3s(0.5)");

    const RunResult csv = run({"--data", table, "--smooth=0.25", "--weights=w", "--csv", "-"});
    ASSERT_EQ(csv.exit_status, 0) << csv.err;
    EXPECT_EQ(lines_of(csv.out).front(), "x,S3,S3H,S2,S3s");
}

TEST_F(SmoothingRun, gcv_chooses_the_lambda_of_least_score_of_the_exact_dense_fit) {
    const std::string table = write("weighted.csv", WEIGHTED_TABLE);
    const RunResult report = run({"--data", table, "--smooth", "--weights=w", "--lang=en"});
    ASSERT_EQ(report.exit_status, 0) << report.err;
    const std::vector<std::string> line = lines_from(
        report.out,
        "S3s: lambda = 0.0138834, chosen by generalized cross-validation; V(lambda) = 0.040137, "
        "effective degrees of freedom tr A(lambda) = 7.36008, weighted residual RMS = 0.0463864",
        2);
    ASSERT_EQ(line.size(), 2u) << report.out;
    EXPECT_EQ(line[1], "");

    const RunResult file = run({"--data", table, "--smooth=gcv", "--weights", "3", "--json", "-"});
    ASSERT_EQ(file.exit_status, 0) << file.err;
    const json smoothing = json::parse(file.out).at("smoothing");
    EXPECT_EQ(smoothing.at("chosen_by"), "gcv");
    expect_relative(smoothing.at("gcv").get<double>(), 0.040136978187040775, EXACT_TOLERANCE, "V");
    expect_relative(smoothing.at("lambda").get<double>(), 0.013883415147594533, SEARCH_TOLERANCE,
                    "lambda");
    expect_relative(smoothing.at("dof").get<double>(), 7.3600833448168475, SEARCH_TOLERANCE, "tr A");
    expect_relative(smoothing.at("rms").get<double>(), 0.04638642214693528, SEARCH_TOLERANCE, "rms");
}

// --splines=S3s alone: the smoothing spline's matrix and line, then the
// table of the points of --at, their values the exact fit's; and its
// derivative at them.
TEST_F(SmoothingRun, splines_s3s_alone_gives_the_exact_fit_at_points_of_ones_own) {
    const std::string table = write("weighted.csv", WEIGHTED_TABLE);
    const RunResult result = run({"--data", table, "--smooth=0.25", "--weights=w", "--splines=S3s",
                                  "--at=0.25,2.75,5.25", "--lang=en"});
    ASSERT_EQ(result.exit_status, 0) << result.err;
    const std::vector<std::string> lines = lines_of(result.out);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[4], "Smoothing spline (coefficient matrix)");
    EXPECT_EQ(std::vector<std::string>(lines.end() - 6, lines.end()),
              (std::vector<std::string>{
                  "S3s: lambda = 0.25, as given; V(lambda) = 0.0803795, effective degrees of freedom "
                  "tr A(lambda) = 4.30559, weighted residual RMS = 0.141596",
                  "",
                  "             x           S3s",
                  "          0.25      0.331708",
                  "          2.75      0.341082",
                  "          5.25     -0.966174",
              }));
    EXPECT_EQ(result.out.find("Cubic spline"), std::string::npos);

    // S3s' at 0.25: a1 + 2 a2 t + 3 a3 t^2 of the exact first piece.
    const RunResult slope = run({"--data", table, "--smooth=0.25", "--weights=w", "--splines=S3s",
                                 "--derivative=1", "--at=0.25", "--json", "-"});
    ASSERT_EQ(slope.exit_status, 0) << slope.err;
    const double a1 = 0.5608802676549202, a3 = -0.04479190952486786, t = 0.25;
    expect_relative(json::parse(slope.out).at("samples").at(0).at("S3s").get<double>(),
                    a1 + 3 * a3 * t * t, EXACT_TOLERANCE, "S3s'(0.25)");
}

// The picture of a smoothed table: the data, S3s among the splines in the
// legend, and a lower panel of the residuals, one stem and dot per row.
TEST_F(SmoothingRun, the_picture_shows_the_residuals_in_its_lower_panel) {
    const std::string table = write("weighted.csv", WEIGHTED_TABLE);
    const std::string picture = folder + "/smoothed.svg";
    const RunResult result = run({"--data", table, "--smooth", "--weights=w", "--plot", picture});
    ASSERT_EQ(result.exit_status, 0) << result.err;
    const std::string svg = read_file(picture);
    EXPECT_NE(svg.find("S3s — сглаживающий"), std::string::npos);
    EXPECT_NE(svg.find("нижняя панель показывает остатки сглаживающего сплайна S3s"), std::string::npos);
    EXPECT_EQ(svg.find("id=\"errors-panel\""), std::string::npos);
    const std::size_t panel = svg.find("<g id=\"residuals-panel\">");
    ASSERT_NE(panel, std::string::npos);
    const std::string lower = svg.substr(panel, svg.find("</g>\n</g>", panel) - panel);
    std::size_t dots = 0;
    for (std::size_t at = lower.find("<circle"); at != std::string::npos; at = lower.find("<circle", at + 1)) {
        ++dots;
    }
    EXPECT_EQ(dots, 10u);
    // Without --smooth the lower panel is how far the splines part, as before.
    const RunResult plain = run({"--data", table, "--plot", picture});
    ASSERT_EQ(plain.exit_status, 0) << plain.err;
    EXPECT_EQ(read_file(picture).find("residuals-panel"), std::string::npos);
}

// Every refusal before any output: status 2 for the command line, 1 with
// the file's line for a table the smoothing spline cannot use.
TEST_F(SmoothingRun, smooth_and_weights_refuse_before_any_output) {
    const std::string good = write("good.csv", "x,y,w\n0,1,1\n1,2,1\n2,1,1\n");
    const std::string two = write("two.csv", "x,y\n0,1\n1,2\n");
    struct Case {
        std::string bytes;  // the table, or "" for the good one
        std::vector<std::string> options;
        int status;
        std::string err;  // "@" for the table's path
    };
    const auto bad_smooth = [](const std::string& value) {
        return "Ошибка: --smooth=LAMBDA ждёт gcv или конечное число не меньше 0, а дано " + value +
               SEE_HELP;
    };
    const std::string weights_row = "Ошибка: таблица @, строка 3: ";
    const Case cases[] = {
        {"", {"--smooth=-1"}, 2, bad_smooth("-1")},
        {"", {"--smooth=-1e-300"}, 2, bad_smooth("-1e-300")},
        {"", {"--smooth=nan"}, 2, bad_smooth("nan")},
        {"", {"--smooth=inf"}, 2, bad_smooth("inf")},
        {"", {"--smooth=1e400"}, 2, bad_smooth("1e400")},
        {"", {"--smooth=gcvx"}, 2, bad_smooth("gcvx")},
        {"", {"--weights=w"}, 2,
         "Ошибка: --weights задаёт веса сглаживающего сплайна и бывает только с --smooth" + SEE_HELP},
        {"", {"--splines=S3,S3s"}, 2,
         "Ошибка: --splines называет S3s, сглаживающий сплайн, а его строит только --smooth" +
             SEE_HELP},
        {"", {"--smooth", "--weights=0"}, 2,
         "Ошибка: --weights ждёт один столбец: номер с 1 или имя из заголовка, а дано 0" + SEE_HELP},
        {"", {"--smooth", "--weights=w,y"}, 2,
         "Ошибка: --weights ждёт один столбец: номер с 1 или имя из заголовка, а дано w,y" +
             SEE_HELP},
        {"x,y,w\n0,1,1\n1,2,0\n2,1,1\n", {"--smooth", "--weights=w"}, 1,
         weights_row + "вес \"0\" в столбце 3 не больше 0\n"},
        {"x,y,w\n0,1,1\n1,2,-0.5\n2,1,1\n", {"--smooth=1", "--weights=3"}, 1,
         weights_row + "вес \"-0.5\" в столбце 3 не больше 0\n"},
        {"x,y,w\n0,1,1\n1,2,inf\n2,1,1\n", {"--smooth", "--weights=w"}, 1,
         weights_row + "поле \"inf\" в столбце 3 - не число\n"},
        {"x,y,w\n0,1,1\n1,2,1e400\n2,1,1\n", {"--smooth", "--weights=w"}, 1,
         weights_row + "число \"1e400\" в столбце 3 выходит за пределы double\n"},
        {"x,y,w\n0,1,1\n1,2\n2,1,1\n", {"--smooth", "--weights=w"}, 1,
         weights_row + "в строке полей 2, а нужен столбец 3\n"},
        {"x,y,w\n0,1,1\n1,2,\n2,1,1\n", {"--smooth", "--weights=w"}, 1,
         weights_row + "поле \"\" в столбце 3 - не число\n"},
        {"x,y,w\n0,1,1\n1,2,1\n", {"--smooth", "--weights=v"}, 1,
         "Ошибка: таблица @, строка 1: в заголовке нет столбца \"v\"\n"},
        {"x,y\n0,1\n1,2\n", {"--smooth"}, 1,
         "Ошибка: в таблице @ строк 2, а выбору lambda обобщённой перекрёстной проверкой нужно не "
         "меньше 3 (через две точки при любом lambda проходит их прямая); задайте lambda: "
         "--smooth=LAMBDA\n"},
    };
    for (const Case& k : cases) {
        const std::string path = k.bytes.empty() ? good : write("table.csv", k.bytes);
        std::vector<std::string> arguments = {"--data", path};
        arguments.insert(arguments.end(), k.options.begin(), k.options.end());
        SCOPED_TRACE(k.bytes + " " + k.options.front());
        const RunResult result = run(arguments);
        EXPECT_EQ(result.exit_status, k.status);
        EXPECT_EQ(result.err, naming(k.err, path));
        EXPECT_EQ(result.out, "");
    }
    // Without a table there is nothing to smooth.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--smooth", "5", "0", "0.5"},
          std::vector<std::string>{"--smooth=0.5", "--nodes", good}}) {
        const RunResult result = run(arguments);
        EXPECT_EQ(result.exit_status, 2);
        EXPECT_EQ(result.err,
                  "Ошибка: --smooth сглаживает таблицу измерений и бывает только с --data" + SEE_HELP);
        EXPECT_EQ(result.out, "");
    }
    // Two rows have their line at a given lambda.
    const RunResult line = run({"--data", two, "--smooth=1", "--lang=en"});
    EXPECT_EQ(line.exit_status, 0) << line.err;
    EXPECT_NE(line.out.find("S3s: lambda = 1, as given; two rows give their line at every lambda: "
                            "tr A(lambda) = 2, the residuals are 0 and V(lambda) is undefined\n"),
              std::string::npos)
        << line.out;
}

}  // namespace
