#include "accuracy.h"

#include <algorithm>
#include <utility>

namespace {

// The last i in [lo, hi) with nodes[i] <= x (lo where there is none), by
// bisection.
std::size_t bisect(const std::vector<double>& nodes, double x, std::size_t lo, std::size_t hi) {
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

// The piece that evaluates x, as splines::PiecewisePolynomial::piece_of
// gives it: the last i with x_i <= x, kept to 0 .. pieces - 1 (so a point
// beyond the nodes takes the end piece). The search starts from the piece
// `hint` and widens by doubling steps before it bisects: O(log d) for a
// point d pieces away, so points in order take one merge pass in all and
// points in any order O(log n) each.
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
    return bisect(nodes, x, lo, hi);
}

// Index of the first piece pos >= `from` with x_pos <= x < right_end(pos),
// or -1 if x lies in none of them. Every comparison is made afresh, in
// increasing order.
int find_interval(const Knots& knots, double x, std::size_t from) {
    const std::vector<double>& nodes = knots.x();
    for (std::size_t pos = from; pos < knots.pieces(); ++pos) {
        if (nodes[pos] <= x && x < knots.right_end(pos)) {
            return static_cast<int>(pos);
        }
    }
    return -1;
}

}  // namespace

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

namespace {

// Pieces of the nodes per bucket of PieceIndex.
constexpr std::size_t PIECES_PER_BUCKET = 8;

// Where the bisection of a point begins: the span [x_0, x_{n-1}] cut into
// B equal buckets, and for each edge the piece that holds it, so that the
// piece of a point in bucket j lies among first[j] .. first[j + 1]. For
// nodes spread about evenly a bucket holds a few pieces, and the
// bisection of a point over them reads a cache line or two of the nodes
// instead of some log2(n) lines far apart. The bucket a point's arithmetic
// gives is checked against the nodes before it is trusted; where it does
// not hold the point (rounding at an edge, a point beyond the nodes) the
// bisection runs over all pieces. Either way the piece is the last i with
// x_i <= x, kept to the pieces, and O(log n) comparisons find it.
class PieceIndex {
public:
    explicit PieceIndex(const std::vector<double>& nodes) : nodes_(nodes) {
        const std::size_t pieces = nodes.size() - 1;
        const std::size_t buckets = std::max<std::size_t>(1, pieces / PIECES_PER_BUCKET);
        const double x0 = nodes.front();
        const double span = nodes.back() - x0;
        scale_ = static_cast<double>(buckets) / span;
        if (!(std::isfinite(scale_) && scale_ > 0)) {
            return;  // no buckets: every point bisects all pieces
        }
        first_.resize(buckets + 1);
        std::size_t piece = 0;
        for (std::size_t j = 0; j <= buckets; ++j) {
            const double edge = x0 + span * (static_cast<double>(j) / static_cast<double>(buckets));
            while (piece + 1 < pieces && nodes[piece + 1] <= edge) {
                ++piece;
            }
            first_[j] = piece;
        }
    }

    std::size_t piece(double x) const {
        const std::size_t last_node = nodes_.size() - 1;
        if (!first_.empty()) {
            const double t = (x - nodes_.front()) * scale_;
            const std::size_t buckets = first_.size() - 1;
            const std::size_t j = !(t >= 0) ? 0 : t >= static_cast<double>(buckets) ? buckets - 1
                                                                                  : static_cast<std::size_t>(t);
            const std::size_t lo = first_[j];
            const std::size_t hi = std::min(first_[j + 1] + 1, last_node);
            if ((lo == 0 || nodes_[lo] <= x) && (hi == last_node || x < nodes_[hi])) {
                return bisect(nodes_, x, lo, hi);
            }
        }
        return bisect(nodes_, x, 0, last_node);
    }

private:
    const std::vector<double>& nodes_;
    double scale_ = 0.0;
    std::vector<std::size_t> first_;
};

// True when `points` never fall (rises) or never rise.
bool monotone(const std::vector<double>& points, bool rising) {
    for (std::size_t k = 1; k < points.size(); ++k) {
        if (rising ? points[k] < points[k - 1] : points[k] > points[k - 1]) {
            return false;
        }
    }
    return true;
}

}  // namespace

SamplePlaces SamplePlaces::given(const Knots& knots, std::vector<double> points) {
    const std::vector<double>& nodes = knots.x();
    SamplePlaces places;
    places.count_ = points.size();
    places.given_piece_.resize(points.size(), knots.pieces());
    if (monotone(points, true) || monotone(points, false)) {
        // Each search starts from the piece before: all of them together
        // walk the nodes once.
        std::size_t piece = 0;
        for (std::size_t k = 0; k < points.size(); ++k) {
            piece = piece_near(nodes, points[k], piece);
            places.given_piece_.set(k, piece);
        }
    } else {
        const PieceIndex index(nodes);
        for (std::size_t k = 0; k < points.size(); ++k) {
            places.given_piece_.set(k, index.piece(points[k]));
        }
    }
    places.given_ = std::move(points);
    return places;
}

SampleReader::SampleReader(const Knots& knots, const SplineList& list, const Samples& samples)
    : knots_(knots), list_(list), samples_(samples) {}

namespace {

// F^(K) at x: f, f', f'' or f''' of the exact derivatives.
double function_derivative(const Function& fn, double x, int order, UndefinedPoint& undefined) {
    switch (order) {
    case 1:
        return df(fn, x, undefined);
    case 2:
        return d2f(fn, x, undefined);
    case 3:
        return d3f(fn, x, undefined);
    default:
        return f(fn, x, undefined);
    }
}

// Given points lie in no order: what point k + PREFETCH_AHEAD reads is
// asked for ahead, so that the memory works on several points at once.
constexpr std::size_t PREFETCH_AHEAD = 16;

}  // namespace

SamplePoint SampleReader::point(std::size_t k) const {
    UndefinedPoint unused;
    return point(k, unused);
}

SamplePoint SampleReader::point(std::size_t k, UndefinedPoint& undefined) const {
    const SamplePlace place = samples_.places.at(knots_, k);
    const std::vector<double>& x = knots_.x();
#if defined(__GNUC__)
    if (samples_.places.is_given() && k + PREFETCH_AHEAD < samples_.places.size()) {
        const std::size_t ahead = samples_.places.given_piece(k + PREFETCH_AHEAD);
        __builtin_prefetch(&x[ahead]);
        for (const NamedSpline& spline : list_) {
            // The piece's coefficients may straddle two cache lines.
            const double* a = spline.spline.piece_coefficients(ahead);
            __builtin_prefetch(a);
            __builtin_prefetch(a + spline.spline.degree());
        }
    }
#endif
    const int order = samples_.derivative;
    SamplePoint p;
    const double t = place.x - x[place.piece];
    p.x = place.x;
    p.F = samples_.has_function ? function_derivative(samples_.function, place.x, order, undefined)
                                : 0.0;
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
    }
    const SampleReader reader(knots, list, samples);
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
