#include "sampling.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include <splines/builders.h>
#include <splines/pieces.h>

#include "formed_grid.h"

namespace {

// Gives the memory of `v` back (clear() may keep it).
void release(std::vector<double>& v) { std::vector<double>().swap(v); }

// The function's values and slopes at the ends of every piece, and the
// widths. On a node set the pieces share their ends, so one array of
// values serves both sides; the formed grid of sin x has arrays of its own
// for each side (formed_grid.h).
struct Sampled {
    FormedSamples formed;
    std::vector<double> w;
    std::vector<double> y, d;  // node values and slopes of a node set
    splines::PieceValues pieces;
    const double* dl;
    const double* dr;
    double* last_value;  // the value at the right end of the last piece
};

void sample_node_set(const Function& fn, const Knots& knots, Sampled& s, UndefinedPoint& undefined) {
    const std::vector<double>& x = knots.x();
    const std::size_t n = x.size();
    s.y.resize(n);
    s.d.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        s.y[i] = f(fn, x[i], undefined);
        s.d[i] = df(fn, x[i], undefined);
    }
    s.w = piece_widths(knots);
    s.pieces = {knots.nodes, s.w.data(), s.y.data(), s.y.data() + 1};
    s.dl = s.d.data();
    s.dr = s.d.data() + 1;
    s.last_value = &s.y.back();
}

// The scale that periodic ends measure f(b) - f(a) against: the largest
// |f| and |f'|·w at the two ends of every piece of width w. Where the
// nodes fall at zeros of a periodic f, the values are rounding noise but
// the slopes times the widths are not; scaling x scales f' and w apart and
// leaves the product as it was.
double periodic_scale(const Sampled& s, std::size_t pieces) {
    double largest = 0.0;
    for (std::size_t i = 0; i < pieces; ++i) {
        const double w = s.pieces.widths[i];
        for (const double term : {s.pieces.left[i], s.pieces.right[i], s.dl[i] * w, s.dr[i] * w}) {
            largest = std::max(largest, std::fabs(term));
        }
    }
    return largest;
}

void sample(const Function& fn, const Knots& knots, Sampled& s, UndefinedPoint& undefined) {
    if (!knots.is_formed()) {
        sample_node_set(fn, knots, s, undefined);
        return;
    }
    s.formed = sample_formed_grid(fn, knots, undefined);
    FormedSamples& formed = s.formed;
    s.pieces = {knots.nodes, formed.w.data(), formed.left.data(), formed.right.data(),
                formed.ahead.data()};
    s.dl = formed.slope_left.data();
    s.dr = formed.slope_right.data();
    s.last_value = &formed.right.back();
}

bool all_finite(const double* v, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(v[i])) {
            return false;
        }
    }
    return true;
}

// Every value and slope the builders will read, and the ends' values.
bool sampled_finite(const Sampled& s, std::size_t pieces, const double (&ends)[2]) {
    const splines::PieceValues& p = s.pieces;
    return all_finite(p.left, pieces) && all_finite(p.right, pieces) &&
           (p.ahead == nullptr || pieces < 2 || all_finite(p.ahead + 1, pieces - 1)) &&
           all_finite(s.dl, pieces) && all_finite(s.dr, pieces) && all_finite(ends, 2);
}

splines::CubicEnds cubic_ends(EndKind kind, double left, double right) {
    switch (kind) {
    case EndKind::second:
        return splines::CubicEnds::second(left, right);
    case EndKind::natural:
        return splines::CubicEnds::natural();
    case EndKind::clamped:
        return splines::CubicEnds::clamped(left, right);
    case EndKind::not_a_knot:
        return splines::CubicEnds::not_a_knot();
    case EndKind::periodic:
        break;
    }
    return splines::CubicEnds::periodic();
}

