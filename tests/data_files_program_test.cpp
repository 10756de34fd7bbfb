// --csv and --json in the built program: the files read back and held
// against the report the same run prints, standard output as a CSV or JSON
// file, and the progress line on a terminal.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "signed_zeros.h"
#include "program_run.h"
#include "temp_folder.h"

namespace {

using json = nlohmann::ordered_json;

// The fixture adds nothing to TempFolderTest but a name for this group of tests. GoogleTest makes
// a new fixture object for each test, and the tests take their paths from its folder member.
class CsvJsonRun : public TempFolderTest {};


// ---- The report, rendered from the files' numbers -------------------------------
// The formats the report prints in: the output stream's default (six
// significant digits) for values, "% 6.2f" for coefficients, and the order
// study's columns.

std::string shown(double x) {
    std::ostringstream text;
    // The classic locale keeps the decimal point a full stop and the digits ungrouped, whatever
    // global locale the test process has. The stream's default of six significant digits turns
    // 0.30000000000000004 into 0.3, as in the report.
    text.imbue(std::locale::classic());
    text << x;
    return text.str();
}

std::string printed(const char* format, double x) {
    // Room for 63 characters and the terminator. With "% 6.2f" that covers magnitudes below 1e59:
    // a sign, 59 digits and two decimals after the point. Anything longer is cut by snprintf().
    char text[64];
    std::snprintf(text, sizeof text, format, x);
    return text;
}

// An order as the study's column shows it: two decimals, fewer where the
// number is wider than the column.
std::string order_shown(const json& p) {
    // A null order means that there is none to show, and the column then holds a dash.
    if (p.is_null()) {
        return "-";
    }
    // Decimals are dropped one at a time until the text fits the six characters of the column. For
    // -1234.56 the tries are "-1234.56" with 8 characters, "-1234.6" with 7 and "-1235" with 5,
    // which is returned. If even the whole number is too wide, the dash below takes its place.
    for (int decimals = 2; decimals >= 0; --decimals) {
        char text[64];
        const int length = std::snprintf(text, sizeof text, "%.*f", decimals, p.get<double>());
        if (length <= 6) {
            return text;
        }
    }
    return "-";
}

// These names are the keys in the JSON document, and their order is the order of the report's
// blocks and of the CSV columns. The matrix headers and the arrays S and E are indexed in parallel
// with it, so a reordering has to reach all of them.
const char* const SPLINES[] = {"S3", "S3H", "S2"};

// A sample point's value block and error block.
std::string sample_block(double x, double F, const double (&S)[3], const double (&E)[3]) {
    // S and E are references to arrays of exactly three, which lets one caller pass named arrays
    // and another a braced list, while a list with too many values does not compile.
    std::string block = "F(" + shown(x) + ")=" + shown(F) + "\n";
    for (int s = 0; s < 3; ++s) {
        block += std::string(SPLINES[s]) + "(" + shown(x) + ")=" + shown(S[s]) + "\n";
    }
    block += "Погрешность: \n";
    for (int s = 0; s < 3; ++s) {
        block += std::string(SPLINES[s]) + "=" + shown(E[s]) + "\n";
    }
    return block + "\n";
}

// The three matrices with their headers and the empty line after them,
// made from the JSON document.
std::string matrices_from_json(const json& doc) {
    static const char* const HEADERS[] = {"\nКубический сплайн (матрица коэффициентов)\n",
                                          "Эрмитов сплайн (матрица коэффициентов)\n",
                                          "Параболический сплайн (матрица коэффициентов)\n"};
    std::string report;
    for (int s = 0; s < 3; ++s) {
        report += HEADERS[s];
        // The document is const, so a lookup cannot quietly add a missing key. The keys read here
        // have to be present for the lookup to be valid.
        for (const json& row : doc["splines"][SPLINES[s]]["coefficients"]) {
            report += "(";
            for (const json& a : row) {
                // Each coefficient is followed by a blank, the last one included, so a row ends in
                // " )". The "% 6.2f" format puts a blank where a negative number has its minus.
                report += printed("% 6.2f", a.get<double>()) + " ";
            }
            report += ")\n";
        }
    }
    return report + "\n";
}

// The report from the title to the means, made from the JSON document.
std::string report_from_json(const json& doc) {
    std::string report = "*** Сплайны ***\nПараболический, Кубический, Эрмитов\n\n";
    report += matrices_from_json(doc);
    for (const json& p : doc["samples"]) {
        const double F = p["F"].get<double>();
        double S[3], E[3];
        for (int s = 0; s < 3; ++s) {
            S[s] = p[SPLINES[s]].get<double>();
            // The error is computed again from the F and S of the file. It can agree with the
            // report in all printed digits only if the file holds the doubles exactly: for a tiny
            // error, rounding F or S in the file would change the leading digits of the
            // difference.
            E[s] = std::fabs(F - S[s]);
        }
        report += sample_block(p["x"].get<double>(), F, S, E);
    }
    report += "Средняя погрешность: \n";
    for (const char* mean : {"S3", "S3H", "S2"}) {
        report += std::string(mean) + "e=" + shown(doc["means"][mean].get<double>()) + "\n";
    }
    return report;
}

// The sample blocks of the report, made from the CSV table; every field
// must be a whole number.
std::string samples_from_csv(const std::string& csv) {
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    // The header fixes the meaning of the columns by position: the code below takes v[0] as x,
    // v[1] as F, v[2] to v[4] as the splines and v[5] to v[7] as their errors.
    EXPECT_EQ(line, "x,F,S3,S3H,S2,E_S3,E_S3H,E_S2");
    std::string blocks;
    while (std::getline(lines, line)) {
        double v[8];
        const char* at = line.data();
        const char* const end = line.data() + line.size();
        for (int c = 0; c < 8; ++c) {
            // std::from_chars() ignores the locale and accepts neither leading blanks nor a plus
            // sign, so a padded or localised field is reported as a failure.
            const auto read = std::from_chars(at, end, v[c]);
            EXPECT_EQ(read.ec, std::errc()) << line;
            // The end of the line is treated as a line break, so one comparison covers both rules:
            // a comma must follow the first seven fields, and nothing may follow the eighth.
            EXPECT_EQ(read.ptr == end ? '\n' : *read.ptr, c < 7 ? ',' : '\n') << line;
            at = read.ptr + 1;
        }
        blocks += sample_block(v[0], v[1], {v[2], v[3], v[4]}, {v[5], v[6], v[7]});
    }
    return blocks;
}

// The study's rows as the report prints them, each from a row of "orders";
// a row that was not evaluated only by its interval count.
std::vector<std::string> study_rows_from_json(const json& orders) {
    std::vector<std::string> rows;
    for (const json& row : orders) {
        char line[256];
        std::snprintf(line, sizeof line, "%9zu", row["intervals"].get<std::size_t>());
        std::string text = line;
        // A null step marks a grid of the study that was not evaluated, and then the error and
        // order of each spline must be null as well. The row is returned as its interval count and
        // two blanks. That trailing blank is the mark by which the caller knows such a row, since
        // an evaluated one ends in the text of an order.
        if (row["h"].is_null()) {
            for (const char* s : SPLINES) {
                EXPECT_TRUE(row["E"][s].is_null() && row["p"][s].is_null()) << row.dump();
            }
            rows.push_back(text + "  ");
            continue;
        }
        text += printed(" %12.6g", row["h"].get<double>());
        for (const char* s : SPLINES) {
            std::snprintf(line, sizeof line, " %10.3e %6s", row["E"][s].get<double>(),
                          order_shown(row["p"][s]).c_str());
            text += line;
        }
        rows.push_back(text);
    }
    return rows;
}

TEST_F(CsvJsonRun, files_hold_the_numbers_the_report_prints) {
    struct Case {
        std::vector<std::string> arguments;
        const char* function;  // as the JSON names it
        const char* ends;
    };
    const Case cases[] = {
        {{"5", "0", "0.5"}, "sin(x)", "second"},
        {{"-f", "exp(-x^2)", "7", "-1", "0.3"}, "exp(-x^2)", "second"},
        {{"--chebyshev", "--ends=natural", "11", "-1", "0.2"}, "sin(x)", "natural"},
        {{"--orders", "5", "0", "0.5"}, "sin(x)", "second"},
        // A refined grid of the study meets the pole at 0: its row is refused.
        {{"-f", "1/x", "--orders=5", "3", "-1", "0.75"}, "1/x", "second"},
    };
    const std::string csv = folder + "/run.csv";
    const std::string json_file = folder + "/run.json";
    for (const Case& k : cases) {
        SCOPED_TRACE(k.arguments[0] + " " + k.arguments[1]);
        // A run without the file options comes first, to show below that asking for files leaves
        // the report unchanged.
        const RunResult plain = run(k.arguments);
        ASSERT_EQ(plain.exit_status, 0) << plain.err;
        std::vector<std::string> arguments = k.arguments;
        // Each case writes to the same two paths, so a run must also replace what the previous,
        // possibly longer, run left there.
        arguments.insert(arguments.end(), {"--csv", csv, "--json", json_file});
        const RunResult result = run(arguments);
        ASSERT_EQ(result.exit_status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        // Compared inside EXPECT_TRUE, so that a difference prints the short message and not two
        // complete reports.
        EXPECT_TRUE(result.out == plain.out) << "the files changed the report";

        // The sign of a zero matters to this comparison: "% 6.2f" prints negative zero as "-0.00",
        // while a JSON parser that takes a bare -0 for an integer loses the minus.
        const json doc = json::parse(with_signed_zeros(read_file(json_file)));
        EXPECT_EQ(doc["program"], "splines");
        EXPECT_EQ(doc["version"], SPLINES_VERSION);
        EXPECT_EQ(doc["function"], k.function);
        EXPECT_TRUE(doc["data"].is_null());
        EXPECT_EQ(doc["ends"], k.ends);
        EXPECT_EQ(doc["slopes"], "exact");
        const std::string report = report_from_json(doc);
        // Only the beginning of the output is compared, up to the means. Whatever follows belongs
        // to the order study and is checked separately below.
        EXPECT_EQ(result.out.substr(0, report.size()), report);
        // The first sample follows the empty line after the matrices. The search finds that empty
        // line, and adding 2 steps over its two line breaks to the F itself.
        const std::size_t samples_at = report.find("\n\nF(") + 2;
        const std::size_t means_at = report.find("Средняя погрешность: \n");
        EXPECT_EQ(samples_from_csv(read_file(csv)), report.substr(samples_at, means_at - samples_at));

        // If the output is shorter than the expected report, substr() would throw for a start
        // beyond the end. Taking the smaller size gives an empty study, and the comparison above
        // has already reported the failure.
        const std::string study = result.out.substr(std::min(report.size(), result.out.size()));
        // The document must have "orders" exactly when the report goes on after the means, so
        // neither can show a study that the other lacks.
        EXPECT_EQ(doc.contains("orders"), !study.empty());
        if (!doc.contains("orders")) {
            continue;
        }
        std::istringstream lines(study);
        std::string line;
        // Skips the study's title and stops after the line of column names, leaving the stream at
        // the first row.
        while (std::getline(lines, line) && line.rfind("интервалы", 0) != 0) {
        }
        for (const std::string& row : study_rows_from_json(doc["orders"])) {
            ASSERT_TRUE(std::getline(lines, line));
            // For a row that was not evaluated only the count is known from the document, so the
            // printed line must start with it and go on with some reason. Other rows have to match
            // completely.
            if (row.back() == ' ') {  // the reason follows the interval count
                EXPECT_EQ(line.substr(0, row.size()), row);
                EXPECT_GT(line.size(), row.size());
            } else {
                EXPECT_EQ(line, row);
            }
        }
        // After the last row of the document the report must end. A further line would be a row
        // that the JSON left out.
        EXPECT_FALSE(std::getline(lines, line)) << line;
    }
}

// The CSV for a spreadsheet set to a decimal comma: fields split by ';',
// ',' for the point, every field a number that reads back as the very
// double of the plain CSV; the JSON as it was.
TEST_F(CsvJsonRun, a_decimal_comma_csv_reads_back_as_the_plain_one) {
    const std::string table = folder + "/table.csv";
    {
        std::ofstream out(table);
        // The nodes are unevenly spaced and the last value is written with an exponent, so the
        // conversion is tried on more than plain decimals.
        out << "x,y\n0,1\n1,2.5\n3,0.5\n4,-1e-7\n";
    }
    const std::vector<std::string> runs[] = {{"5", "0", "0.5"}, {"-f", "exp(-x^2)", "7", "-1", "0.3"},
                                             {"--data", table}};
    const std::string json_file = folder + "/run.json";
    for (const std::vector<std::string>& arguments : runs) {
        SCOPED_TRACE(arguments[0]);
        std::vector<std::string> plain_arguments = arguments;
        // With the CSV on standard output, the two variants can be compared from the captured
        // output, and only the JSON needs a file. Both runs write that file, so its first content
        // is read before the second run.
        plain_arguments.insert(plain_arguments.end(), {"--csv", "-", "--json", json_file});
        const RunResult plain = run(plain_arguments);
        ASSERT_EQ(plain.exit_status, 0) << plain.err;
        const std::string plain_json = read_file(json_file);
        std::vector<std::string> comma_arguments = plain_arguments;
        comma_arguments.push_back("--decimal-comma");
        const RunResult comma = run(comma_arguments);
        ASSERT_EQ(comma.exit_status, 0) << comma.err;
        EXPECT_EQ(comma.err, "");
        EXPECT_TRUE(read_file(json_file) == plain_json) << "the JSON changed";
        std::istringstream plain_lines(plain.out);
        std::istringstream comma_lines(comma.out);
        std::string plain_line;
        std::string comma_line;
        std::size_t rows = 0;
        while (std::getline(plain_lines, plain_line)) {
            ASSERT_TRUE(std::getline(comma_lines, comma_line));
            // The header has no numbers, so each of its commas is a separator and must turn into a
            // semicolon.
            if (rows++ == 0) {
                std::string header = plain_line;
                std::replace(header.begin(), header.end(), ',', ';');
                EXPECT_EQ(comma_line, header);
                continue;
            }
            std::vector<std::string> fields;
            std::istringstream split(comma_line);
            for (std::string field; std::getline(split, field, ';');) {
                fields.push_back(field);
            }
            std::istringstream plain_split(plain_line);
            std::size_t k = 0;
            for (std::string expected; std::getline(plain_split, expected, ','); ++k) {
                ASSERT_LT(k, fields.size()) << comma_line;
                std::string field = fields[k];
                EXPECT_EQ(field.find('.'), std::string::npos) << field;
                // Undoing the decimal comma must give the plain field character for character. The
                // number is then parsed as well, which shows that the field is wholly a number and
                // not just the same text.
                std::replace(field.begin(), field.end(), ',', '.');
                EXPECT_EQ(field, expected) << "the same digits";
                double value = 0.0;
                const auto read = std::from_chars(field.data(), field.data() + field.size(), value);
                EXPECT_TRUE(read.ec == std::errc() && read.ptr == field.data() + field.size()) << field;
                EXPECT_EQ(value, std::strtod(expected.c_str(), nullptr)) << field;
            }
            // The loop ran over the plain fields, so equality here rules out extra fields in the
            // semicolon line.
            EXPECT_EQ(k, fields.size()) << comma_line;
        }
        EXPECT_FALSE(std::getline(comma_lines, comma_line)) << comma_line;
        // Guards against an empty success: two outputs with nothing but a header would pass the
        // checks above. At least two rows of data are required.
        EXPECT_GT(rows, 2u);
    }
}

TEST_F(CsvJsonRun, a_table_gives_the_files_without_a_function) {
    const std::string table = folder + "/table.csv";
    const std::string csv = folder + "/run.csv";
    const std::string json_file = folder + "/run.json";
    struct Case {
        const char* table;
        std::vector<std::string> options;
        const char* ends;
        const char* slopes;
    };
    // The first row fixes what a table gets when no option is named: not-a-knot ends and slopes
    // from a parabola. The third names a column of slopes, and the document then calls them
    // "given".
    const Case cases[] = {
        {"x,y\n0,1\n1,2\n3,0.5\n4,-1\n", {}, "not-a-knot", "parabola"},
        {"x,y\n0,1\n1,2\n3,0.5\n4,-1\n", {"--slopes=monotone", "--ends=natural"}, "natural",
         "monotone"},
        {"x y dy\n0 1 0\n1 2 0.5\n3 0.5 -1\n4 -1 0\n", {"--ends", "clamped", "--columns", "1,2,3"}, "clamped", "given"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.table);
        std::FILE* file = std::fopen(table.c_str(), "w");
        std::fputs(k.table, file);
        std::fclose(file);
        std::vector<std::string> arguments{"--data", table, "--csv", csv, "--json", json_file};
        arguments.insert(arguments.end(), k.options.begin(), k.options.end());
        const RunResult result = run(arguments);
        ASSERT_EQ(result.exit_status, 0) << result.err;

        const json doc = json::parse(with_signed_zeros(read_file(json_file)));
        EXPECT_TRUE(doc["function"].is_null());
        EXPECT_EQ(doc["data"], table);
        EXPECT_EQ(doc["ends"], k.ends);
        EXPECT_EQ(doc["slopes"], k.slopes);
        // A table has no function to measure the splines against, so there are no means and no
        // order study, and the samples below have no F.
        EXPECT_FALSE(doc.contains("means"));
        EXPECT_FALSE(doc.contains("orders"));
        // After the title and the line that names the table, the report is
        // what the numbers of either file give.
        std::string samples;
        for (const json& p : doc["samples"]) {
            EXPECT_FALSE(p.contains("F"));
            for (const char* s : SPLINES) {
                samples += std::string(s) + "(" + shown(p["x"].get<double>()) + ")=" +
                           shown(p[s].get<double>()) + "\n";
            }
            samples += "\n";
        }
        const std::string body = matrices_from_json(doc) + samples;
        // Without this check, the subtraction below would wrap around for an output shorter than
        // the body, and substr() would throw instead of reporting a failure.
        ASSERT_GE(result.out.size(), body.size());
        // Compared from the end, so the title and the line naming the table need not be repeated
        // here.
        EXPECT_EQ(result.out.substr(result.out.size() - body.size()), body);
        std::string from_csv;
        std::istringstream lines(read_file(csv));
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(line, "x,S3,S3H,S2");
        while (std::getline(lines, line)) {
            double v[4];
            std::istringstream fields(line);
            std::string field;
            for (double& value : v) {
                std::getline(fields, field, ',');
                value = std::strtod(field.c_str(), nullptr);
            }
            for (int s = 0; s < 3; ++s) {
                from_csv += std::string(SPLINES[s]) + "(" + shown(v[0]) + ")=" + shown(v[s + 1]) + "\n";
            }
            from_csv += "\n";
        }
        EXPECT_EQ(from_csv, samples);
    }
}

// ---- Standard output -----------------------------------------------------------

TEST_F(CsvJsonRun, a_csv_or_json_file_on_standard_output_takes_the_reports_place) {
    const std::string csv = folder + "/run.csv";
    const std::string json_file = folder + "/run.json";
    const std::string picture = folder + "/run.svg";
    const std::vector<std::string> grid{"--orders", "-f", "x^3", "7", "-1", "0.3"};
    // The reference texts come from a run that writes both files. The cases then show that the
    // same bytes arrive on standard output, with nothing of the report among them.
    std::vector<std::string> to_files = grid;
    to_files.insert(to_files.end(), {"--csv", csv, "--json", json_file});
    ASSERT_EQ(run(to_files).exit_status, 0);
    const std::string csv_text = read_file(csv);
    const std::string json_text = read_file(json_file);
    // The listing of the folder is part of each check, so the reference files must be gone before
    // the first case, just as the files of each case are removed after it.
    std::remove(csv.c_str());
    std::remove(json_file.c_str());

    struct Case {
        std::vector<std::string> options;
        const std::string* out;
        const char* listing;
    };
    const Case cases[] = {
        {{"--csv", "-"}, &csv_text, ""},
        {{"--json", "-"}, &json_text, ""},
        {{"--csv", "-", "--json", json_file, "--plot", picture}, &csv_text, "run.json\nrun.svg\n"},
        {{"--json=-", "--csv=" + csv}, &json_text, "run.csv\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.options[0] + " " + k.options[1]);
        std::vector<std::string> arguments = grid;
        arguments.insert(arguments.end(), k.options.begin(), k.options.end());
        const RunResult result = run(arguments);
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(result.out == *k.out) << result.out.substr(0, 300);
        EXPECT_EQ(folder_listing(folder), k.listing);
        if (k.options.size() > 2) {
            // Of the rows with more than two options, the file compared is the one named by the
            // fourth word. It has to hold the text that did not go to standard output, and the
            // pointer in k.out tells which of the two that is.
            EXPECT_TRUE(read_file(k.options[3]) == (k.out == &csv_text ? json_text : csv_text));
        }
        for (const std::string& file : {csv, json_file, picture}) {
            std::remove(file.c_str());
        }
    }
}

// A node file of n nodes on [0, n/1000).
std::string write_node_file(const std::string& path, int n) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    for (int i = 0; i < n; ++i) {
        // Seventeen significant digits are enough for any double to be read back unchanged. With n
        // = 10000 the nodes run from 0 to 9.999 in steps of 0.001.
        std::fprintf(file, "%.17g\n", i / 1000.0);
    }
    std::fclose(file);
    return path;
}

TEST_F(CsvJsonRun, a_pipe_whose_reader_leaves_fails_the_file_not_the_run) {
    // Some 3 MB of table: several chunks, the reader gone after the first.
    const std::string nodes = write_node_file(folder + "/nodes.txt", 10000);
    const std::string pipe = folder + "/pipe";
    for (const char* option : {"--csv", "--json"}) {
        SCOPED_TRACE(option);
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        // Opening a pipe for reading normally waits for a writer; O_NONBLOCK lets it return before
        // the program has started. O_CLOEXEC keeps this end out of the program itself: an
        // inherited copy would count as a reader, and writing would not fail after the close
        // below.
        const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        // The thread waits until the first data arrive and then closes the pipe without reading.
        // The time limit on poll() lets it finish even if the program never writes, so that join()
        // cannot hang.
        std::thread leaving([reader] {
            pollfd p{reader, POLLIN, 0};
            poll(&p, 1, RUN_TIME_LIMIT_MS);
            close(reader);
        });
        const RunResult result = run({"--nodes", nodes, option, pipe});
        // The thread is joined before the first assertion, because an ASSERT that leaves the block
        // while the thread is still joinable would end the whole test process.
        leaving.join();
        // Writing to a pipe without a reader raises SIGPIPE, which by default ends a process. The
        // program has to get past it and exit by itself with status 3.
        ASSERT_TRUE(result.exited) << "ended by signal " << result.signal_number;
        EXPECT_EQ(result.exit_status, 3);
        EXPECT_EQ(result.err, std::string("Ошибка: не удалось записать ") +
                                  (option[2] == 'c' ? "CSV" : "JSON") + " в файл " + pipe +
                                  ": канал никто не читает\n");
        // The report is whole, up to its means.
        EXPECT_EQ(result.out.rfind("*** Сплайны ***\n", 0), 0u);
        const std::size_t means = result.out.rfind("\nСредняя погрешность: \nS3e=");
        ASSERT_NE(means, std::string::npos);
        // Five line breaks are expected from this point: the empty line in front, the heading and
        // three means. More would mean text after the means, fewer a report cut short.
        EXPECT_EQ(std::count(result.out.begin() + static_cast<std::ptrdiff_t>(means), result.out.end(), '\n'), 5);
        std::remove(pipe.c_str());
    }
}

// Standard output through a pipe, named as a file: refused by its reason,
// for the picture and the CSV and JSON files alike.
TEST(OutputFileTarget, standard_output_through_a_pipe_is_refused_by_name) {
    for (const char* option : {"--plot", "--csv", "--json"}) {
        SCOPED_TRACE(option);
        // In UTF-8 whatever the caller's locale, as run_program sets it.
        const std::string command = "env -u LANG -u LC_CTYPE -u LC_NUMERIC -u LC_MESSAGES "
                                    "LC_ALL=C.UTF-8 '" + PROGRAM + "' " + option +
                                    " /dev/stdout 5 0 0.5 2>&1";
        // Both streams of the program go into this pipe, since the command redirects standard
        // error to standard output. The exact comparison below therefore also shows that no part
        // of the report was written.
        std::FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string shown;
        for (int ch; (ch = std::fgetc(pipe)) != EOF;) {
            shown.push_back(static_cast<char>(ch));
        }
        // pclose() returns a status in the form of waitpid(), so the exit code has to be taken out
        // with the macros.
        const int status = pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 3);
        const std::string kind = option[2] == 'p' ? "картинки" : option[2] == 'c' ? "CSV" : "JSON";
        EXPECT_EQ(shown, "Ошибка: не удалось создать файл " + kind +
                             " /dev/stdout: туда идёт стандартный вывод, он занят самой работой\n");
    }
}

TEST(CsvJsonUsage, standard_output_needs_the_grid_on_the_command_line) {
    const std::string see_help = "; справка: splines --help\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    const Case cases[] = {
        {{"--csv", "-"},
         "Ошибка: когда --csv или --json пишет в стандартный вывод (-), запросов нет: дайте сетку "
         "числами N x0 h, --nodes или --data" + see_help},
        {{"--json=-", "--orders"},
         "Ошибка: когда --csv или --json пишет в стандартный вывод (-), запросов нет: дайте сетку "
         "числами N x0 h, --nodes или --data" + see_help},
        {{"--csv", "-", "--json", "-", "5", "0", "0.5"},
         "Ошибка: в стандартный вывод (-) можно направить только один из --csv и --json" + see_help},
        {{"5", "0", "0.5", "--json"}, "Ошибка: нет значения у параметра --json" + see_help},
        // --decimal-comma changes only the CSV.
        {{"--decimal-comma", "5", "0", "0.5"},
         "Ошибка: --decimal-comma меняет только файл --csv и бывает только с ним" + see_help},
        {{"--json", "-", "--decimal-comma", "5", "0", "0.5"},
         "Ошибка: --decimal-comma меняет только файл --csv и бывает только с ним" + see_help},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.arguments[0]);
        // A valid grid waits on standard input. If the program asked for it after all, the run
        // would succeed and write output, so an empty output shows that the refusal came before
        // any prompt.
        const RunResult result = run(k.arguments, "5 0 0.5\n");
        EXPECT_EQ(result.exit_status, 2);
        EXPECT_EQ(result.err, k.err);
        EXPECT_EQ(result.out, "") << "a prompt or the run was written";
    }
}

