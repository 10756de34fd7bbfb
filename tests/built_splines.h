// The three splines of one grid, built as the driver builds them, and the
// sweep over them with its output captured.
#pragma once

#include <string>

#include "accuracy.h"
#include "capture.h"
#include "spline.h"

struct BuiltSplines {
    Grid grid;
    double c[TABLE_CAPACITY];
    CoeffTable cubic;
    CoeffTable hermite;
    CoeffTable parabolic;
};

// Runs the builders for s.grid, without printing.
inline void build_splines(BuiltSplines& s) {
    build_all_splines(s.grid, s.c, s.cubic, s.hermite, s.parabolic);
}

struct SweepRun {
    std::string out;  // empty where the output was thrown away
    ErrorTotals totals;
};

// Builds the splines of `grid` and runs the accuracy sweep over them.
inline SweepRun run_sweep(const Grid& grid, bool keep_output = true) {
    BuiltSplines s{grid, {}, {}, {}, {}};
    build_splines(s);
    SweepRun run{"", {0.0, 0.0, 0.0, 0}};
    const auto sweep = [&] { run_accuracy_sweep(grid, s.cubic, s.hermite, s.parabolic, run.totals); };
    if (keep_output) {
        run.out = capture_stdout(sweep);
    } else {
        discard_stdout(sweep);
    }
    return run;
}
