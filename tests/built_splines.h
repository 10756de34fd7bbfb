// The three splines of one run, built as the driver builds them, the sample
// points over them and, where a test wants the text, the printed run.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <splines/piecewise.h>

#include "accuracy.h"
#include "capture.h"
#include "formed_grid.h"
#include "function.h"
#include "knots.h"
#include "listed_samples.h"
#include "report.h"
#include "sampling.h"
#include "spline_list.h"

// The places of the three splines in the list of a run the program builds.
enum Spline { CUBIC, HERMITE, PARABOLIC, SPLINE_COUNT };

// The program's own sin x, as the driver uses it without --function.
inline const Function& sine() {
    static const Function fn = sine_function();
    return fn;
}

// Readable names for grids in test output: "N=5 x0=0 h=0.5".
inline void PrintTo(const Grid& grid, std::ostream* os) {
    *os << "N=" << grid.N << " x0=" << grid.x0 << " h=" << grid.h;
}

// One run: its knots, the three splines on them and the sampled points.
struct BuiltRun {
    Knots knots;
    SplineList set;
    Samples samples;

    const splines::PiecewisePolynomial& spline(Spline s) const {
        return set[static_cast<std::size_t>(s)].spline;
    }
};

// The splines of `fn` on `knots` with the cubic's ends of `kind`, sampled at
// the half-step walk of `walk`, or at the node set's midpoints and inner
// nodes where `walk` is null. Fails the calling test where the builders
// refuse the function.
inline BuiltRun build_run(const Knots& knots, const Grid* walk, const Function& fn,
                          EndKind kind = EndKind::second) {
    BuiltRun run{knots, {}, {}};
    UndefinedPoint undefined;
    const SamplingFault fault = build_function_splines(fn, run.knots, kind, run.set, undefined);
    EXPECT_EQ(fault, SamplingFault::none);
    run.samples = sample_splines(&fn, run.knots, run.set, walk);
    return run;
}

// The knots of the uniform `grid` as the driver makes them: the formed
// points for the built-in sin x, one node array for a typed function.
inline Knots run_knots(const Grid& grid, const Function& fn = sine()) {
    return uniform_knots(fn, grid);
}

// A run on the uniform `grid`, as the driver makes it.
inline BuiltRun build_grid_run(const Grid& grid, const Function& fn = sine()) {
    return build_run(run_knots(grid, fn), &grid, fn);
}

// What print_run writes for `run`.
inline std::string printed_run(const BuiltRun& run) {
    return capture_stdout([&] { print_run(run.knots, run.set, run.samples); });
}

// What print_coeff_table writes for `s`.
inline std::string printed_table(const splines::PiecewisePolynomial& s) {
    return capture_stdout([&] { print_coeff_table(s); });
}

// Every sample point of `run`, in order.
inline std::vector<SamplePoint> points_of(const BuiltRun& run) {
    return listed_points(run.knots, run.set, run.samples);
}