// Two outputs that are one regular file, by any spelling: a usage error
// before anything is read or written, naming both options and their files;
// an existing file keeps its content, a new one is not made. Devices are
// shared freely.
TEST_F(CsvJsonRun, two_outputs_to_one_file_are_a_usage_error) {
    const std::string old_content = "kept\n";
    ASSERT_EQ(mkdir((folder + "/sub").c_str(), 0755), 0);
    std::FILE* file = std::fopen((folder + "/old.txt").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(old_content.c_str(), file);
    std::fclose(file);
    // A relative target is resolved from the folder that holds the link, so this one leads to
    // old.txt beside it. The hard link below is a second name for the same file, which no
    // comparison of path texts could reveal.
    ASSERT_EQ(symlink("old.txt", (folder + "/link.txt").c_str()), 0);
    ASSERT_EQ(link((folder + "/old.txt").c_str(), (folder + "/hard.txt").c_str()), 0);
    // The target does not exist, and must not be created by the check either. Writing through this
    // link would make new.txt, so it counts as the same output as new.txt.
    ASSERT_EQ(symlink("new.txt", (folder + "/dangling.txt").c_str()), 0);
    // Leads from sub back to the folder itself, so sub/up/new.txt is the folder's own new.txt.
    ASSERT_EQ(symlink("..", (folder + "/sub/up").c_str()), 0);
    const std::string listing = folder_listing(folder);

    struct Case {
        const char* first_option;
        std::string first;
        const char* second_option;
        std::string second;
    };
    const std::string f = folder;
    const Case cases[] = {
        {"--csv", f + "/same.out", "--json", f + "/same.out"},
        {"--plot", f + "/new.txt", "--csv", f + "/sub/../new.txt"},
        {"--plot", f + "/new.txt", "--json", f + "/dangling.txt"},
        {"--csv", f + "/new.txt", "--json", f + "/sub/up/new.txt"},
        {"--plot", f + "/old.txt", "--csv", f + "/./old.txt"},
        {"--csv", f + "/link.txt", "--json", f + "/old.txt"},
        {"--plot", f + "/hard.txt", "--json", f + "/old.txt"},
    };
    // The empty grid leaves the numbers to the prompts, and the clash has to be reported before
    // the first of them is shown.
    const std::vector<std::string> grids[] = {{"5", "0", "0.5"}, {}};
    for (const Case& k : cases) {
        for (const std::vector<std::string>& grid : grids) {
            SCOPED_TRACE(std::string(k.first_option) + " " + k.first + " " + k.second_option +
                         " " + k.second + (grid.empty() ? " at the prompts" : ""));
            // The options are given in the reverse of the order in which the message names them,
            // so the message must follow a fixed order and not that of the command line.
            std::vector<std::string> arguments{"--lang=en", k.second_option, k.second,
                                               k.first_option, k.first};
            arguments.insert(arguments.end(), grid.begin(), grid.end());
            const RunResult result = run(arguments, "5 0 0.5\n");
            EXPECT_EQ(result.exit_status, 2);
            EXPECT_EQ(result.out, "") << "a prompt or the run was written";
            EXPECT_EQ(result.err, "Error: " + std::string(k.first_option) + " " + k.first +
                                      " and " + k.second_option + " " + k.second +
                                      " are one and the same file, and the second output would "
                                      "overwrite the first; give each a file of its own; see "
                                      "splines --help\n");
            // The listing was taken before the runs, so it shows both that no output was created
            // and that the links are still in place.
            EXPECT_EQ(folder_listing(folder), listing) << "a file was made or removed";
            EXPECT_EQ(read_file(folder + "/old.txt"), old_content);
        }
    }

    // Files of their own, though one name stands in the other's folder or
    // differs by a folder only, and devices shared: all written.
    const RunResult apart = run({"--csv", f + "/new.txt", "--json", f + "/sub/new.txt", "--plot",
                                 "/dev/null", "5", "0", "0.5"});
    EXPECT_EQ(apart.exit_status, 0) << apart.err;
    EXPECT_NE(read_file(f + "/new.txt"), "");
    EXPECT_NE(read_file(f + "/sub/new.txt"), "");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--csv", "/dev/null", "--json", "/dev/null", "5", "0", "0.5"},
          std::vector<std::string>{"--csv", "/dev/null", "--plot", "/dev/null", "--json",
                                   "/dev/null", "5", "0", "0.5"}}) {
        // The result cannot be named run: a variable's name is already in scope in its own
        // initialiser, so the call would refer to the variable instead of the function.
        const RunResult run_ = run(arguments);
        EXPECT_EQ(run_.exit_status, 0) << run_.err;
        EXPECT_EQ(run_.err, "");
    }
}

