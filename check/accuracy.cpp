#include "accuracy.h"

#include <utility>

int find_interval(const Knots& knots, double x) {
    for (std::size_t pos = 0; pos < knots.pieces(); ++pos) {
        if (knots.x[pos] <= x && x < knots.right_end(pos)) {
            return static_cast<int>(pos);
        }
    }
    return -1;
}

namespace {

// The most places of a run: 2n - 3 on a node set; on the walk, which moves
// by more than h/4, no piece holds more than four points.
std::size_t most_places(const Knots& knots, const Grid* walk) {
    return walk != nullptr ? 4 * knots.pieces() : 2 * knots.pieces() - 1;
}

// Calls visit(place) for every place of sample_places, in its order.
template <class Visit>
void for_each_place(const Knots& knots, const Grid* walk, Visit visit) {
    if (walk != nullptr) {
        // A point meant to be a node may land just beside it: the piece it
        // falls into is decided afresh for every point.
        const std::size_t most = most_places(knots, walk);
        std::size_t count = 0;
        for (double x = first_sample_point(*walk); x <= sweep_end(*walk) && count < most;
             x = next_sample_point(*walk, x)) {
            const int pos = find_interval(knots, x);
            if (pos >= 0) {
                visit(SamplePlace{x, static_cast<std::size_t>(pos)});
                ++count;
            }
        }
        return;
    }
    const std::size_t pieces = knots.pieces();
    for (std::size_t i = 0; i < pieces; ++i) {
        if (i > 0) {
            visit(SamplePlace{knots.x[i], i});
        }
        visit(SamplePlace{knots.x[i] + (knots.x[i + 1] - knots.x[i]) * 0.5, i});
    }
}

// Samples gathered point by point: the errors summed in the points' order,
// each sum divided by the count once at the end.
class SampleSweep {
public:
    SampleSweep(const Function* fn, const Knots& knots, const SplineSet& set, std::size_t expected,
                const Progress& progress)
        : fn_(fn), knots_(knots), set_(set), expected_(expected), progress_(progress) {
        samples_.has_function = fn != nullptr;
        samples_.points.reserve(expected);
    }

    void add(const SamplePlace& place) {
        const std::size_t k = samples_.points.size();
        if (k % PROGRESS_STRIDE == 0) {
            progress_.advance(k, expected_);
        }
        SamplePoint p;
        const double t = place.x - knots_.x[place.piece];
        p.x = place.x;
        p.F = fn_ != nullptr ? f(*fn_, place.x) : 0.0;
        for (int s = 0; s < SPLINE_COUNT; ++s) {
            p.S[s] = piece_value(set_.s[s], place.piece, t);
            sum_[s] += sample_error(p, s);
        }
        samples_.points.push_back(p);
    }

    Samples finish() {
        const std::size_t count = samples_.points.size();
        progress_.advance(count, count);
        samples_.has_means = fn_ != nullptr && count > 0;
        for (int s = 0; s < SPLINE_COUNT && samples_.has_means; ++s) {
            samples_.means[s] = sum_[s] / static_cast<double>(count);
        }
        return std::move(samples_);
    }

private:
    const Function* fn_;
    const Knots& knots_;
    const SplineSet& set_;
    std::size_t expected_;
    const Progress& progress_;
    Samples samples_;
    double sum_[SPLINE_COUNT] = {0.0, 0.0, 0.0};
};

}  // namespace

std::vector<SamplePlace> sample_places(const Knots& knots, const Grid* walk) {
    std::vector<SamplePlace> places;
    places.reserve(walk != nullptr ? 0 : most_places(knots, walk));
    for_each_place(knots, walk, [&](const SamplePlace& place) { places.push_back(place); });
    return places;
}

Samples evaluate_samples(const Function* fn, const Knots& knots, const SplineSet& set,
                         const std::vector<SamplePlace>& places, const Progress& progress) {
    SampleSweep sweep(fn, knots, set, places.size(), progress);
    for (const SamplePlace& place : places) {
        sweep.add(place);
    }
    return sweep.finish();
}

Samples sample_splines(const Function* fn, const Knots& knots, const SplineSet& set,
                       const Grid* walk, const Progress& progress) {
    SampleSweep sweep(fn, knots, set, most_places(knots, walk), progress);
    for_each_place(knots, walk, [&](const SamplePlace& place) { sweep.add(place); });
    return sweep.finish();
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
