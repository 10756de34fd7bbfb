// The three splines of one grid, built as the driver builds them, and the
// sweep over them, computed and, where a test wants the text, printed.
#pragma once

#include <string>

#include "accuracy.h"
#include "capture.h"
#include "function.h"
#include "report.h"
#include "spline.h"

// The program's own sin x, as the driver uses it without --function.
inline const Function& sine() {
    static const Function fn = sine_function();
    return fn;
}

// One grid and the storage its builders fill. Tables are reached through
// the accessors, so that a copy never points into the original.
struct BuiltSplines {
    Grid grid;
    FixedSplines store;

    double* c() { return store.c; }
    CoeffTable& cubic() { return store.table[CUBIC]; }
    CoeffTable& hermite() { return store.table[HERMITE]; }
    CoeffTable& parabolic() { return store.table[PARABOLIC]; }
    SplineSet set() { return store.view(); }
};

// Runs the builders for s.grid with `fn` (sin x by default).
inline void build_splines(BuiltSplines& s, const Function& fn = sine()) {
    SplineSet set = s.set();
    build_all_splines(fn, s.grid, set);
}

struct SweepRun {
    std::string out;  // the printed run; empty where it was not wanted
    SweepResult result;
};

// Builds the splines of `grid`, runs the accuracy sweep over them and, when
// `keep_output`, prints the whole run as the driver does.
inline SweepRun run_sweep(const Grid& grid, bool keep_output = true) {
    BuiltSplines s{grid, {}};
    build_splines(s);
    SweepRun run{"", {}};
    run_accuracy_sweep(sine(), grid, s.set(), run.result);
    if (keep_output) {
        run.out = capture_stdout([&] { print_run(grid, s.set(), run.result); });
    }
    return run;
}