// The splines `chosen` keeps on `pieces`, into `list` in the run's order:
// the cubic with `ends`, the Hermite with the slopes `dl` and `dr` at each
// piece's left and right, the parabolic from `start_slope`. The parabolic
// spline takes no other slope: `make_room()` gives theirs back before it is
// built. Throws std::range_error as the builders do.
template <class MakeRoom>
void push_splines(SplineList& list, unsigned chosen, const splines::PieceValues& pieces,
                  const splines::CubicEnds& ends, const double* dl, const double* dr,
                  double start_slope, MakeRoom make_room) {
    if (keeps_spline(chosen, SplineName::S3)) {
        list.push_back({spline_label(SplineName::S3), Message::CUBIC_HEADER,
                        splines::cubic_on_pieces(pieces, ends)});
    }
    if (keeps_spline(chosen, SplineName::S3H)) {
        list.push_back({spline_label(SplineName::S3H), Message::HERMITE_HEADER,
                        splines::hermite_on_pieces(pieces, dl, dr)});
    }
    make_room();
    if (keeps_spline(chosen, SplineName::S2)) {
        list.push_back({spline_label(SplineName::S2), Message::PARABOLIC_HEADER,
                        splines::parabolic_on_pieces(pieces, start_slope)});
    }
}

// The highest degree among the splines `chosen` keeps: the scale the
// values and widths are judged by.
int highest_degree(unsigned chosen) {
    return keeps_spline(chosen, SplineName::S3) || keeps_spline(chosen, SplineName::S3H) ? 3 : 2;
}

}  // namespace

SamplingFault build_function_splines(const Function& fn, const Knots& knots, EndKind kind,
                                     SplineList& list, UndefinedPoint& undefined,
                                     unsigned chosen) {
    list.clear();
    Sampled s;
    sample(fn, knots, s, undefined);
    const std::size_t pieces = knots.pieces();
    const std::size_t last = pieces - 1;
    double ends[2] = {0.0, 0.0};
    if (kind == EndKind::second) {
        ends[0] = knots.is_formed() ? s.formed.start_second : d2f(fn, knots.x().front(), undefined);
        ends[1] = d2f(fn, knots.x().back(), undefined);
    } else if (kind == EndKind::clamped) {
        ends[0] = s.dl[0];
        ends[1] = s.dr[last];
    } else if (kind == EndKind::periodic) {
        const double a = s.pieces.left[0];
        const double b = s.pieces.right[last];
        // An end where f is not finite is noted in `undefined`, which
        // refuses the run for that reason, not for the ends' difference.
        if (std::isfinite(a) && std::isfinite(b) &&
            !(std::fabs(b - a) <= PERIODIC_TOLERANCE * periodic_scale(s, pieces))) {
            return SamplingFault::not_periodic;
        }
        // The spline takes f(a) at both ends: in the last piece, and on the
        // formed grid in the chord that the cubic's last inner row reads.
        *s.last_value = a;
        if (!s.formed.ahead.empty()) {
            s.formed.ahead[last] = a;
        }
    }
    if (!sampled_finite(s, pieces, ends) || !std::isfinite(s.formed.start_slope)) {
        return SamplingFault::undefined;
    }
    if (!splines::scales_in_range(s.pieces, highest_degree(chosen))) {
        return SamplingFault::out_of_scale;
    }
    try {
        const double start_slope = knots.is_formed() ? s.formed.start_slope : s.dl[0];
        push_splines(list, chosen, s.pieces, cubic_ends(kind, ends[0], ends[1]), s.dl, s.dr,
                     start_slope, [&] {
                         release(s.d);
                         release(s.formed.slope_left);
                         release(s.formed.slope_right);
                     });
    } catch (const std::range_error&) {
        list.clear();
        return SamplingFault::out_of_range;
    }
    return SamplingFault::none;
}

SamplingFault build_data_splines(const Knots& knots, const std::vector<double>& y,
                                 const std::vector<double>* dy, EndKind kind, SlopeRule rule,
                                 SplineList& list, unsigned chosen) {
    list.clear();
    const std::vector<double> w = piece_widths(knots);
    const splines::PieceValues pieces{knots.nodes, w.data(), y.data(), y.data() + 1};
    if (!splines::scales_in_range(pieces, highest_degree(chosen))) {
        return SamplingFault::out_of_scale;
    }
    try {
        std::vector<double> estimated;
        if (dy == nullptr) {
            estimated = rule == SlopeRule::monotone ? splines::monotone_slopes(knots.x(), y)
                                                    : splines::parabola_slopes(knots.x(), y);
        }
        const std::vector<double>& d = dy != nullptr ? *dy : estimated;
        push_splines(list, chosen, pieces, cubic_ends(kind, d.front(), d.back()), d.data(),
                     d.data() + 1, d.front(), [&] { release(estimated); });
    } catch (const std::range_error&) {
        list.clear();
        return SamplingFault::out_of_range;
    }
    return SamplingFault::none;
}
