// The splines of a run, each with the names it goes by: the list that the
// report, the data files, the picture and the order study loop over, in
// the order the run prints them. A spline added to the run, or one left
// out, is a change to the list, not to its readers.
#pragma once

#include <cstddef>
#include <vector>

#include <splines/piecewise.h>

#include "messages.h"

struct NamedSpline {
    const char* label;  // "S3": the report's, the files' and the picture's name for it
    Message header;     // the line the report writes above its coefficient matrix
    splines::PiecewisePolynomial spline;
};

using SplineList = std::vector<NamedSpline>;

// The most splines a run may have: the per-point records of the samples
// and the study hold this many values.
constexpr std::size_t MOST_SPLINES = 8;

// Which splines a run builds: bit i stands for the i-th of the run's usual
// order (S3, S3H, S2), the bits of --splines. A builder leaves the others
// out of its list.
constexpr unsigned EVERY_SPLINE = ~0u;

// True when `chosen` keeps the spline at `position` of the usual order.
constexpr bool keeps_spline(unsigned chosen, unsigned position) {
    return ((chosen >> position) & 1u) != 0;
}
