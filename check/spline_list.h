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

// The splines a run may have, in the order the output keeps them. S3s, the
// smoothing spline, is a table's only, with --smooth.
enum class SplineName { S3, S3H, S2, S3s, count };

// The name of each, as the output shows it and --splines takes it.
constexpr const char* SPLINE_LABELS[] = {"S3", "S3H", "S2", "S3s"};
static_assert(sizeof SPLINE_LABELS / sizeof SPLINE_LABELS[0] ==
                  static_cast<std::size_t>(SplineName::count),
              "a spline without its label");

constexpr const char* spline_label(SplineName name) {
    return SPLINE_LABELS[static_cast<std::size_t>(name)];
}

// Which splines a run builds, as bits: spline_bit(name) for each (the bits
// of --splines). A builder leaves the others out of its list.
constexpr unsigned spline_bit(SplineName name) { return 1u << static_cast<unsigned>(name); }

constexpr unsigned EVERY_SPLINE = ~0u;

// True when `chosen` keeps the spline `name`.
constexpr bool keeps_spline(unsigned chosen, SplineName name) {
    return (chosen & spline_bit(name)) != 0;
}
