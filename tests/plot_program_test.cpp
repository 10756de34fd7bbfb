// --plot and --orders in the built program: the file, what a failure does,
// and standard output left as the run without them writes it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "process.h"

namespace {

const std::string PROGRAM = SPLINES_BINARY;
const std::string FIXTURES = FIXTURE_DIR;

// A fresh folder for the pictures of one test, removed with them.
class PlotRun : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/splines-plot-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
    }
    void TearDown() override {
        const std::string command = "rm -rf '" + folder + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    // The names in the folder, to see that nothing is left behind.
    std::string listing() const {
        std::string names;
        const std::string command = "ls -A '" + folder + "'";
        std::FILE* ls = popen(command.c_str(), "r");
        for (int ch; ls != nullptr && (ch = std::fgetc(ls)) != EOF;) {
            names.push_back(static_cast<char>(ch));
        }
        if (ls != nullptr) {
            pclose(ls);
        }
        return names;
    }

    std::string folder;
};

RunResult run(const std::vector<std::string>& arguments, const std::string& input = "",
              long file_size_limit = 0) {
    RunSetup setup;
    setup.arguments = arguments;
    setup.input = input;
    setup.file_size_limit = file_size_limit;
    return run_program(PROGRAM, setup);
}

// xmllint is Debian's libxml2-utils; CI installs it and insists on it.
bool xml_parses(const std::string& path) {
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0) {
        if (std::getenv("SPLINES_REQUIRE_XMLLINT") != nullptr) {
            ADD_FAILURE() << "xmllint is not installed";
        }
        return true;
    }
    return std::system(("xmllint --noout '" + path + "'").c_str()) == 0;
}

TEST_F(PlotRun, standard_output_is_unchanged_and_the_picture_parses) {
    const std::string transcript = read_file(FIXTURES + "/run_5_0_0.5.txt");
    const std::string picture = folder + "/run.svg";
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        std::string out;
    };
    const Case cases[] = {
        {{"--plot", picture}, "5 0 0.5\n", transcript},
        {{"5", "0", "0.5", "--plot=" + picture}, "", without_prompts(transcript)},
    };
    for (const Case& k : cases) {
        std::remove(picture.c_str());
        const RunResult result = run(k.arguments, k.input);
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, k.out);
        const std::string svg = read_file(picture);
        ASSERT_FALSE(svg.empty()) << "no picture written";
        EXPECT_TRUE(xml_parses(picture));
        for (const char* id : {"curve-F", "curve-S3", "curve-S3H", "curve-S2"}) {
            EXPECT_NE(svg.find(std::string("id=\"") + id + "\""), std::string::npos) << id;
        }
        EXPECT_EQ(svg.find("nan"), std::string::npos);
        EXPECT_NE(svg.find("S3e = 9.5151e-05, S3He = 6.62693e-05, S2e = 0.00155969"),
                  std::string::npos);
        EXPECT_EQ(listing(), "run.svg\n") << "a part file was left behind";
    }
}

TEST_F(PlotRun, orders_follow_the_unchanged_run) {
    const std::string transcript = read_file(FIXTURES + "/run_5_0_0.5.txt");
    for (const auto& [arguments, before] :
         {std::pair{std::vector<std::string>{"--orders"}, transcript},
          std::pair{std::vector<std::string>{"--orders", "5", "0", "0.5"},
                    without_prompts(transcript)}}) {
        const RunResult result = run(arguments, "5 0 0.5\n");
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(result.out.compare(0, before.size(), before), 0);
        const std::string header = "\nПорядок точности на отрезке [0, 2]:";
        EXPECT_EQ(result.out.compare(before.size(), header.size(), header), 0)
            << result.out.substr(before.size());
    }
}

