#include "accuracy.h"

#include <utility>

std::size_t piece_near(const std::vector<double>& nodes, double x, std::size_t hint) {
    const std::size_t last = nodes.size() - 2;  // the last piece
    std::size_t lo = hint < last ? hint : last;
    // Bracket x as nodes[lo] <= x < nodes[hi], where hi = last + 1 stands
    // for "beyond the last piece's start" and is never read.
    std::size_t hi = lo + 1;
    if (nodes[lo] <= x) {
        for (std::size_t step = 1; hi <= last && nodes[hi] <= x; step *= 2) {
            lo = hi;
            hi = last + 1 - lo > step ? lo + step : last + 1;
        }
    } else {
        hi = lo;
        for (std::size_t step = 1;; step *= 2) {
            lo = hi > step ? hi - step : 0;
            if (nodes[lo] <= x) {
                break;
            }
            if (lo == 0) {
                return 0;  // left of the nodes (or NaN): the first piece
            }
            hi = lo;
        }
    }
    while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (nodes[mid] <= x) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return lo;
}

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

SamplePlaces SamplePlaces::given(std::vector<double> points) {
    SamplePlaces places;
    places.count_ = points.size();
    places.given_ = std::move(points);
    return places;
}

SampleReader::SampleReader(const Knots& knots, const SplineList& list, const Samples& samples)
    : knots_(knots), list_(list), samples_(samples), function_(samples.function) {}

namespace {

// F^(K) at x: f, f', f'' or f''' of the exact derivatives.
double function_derivative(const Function& fn, double x, int order) {
    switch (order) {
    case 1:
        return df(fn, x);
    case 2:
        return d2f(fn, x);
    case 3:
        return d3f(fn, x);
    default:
        return f(fn, x);
    }
}

}  // namespace

SamplePoint SampleReader::point(std::size_t k) {
    const SamplePlace place = samples_.places.at(knots_, k, hint_);
    const std::vector<double>& x = knots_.x();
    const int order = samples_.derivative;
    SamplePoint p;
    const double t = place.x - x[place.piece];
    p.x = place.x;
    p.F = samples_.has_function ? function_derivative(function_, place.x, order) : 0.0;
    for (std::size_t s = 0; s < list_.size(); ++s) {
        p.S[s] = order == 0 ? list_[s].spline.piece_value(place.piece, t)
                            : list_[s].spline.piece_derivative(place.piece, t, order);
    }
    p.extrapolated = samples_.places.is_given() && (place.x < x.front() || place.x > x.back());
    return p;
}

Samples sample_splines(const Function* fn, const Knots& knots, const SplineList& list,
                       const Grid* walk, const Progress& progress) {
    return sample_splines_at(fn, knots, list, SamplePlaces(knots, walk), 0, progress);
}

Samples sample_splines_at(const Function* fn, const Knots& knots, const SplineList& list,
                          SamplePlaces places, int derivative, const Progress& progress) {
    Samples samples;
    samples.places = std::move(places);
    samples.derivative = derivative;
    samples.has_function = fn != nullptr;
    if (fn != nullptr) {
        samples.function = *fn;
        samples.function.undefined = UndefinedPoint{false, 0.0, 0};
    }
    SampleReader reader(knots, list, samples);
    const std::size_t count = reader.size();
    const std::size_t splines = list.size();
    double sum[MOST_SPLINES] = {};
    for (std::size_t k = 0; k < count; ++k) {
        if (k % PROGRESS_STRIDE == 0) {
            progress.advance(k, count);
        }
        const SamplePoint p = reader.point(k);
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
    if (fn != nullptr) {
        merge_undefined(fn->undefined, reader.undefined());
    }
    return samples;
}
