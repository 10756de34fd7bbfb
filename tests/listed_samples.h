// The sample points of a run evaluated one after another into a list, for
// tests that hold them against each other or against a file.
#pragma once

#include <vector>

#include "accuracy.h"

inline std::vector<SamplePoint> listed_points(const Knots& knots, const SplineList& set,
                                              const Samples& samples) {
    SampleReader reader(knots, set, samples);
    std::vector<SamplePoint> points;
    for (std::size_t k = 0; k < reader.size(); ++k) {
        points.push_back(reader.point(k));
    }
    return points;
}
