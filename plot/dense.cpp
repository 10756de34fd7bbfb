#include "dense.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "scene.h"

namespace plot_detail {

namespace {

// Dense points: on the typed grid each piece gets at least 32, more on
// coarse grids so that every curve has about 1600; on other nodes each
// piece its share of 1600 by width, and at least 32. Beyond 2048 pieces the
// least count falls so that all pieces together take about 65536 points,
// but never below 2: a piece's midpoint is where its error is seen.
constexpr int CURVE_POINTS = 1600;
constexpr int LEAST_POINTS_PER_PIECE = 32;
constexpr std::size_t DENSE_POINTS_BUDGET = 65536;
constexpr int FEWEST_POINTS_PER_PIECE = 2;

// A curve with at most this many points is drawn through every one; a
// denser one is reduced per column (curves.h).
constexpr std::size_t WHOLE_CURVE_POINTS = 4 * CURVE_COLUMNS;

// Errors are drawn over at most this many decades below the largest.
constexpr int ERROR_DECADES = 16;

// The dense points: where each curve is evaluated, piece by piece, and on
// the stretches of the shown span beyond the nodes, each its share of the
// points by width, on the end pieces.
class DensePoints {
public:
    DensePoints(const Knots& knots, bool typed_grid, const ShownSpan& shown)
        : knots_(knots), typed_grid_(typed_grid) {
        const std::size_t pieces = knots.pieces();
        least_ = pieces * LEAST_POINTS_PER_PIECE <= DENSE_POINTS_BUDGET
                     ? LEAST_POINTS_PER_PIECE
                     : std::max<int>(FEWEST_POINTS_PER_PIECE,
                                     static_cast<int>(DENSE_POINTS_BUDGET / pieces));
        const int intervals = static_cast<int>(std::min<std::size_t>(pieces, CURVE_POINTS));
        grid_points_ = std::max(least_, (CURVE_POINTS + intervals - 1) / intervals);
        span_ = knots.x().back() - knots.x().front();
        const double whole = shown.last - shown.first;
        first_ = shown.first;
        right_end_ = knots.x()[pieces - 1] + knots.width(pieces - 1);
        before_width_ = knots.x().front() - shown.first;
        after_width_ = shown.last - right_end_;
        before_ = stretch_points(before_width_, whole);
        after_ = stretch_points(after_width_, whole);
    }

    // Points of piece i: i's left end and those after it, its right end too
    // for the last piece.
    int of_piece(std::size_t i) const {
        if (typed_grid_) {
            return grid_points_;
        }
        const double share = knots_.width(i) / span_;
        return std::max(least_, static_cast<int>(std::ceil(CURVE_POINTS * std::min(share, 1.0))));
    }

    std::size_t count() const {
        std::size_t total = 1 + static_cast<std::size_t>(before_ + after_);
        for (std::size_t i = 0; i < knots_.pieces(); ++i) {
            total += static_cast<std::size_t>(of_piece(i));
        }
        return total;
    }

    // Calls visit(piece, x, t) for every dense point, left to right; a node
    // shared by two pieces is taken once, from the piece on its right. Left
    // of the nodes the points lie on the first piece (t < 0), right of them
    // on the last.
    template <class Visit>
    void visit(Visit visit) const {
        const std::size_t pieces = knots_.pieces();
        const double x0 = knots_.x().front();
        for (int j = 0; j < before_; ++j) {
            const double x = first_ + static_cast<double>(j) * (before_width_ / before_);
            visit(std::size_t{0}, x, x - x0);
        }
        for (std::size_t pos = 0; pos < pieces; ++pos) {
            const int K = of_piece(pos);
            const int last = pos + 1 == pieces ? K : K - 1;
            const double left = knots_.x()[pos];
            const double step = knots_.width(pos) / K;
            for (int j = 0; j <= last; ++j) {
                const double x = left + static_cast<double>(j) * step;
                visit(pos, x, x - left);
            }
        }
        const double last_left = knots_.x()[pieces - 1];
        for (int j = 1; j <= after_; ++j) {
            const double x = right_end_ + static_cast<double>(j) * (after_width_ / after_);
            visit(pieces - 1, x, x - last_left);
        }
    }

private:
    // Points on a stretch `width` wide of a shown span `whole` wide.
    int stretch_points(double width, double whole) const {
        if (!(width > 0)) {
            return 0;
        }
        return std::max(least_, static_cast<int>(std::ceil(CURVE_POINTS * std::min(width / whole, 1.0))));
    }

