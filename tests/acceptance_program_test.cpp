// What decides whether a run is shown is what the report prints: the
// order study and the picture evaluate the function at points of their own,
// and what they meet there becomes a row or a gap, never a refusal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_run.h"
#include "temp_folder.h"

namespace {

struct OptionCase {
    const char* name;
    std::vector<std::string> function_and_grid;
    std::vector<std::string> option;
    const char* in_output;  // what the option's part shows of the trouble, or ""
};

// Each option added to an accepted run keeps it accepted, and the report
// before the option's own part is the same bytes as without it.
TEST(AcceptedRun, no_option_refuses_a_run_that_the_report_accepts) {
    const TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string picture = folder.path() + "/p.svg";
    const OptionCase cases[] = {
        // A point of the picture's dense curve falls on the pole.
        {"plot_meets_a_pole", {"-f", "1/(x-0.0125)", "5", "0", "0.5"}, {"--plot", picture}, ""},
        // The refined grids have a node at 0.
        {"study_meets_a_pole",
         {"-f", "1/x", "3", "-1", "0.75"},
         {"--orders"},
         "  f(x) не определена при x = 0\n"},
        // Only the finest rows leave the doubles.
        {"study_leaves_the_doubles",
         {"-f", "1e300*sin(x)", "5", "0", "0.5"},
         {"--orders=16"},
         "  значения функции или сплайнов выходят за пределы double\n"},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult plain = run(c.function_and_grid);
        ASSERT_EQ(plain.exit_status, 0) << plain.err;
        std::vector<std::string> arguments = c.option;
        arguments.insert(arguments.end(), c.function_and_grid.begin(), c.function_and_grid.end());
        const RunResult with = run(arguments);
        EXPECT_EQ(with.exit_status, 0) << with.err;
        EXPECT_EQ(with.err, "");
        EXPECT_EQ(with.out.compare(0, plain.out.size(), plain.out), 0);
        EXPECT_NE(with.out.find(c.in_output, plain.out.size()), std::string::npos) << with.out;
    }
}

}  // namespace