TEST_F(PlotRun, a_picture_that_cannot_be_made_stops_the_run_first) {
    const std::string missing = folder + "/missing/run.svg";
    const std::string not_created = "Ошибка: не удалось создать файл картинки ";
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
        int status;
    };
    const Case cases[] = {
        {{"--plot", missing}, not_created + missing + "\n", 3},
        {{"--plot", missing, "5", "0", "0.5"}, not_created + missing + "\n", 3},
        {{"--plot", folder}, not_created + folder + "\n", 3},
        {{"--plot", ""}, not_created + "\n", 3},
        {{"5", "0", "0.5", "--plot"},
         "Ошибка: нет значения у параметра --plot; справка: splines --help\n", 2},
        // A refused grid is reported first, and no picture is attempted.
        {{"--plot", missing, "1", "0", "0.5"},
         "Ошибка: кол-во узлов должно быть целым числом от 2 до 50\n", 1},
    };
    for (const Case& k : cases) {
        const RunResult result = run(k.arguments, "5 0 0.5\n");
        EXPECT_EQ(result.exit_status, k.status) << k.err;
        EXPECT_EQ(result.err, k.err);
        EXPECT_EQ(result.out, "") << "something was done before the failure was found";
    }
    EXPECT_EQ(listing(), "");
}

TEST_F(PlotRun, a_write_that_fails_midway_leaves_the_old_picture) {
    const std::string picture = folder + "/run.svg";
    {
        std::FILE* old = std::fopen(picture.c_str(), "w");
        ASSERT_NE(old, nullptr);
        std::fputs("old picture\n", old);
        std::fclose(old);
    }
    // Files may grow to 16 KiB: the run's 2 KiB of output fit, the picture
    // (more than 100 KiB) does not.
    const RunResult result = run({"--plot", picture, "5", "0", "0.5"}, "", 16384);
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exit_status, 3);
    EXPECT_EQ(result.err, "Ошибка: не удалось записать картинку в файл " + picture + "\n");
    EXPECT_EQ(result.out, without_prompts(read_file(FIXTURES + "/run_5_0_0.5.txt")));
    EXPECT_EQ(read_file(picture), "old picture\n");
    EXPECT_EQ(listing(), "run.svg\n") << "a part file was left behind";
}


std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

TEST_F(PlotRun, the_order_study_gets_a_third_panel_only_when_it_ran) {
    const std::string picture = folder + "/run.svg";
    struct Case {
        std::vector<std::string> grid_and_study;
        int markers;          // per spline; -1 for no panel
        bool zero_errors;     // every error zero: the note, no marker, no reference
    };
    const Case cases[] = {
        {{"5", "0", "0.5"}, -1, false},
        {{"--orders", "5", "0", "0.5"}, 4, false},
        {{"--orders=7", "11", "-3", "0.6"}, 7, false},
        {{"--orders", "50", "0", "1e-140"}, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.grid_and_study[0] << " " << k.grid_and_study[1]);
        std::vector<std::string> arguments = k.grid_and_study;
        const RunResult without_picture = run(arguments);
        arguments.insert(arguments.begin(), {"--plot", picture});
        const RunResult result = run(arguments);
        ASSERT_EQ(result.exit_status, 0) << result.err;
        EXPECT_EQ(result.out, without_picture.out) << "the picture changed standard output";
        const std::string svg = read_file(picture);
        EXPECT_TRUE(xml_parses(picture));
        EXPECT_EQ(svg.find("nan"), std::string::npos);
        if (k.markers < 0) {
            EXPECT_NE(svg.find("viewBox=\"0 0 900 700\""), std::string::npos);
            EXPECT_EQ(svg.find("orders-panel"), std::string::npos);
            EXPECT_EQ(svg.find("h⁴"), std::string::npos);
            continue;
        }
        EXPECT_NE(svg.find("viewBox=\"0 0 900 1000\""), std::string::npos);
        EXPECT_EQ(occurrences(svg, "id=\"orders-panel\""), 1u);
        for (const char* spline : {"S3", "S3H", "S2"}) {
            EXPECT_EQ(occurrences(svg, std::string("class=\"row-") + spline + "\""),
                      static_cast<std::size_t>(k.markers)) << spline;
            EXPECT_EQ(occurrences(svg, std::string("id=\"orders-") + spline + "\""), 1u);
        }
        const std::size_t references = k.zero_errors ? 0 : 1;
        EXPECT_EQ(occurrences(svg, ">h⁴</text>"), references);
        EXPECT_EQ(occurrences(svg, ">h³</text>"), references);
        EXPECT_EQ(occurrences(svg, "Не показаны строки с погрешностью, равной нулю"),
                  k.zero_errors ? 1u : 0u);
    }
}

}  // namespace