    const Knots& knots_;
    bool typed_grid_;
    int least_;
    int grid_points_;
    double span_;
    double first_ = 0.0;
    double right_end_ = 0.0;
    double before_width_ = 0.0;
    double after_width_ = 0.0;
    int before_ = 0;  // points left of the nodes
    int after_ = 0;   // and right of them
};

// The least and largest finite values seen.
struct Range {
    double lo = INFINITY;
    double hi = -INFINITY;
    void add(double v) {
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    bool empty() const { return !(lo <= hi); }
};

// What node i's mark stands at; for a table's derivative, at the last
// node from the last piece.
double node_value(const PlotData& data, std::size_t i) {
    const int order = shown_derivative(data);
    if (data.fn != nullptr) {
        return function_value(data, data.knots->x()[i]);
    }
    if (data.node_values != nullptr && order == 0) {
        return data.node_values[i];
    }
    const splines::PiecewisePolynomial& s = data.splines->front().spline;
    const std::size_t pieces = data.knots->pieces();
    return i < pieces ? s.piece_derivative(i, 0.0, order)
                      : s.piece_derivative(pieces - 1, data.knots->width(pieces - 1), order);
}

// A node's circle, its stroke included, is this many pixels across: a node
// whose centre lies nearer than this to a neighbour's would hide it.
constexpr double NODE_MARK_SIZE = 8.5;

}  // namespace

int shown_derivative(const PlotData& data) { return data.samples->derivative; }

std::string primes_of(int order) { return std::string(static_cast<std::size_t>(order), '\''); }

double function_value(const PlotData& data, double x) {
    switch (shown_derivative(data)) {
    case 1:
        return df(*data.fn, x);
    case 2:
        return d2f(*data.fn, x);
    case 3:
        return d3f(*data.fn, x);
    default:
        return f(*data.fn, x);
    }
}

ShownSpan shown_span(const PlotData& data) {
    ShownSpan shown{data.knots->x().front(), data.knots->x().back()};
    const SamplePlaces& places = data.samples->places;
    if (places.is_given()) {
        for (std::size_t k = 0; k < places.size(); ++k) {
            const double x = places.at(*data.knots, k).x;
            shown.first = std::min(shown.first, x);
            shown.last = std::max(shown.last, x);
        }
    }
    return shown;
}

std::vector<double> node_values(const PlotData& data) {
    std::vector<double> values(data.knots->x().size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = node_value(data, i);
    }
    return values;
}

NodeMarks node_marks(const PlotData& data, std::vector<double> value, const AxisMap& x, const AxisMap& range) {
    const std::vector<double>& nodes = data.knots->x();
    const std::size_t n = nodes.size();
    const AxisMap values{range.lo, range.hi, VALUES_HEIGHT, 0.0};
    NodeMarks marks;
    marks.value = std::move(value);
    marks.tick.assign(n, false);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double dx = to_pixel(x, nodes[i + 1] - nodes[0]) - to_pixel(x, nodes[i] - nodes[0]);
        if (dx >= NODE_MARK_SIZE) {
            continue;
        }
        double distance = dx;
        if (std::isfinite(marks.value[i]) && std::isfinite(marks.value[i + 1])) {
            distance = std::hypot(dx, to_pixel(values, marks.value[i + 1]) - to_pixel(values, marks.value[i]));
        }
        if (distance < NODE_MARK_SIZE) {
            marks.tick[i] = true;
            marks.tick[i + 1] = true;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const double v = marks.value[i];
        if (marks.tick[i]) {
            marks.ticks = true;
        } else if (std::isfinite(v) && v >= range.lo && v <= range.hi) {
            marks.circles = true;
        }
    }
    return marks;
}

// The largest value the value axis holds: its span, margins and all, stays
// a finite double; curves beyond are cut at the frame.
namespace {

constexpr double LARGEST_SHOWN = std::numeric_limits<double>::max() / 4;

// The value range: from the values at the nodes and the sample points (the
// core), widened to hold every dense value that lies within one core span
// beyond it; values further out (a pole) are cut at the frame. Then a
// margin of 6% on either side.
AxisMap value_range(const Range& core, const Range& dense_near) {
    double low = std::max(std::min(core.lo, dense_near.lo), -LARGEST_SHOWN);
    double high = std::min(std::max(core.hi, dense_near.hi), LARGEST_SHOWN);
    if (!(low <= high)) {
        low = -1;
        high = 1;
    }
    double margin = (high - low) * 0.06;
    if (!(margin > 0)) {
        margin = low != 0 ? std::fabs(low) * 0.1 : 1.0;
    }
    return {low - margin, high + margin, 0, 0};
}

}  // namespace

Gathered gather(const PlotData& data, const ShownSpan& shown, const std::vector<double>& nodes) {
    const Knots& knots = *data.knots;
    const SplineList& list = *data.splines;
    const bool function = data.fn != nullptr;
    const DensePoints dense(knots, data.nodes == PlotNodes::grid, shown);
    const double span = shown.last - shown.first;
    const double x_first = shown.first;
    const int curves = curve_of(list.size());
    const int order = shown_derivative(data);

    Range core;
    for (const double v : nodes) {
        core.add(v);
    }
    SampleReader samples(knots, list, *data.samples);
    for (std::size_t k = 0; k < samples.size(); ++k) {
        const SamplePoint p = samples.point(k);
        if (function) {
            core.add(p.F);
        }
        for (std::size_t s = 0; s < list.size(); ++s) {
            core.add(p.S[s]);
        }
    }
    double reach = core.hi - core.lo;
    if (!(reach > 0)) {
        reach = core.empty() || core.lo == 0 ? 1.0 : std::fabs(core.lo);
    }
    const double near_lo = core.lo - reach;
    const double near_hi = core.hi + reach;

    Gathered g{dense.count(), {}, {}, {}, 0, 0, false};
    const bool whole = g.dense_points <= WHOLE_CURVE_POINTS;
    for (int curve = 0; curve < curves; ++curve) {
        g.values.emplace_back(whole, span);
    }
    for (int curve = curve_of(0); curve < curves; ++curve) {
        g.lower.emplace_back(span);
    }
    Range dense_near;
    dense.visit([&](std::size_t pos, double x, double t) {
        double v[1 + MOST_SPLINES];
        v[CURVE_F] = function ? function_value(data, x) : 0.0;
        for (std::size_t s = 0; s < list.size(); ++s) {
            v[curve_of(s)] = order == 0 ? list[s].spline.piece_value(pos, t)
                                        : list[s].spline.piece_derivative(pos, t, order);
        }
        const double offset = x - x_first;
        for (int curve = function ? CURVE_F : curve_of(0); curve < curves; ++curve) {
            if (v[curve] >= near_lo && v[curve] <= near_hi) {
                dense_near.add(v[curve]);
            }
            g.values[static_cast<std::size_t>(curve)].add(offset, v[curve]);
        }
        for (int curve = curve_of(0); curve < curves; ++curve) {
            // |F - S| as sample_error forms it; without a function, how far
            // the other splines part from the first (S3).
            const double e = function ? std::fabs(v[CURVE_F] - v[curve]) : std::fabs(v[curve] - v[curve_of(0)]);
            if (function || curve != curve_of(0)) {
                g.lower[spline_of(curve)].add(offset, e);
            }
        }
    });
    g.values_gap = function && g.values[CURVE_F].had_gap();
    for (const BandReducer& band : g.lower) {
        g.values_gap = g.values_gap || band.had_gap();
    }
    g.value_range = value_range(core, dense_near);

    // Errors: whole decades from the smallest error above zero (at most
    // ERROR_DECADES below the largest) up to the largest.
    double largest = 0.0;
    double smallest = INFINITY;
    for (const BandReducer& band : g.lower) {
        largest = std::max(largest, band.largest());
        if (band.smallest_above_zero() > 0) {
            smallest = std::min(smallest, band.smallest_above_zero());
        }
    }
    g.top_decade = 0;
    g.floor_decade = -ERROR_DECADES;
    if (largest > 0) {
        g.top_decade = std::ceil(std::log10(largest));
        g.floor_decade = std::floor(std::log10(smallest));
        g.floor_decade = std::max(g.floor_decade, g.top_decade - ERROR_DECADES);
        if (g.floor_decade >= g.top_decade) {
            g.floor_decade = g.top_decade - 1;
        }
    }
    return g;
}

}  // namespace plot_detail
