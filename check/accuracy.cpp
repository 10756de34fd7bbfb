#include "accuracy.h"

int find_interval(const Knots& knots, double x) {
    for (std::size_t pos = 0; pos < knots.pieces(); ++pos) {
        if (knots.x[pos] <= x && x < knots.right_end(pos)) {
            return static_cast<int>(pos);
        }
    }
    return -1;
}

std::vector<SamplePlace> sample_places(const Knots& knots, const Grid* walk) {
    std::vector<SamplePlace> places;
    if (walk != nullptr) {
        // A point meant to be a node may land just beside it: the piece it
        // falls into is decided afresh for every point. The walk moves by
        // more than h/4, so no piece holds more than four points.
        const std::size_t most = 4 * knots.pieces();
        for (double x = first_sample_point(*walk); x <= sweep_end(*walk) && places.size() < most;
             x = next_sample_point(*walk, x)) {
            const int pos = find_interval(knots, x);
            if (pos >= 0) {
                places.push_back({x, static_cast<std::size_t>(pos)});
            }
        }
        return places;
    }
    const std::size_t pieces = knots.pieces();
    places.reserve(2 * pieces - 1);
    for (std::size_t i = 0; i < pieces; ++i) {
        if (i > 0) {
            places.push_back({knots.x[i], i});
        }
        places.push_back({knots.x[i] + (knots.x[i + 1] - knots.x[i]) * 0.5, i});
    }
    return places;
}

Samples evaluate_samples(const Function* fn, const Knots& knots, const SplineSet& set,
                         const std::vector<SamplePlace>& places) {
    Samples samples;
    samples.has_function = fn != nullptr;
    samples.points.resize(places.size());
    double sum[SPLINE_COUNT] = {0.0, 0.0, 0.0};
    for (std::size_t k = 0; k < places.size(); ++k) {
        const SamplePlace& place = places[k];
        SamplePoint& p = samples.points[k];
        const double t = place.x - knots.x[place.piece];
        p.x = place.x;
        p.F = fn != nullptr ? f(*fn, place.x) : 0.0;
        for (int s = 0; s < SPLINE_COUNT; ++s) {
            p.S[s] = piece_value(set.s[s], place.piece, t);
            sum[s] += sample_error(p, s);
        }
    }
    samples.has_means = fn != nullptr && !places.empty();
    for (int s = 0; s < SPLINE_COUNT && samples.has_means; ++s) {
        samples.means[s] = sum[s] / static_cast<double>(places.size());
    }
    return samples;
}

bool samples_finite(const Samples& samples) {
    for (const SamplePoint& p : samples.points) {
        if (!std::isfinite(p.F)) {
            return false;
        }
        for (int s = 0; s < SPLINE_COUNT; ++s) {
            if (!std::isfinite(p.S[s]) || !std::isfinite(sample_error(p, s))) {
                return false;
            }
        }
    }
    for (int s = 0; s < SPLINE_COUNT && samples.has_means; ++s) {
        if (!std::isfinite(samples.means[s])) {
            return false;
        }
    }
    return true;
}