// ---- Progress ------------------------------------------------------------------

// Runs the program with standard error on a new terminal and standard
// output into `out_path`; what the terminal showed, or "" after the time
// limit.
std::string terminal_error(const std::vector<std::string>& arguments, const std::string& out_path,
                           int& status) {
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        ADD_FAILURE() << "no terminal";
        return "";
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // In the child: input comes from the null device, the report goes into a file, and only
        // standard error is the terminal, so whatever is read back from the terminal was written
        // to standard error.
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = open("/dev/null", O_RDONLY);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(slave, STDERR_FILENO);
        close(master);
        // Removed so that the language settings of the calling shell cannot change the label the
        // test looks for.
        for (const char* name : {"LANG", "LC_ALL", "LC_CTYPE", "LC_MESSAGES"}) {
            unsetenv(name);
        }
        std::vector<char*> argv{const_cast<char*>(PROGRAM.c_str())};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(PROGRAM.c_str(), argv.data());
        // Reached only if execv() failed. _exit() leaves at once, without running the exit
        // handlers that the child copied from the test process.
        _exit(127);
    }
    // The parent must give up its own copy of this end. While any copy is open, reading the other
    // end does not report that the program has gone.
    close(slave);
    std::string shown;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(RUN_TIME_LIMIT_MS);
    char buffer[4096];
    for (pollfd p{master, POLLIN, 0}; std::chrono::steady_clock::now() < deadline;) {
        // Waiting in slices of 100 ms brings the loop back to its deadline check even when the
        // program writes nothing.
        if (poll(&p, 1, 100) <= 0) {
            continue;
        }
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) {
            break;  // the program has gone and the terminal is closed
        }
        shown.append(buffer, static_cast<std::size_t>(n));
    }
    close(master);
    // A program that has already ended keeps its own exit status until waitpid() collects it, and
    // the signal changes nothing. One still running at the deadline is ended by the signal, and
    // the caller sees that it did not exit normally.
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return shown;
}

