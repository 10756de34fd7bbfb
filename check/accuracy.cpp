#include "accuracy.h"

int find_interval(const Knots& knots, double x, std::size_t from) {
    const std::vector<double>& nodes = knots.x();
    for (std::size_t pos = from; pos < knots.pieces(); ++pos) {
        if (nodes[pos] <= x && x < knots.right_end(pos)) {
            return static_cast<int>(pos);
        }
    }
    return -1;
}

SamplePlaces::SamplePlaces(const Knots& knots, const Grid* walk) : on_walk_(walk != nullptr) {
    if (walk == nullptr) {
        count_ = 2 * knots.pieces() - 1;
        return;
    }
    // A point meant to be a node may land just beside it: the piece it
    // falls into is decided afresh for every point. The walk moves by more
    // than h/4, so no piece holds more than four points.
    //
    // The search for a point starts at the piece of the point before it:
    // no earlier piece can hold it. A point x' that lies in piece p but in
    // no piece q < p lies beyond the left end of each such q (x_q < x_p <=
    // x'), so at or beyond its right end; so does every later point x > x'.
    const std::size_t most = 4 * knots.pieces();
    walk_.reserve(most);
    std::size_t from = 0;
    for (double x = first_sample_point(*walk); x <= sweep_end(*walk) && walk_.size() < most;
         x = next_sample_point(*walk, x)) {
        const int pos = find_interval(knots, x, from);
        if (pos >= 0) {
            from = static_cast<std::size_t>(pos);
            walk_.push_back(SamplePlace{x, from});
        }
    }
    count_ = walk_.size();
}

SampleReader::SampleReader(const Knots& knots, const SplineList& list, const Samples& samples)
    : knots_(knots), list_(list), samples_(samples) {}

SamplePoint SampleReader::point(std::size_t k) const {
    UndefinedPoint unused;
    return point(k, unused);
}

SamplePoint SampleReader::point(std::size_t k, UndefinedPoint& undefined) const {
    const SamplePlace place = samples_.places.at(knots_, k);
    SamplePoint p;
    const double t = place.x - knots_.x()[place.piece];
    p.x = place.x;
    p.F = samples_.has_function ? f(samples_.function, place.x, undefined) : 0.0;
    for (std::size_t s = 0; s < list_.size(); ++s) {
        p.S[s] = list_[s].spline.piece_value(place.piece, t);
    }
    return p;
}

Samples sample_splines(const Function* fn, const Knots& knots, const SplineList& list,
                       const Grid* walk, const Progress& progress) {
    Samples samples;
    samples.places = SamplePlaces(knots, walk);
    samples.has_function = fn != nullptr;
    if (fn != nullptr) {
        samples.function = *fn;
    }
    SampleReader reader(knots, list, samples);
    const std::size_t count = reader.size();
    const std::size_t splines = list.size();
    double sum[MOST_SPLINES] = {};
    for (std::size_t k = 0; k < count; ++k) {
        if (k % PROGRESS_STRIDE == 0) {
            progress.advance(k, count);
        }
        const SamplePoint p = reader.point(k, samples.undefined);
        samples.finite = samples.finite && std::isfinite(p.F);
        for (std::size_t s = 0; s < splines; ++s) {
            const double error = sample_error(p, s);
            samples.finite = samples.finite && std::isfinite(p.S[s]) && std::isfinite(error);
            sum[s] += error;
        }
    }
    progress.advance(count, count);
    samples.has_means = fn != nullptr && count > 0;
    samples.means.assign(splines, 0.0);
    for (std::size_t s = 0; s < splines && samples.has_means; ++s) {
        samples.means[s] = sum[s] / static_cast<double>(count);
        samples.finite = samples.finite && std::isfinite(samples.means[s]);
    }
    return samples;
}