TEST_F(CsvJsonRun, a_long_study_shows_its_progress_on_a_terminal_only) {
    const std::string out = folder + "/out.txt";
    const std::vector<std::string> arguments{"--orders=15", "5", "0", "0.5"};
    const RunResult without_terminal = run(arguments);
    ASSERT_EQ(without_terminal.exit_status, 0);
    EXPECT_EQ(without_terminal.err, "");

    int status = 0;
    const std::string shown = terminal_error(arguments, out, status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(read_file(out) == without_terminal.out) << "the progress reached the report";
    // "\rПорядок точности: N%" for rising N, up to 100, then the line cleared.
    const std::string label = "\rПорядок точности: ";
    // Cleared by blanks over the label's 17 characters and " 100%".
    const std::string cleared = "\r" + std::string(17 + 5, ' ') + "\r";
    // The cleared line is 24 bytes: 22 blanks between two carriage returns. The check keeps the
    // subtraction below from wrapping when the terminal showed less than that.
    ASSERT_GE(shown.size(), cleared.size());
    EXPECT_EQ(shown.substr(shown.size() - cleared.size()), cleared);
    int last = -1;
    std::size_t at = 0;
    // Each redraw of the line starts with the label, so stepping from label to label visits all
    // the percentages in the order they were shown.
    for (std::size_t next; (next = shown.find(label, at)) != std::string::npos;) {
        at = next + label.size();
        const int percent = std::atoi(shown.c_str() + at);
        // Starting from -1 allows a first value of 0. The comparison is strict, so drawing the
        // same percentage twice fails as well.
        EXPECT_GT(percent, last);
        // The length of the number gives the place of the sign after it: for "42%" the byte two
        // places after the number's start must be "%".
        EXPECT_EQ(shown.compare(at + std::to_string(percent).size(), 1, "%"), 0);
        last = percent;
    }
    EXPECT_EQ(last, 100);
    // The very first thing on the terminal must be the label, so no warning or other text came
    // before the progress.
    EXPECT_EQ(shown.find(label), 0u) << shown.substr(0, 100);
}

}  // namespace
