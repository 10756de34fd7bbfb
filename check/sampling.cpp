#include "sampling.h"

#include "slopes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Gives the memory of `v` back (clear() may keep it).
void release(std::vector<double>& v) { std::vector<double>().swap(v); }

// The function's values and slopes at the ends of every piece, and the
// widths. On a node set the pieces share their ends, so one array of
// values serves both sides; the uniform grid of sin x takes f and f' at x_i
// and at x_i + h, and for the cubic's rows f at x_{i-1} + 2h.
struct Sampled {
    std::vector<double> w, y_left, y_right, d_left, d_right, ahead;
    std::vector<double> y, d;  // node values and slopes of a node set
    PieceValues data;
    const double* dl;
    const double* dr;
    double* last_value;  // the value at the right end of the last piece
};

void sample_formed_grid(const Function& fn, const Knots& knots, Sampled& s) {
    const std::size_t pieces = knots.pieces();
    const double h = knots.fixed_step;
    s.w = piece_widths(knots);
    s.y_left.resize(pieces);
    s.y_right.resize(pieces);
    s.d_left.resize(pieces);
    s.d_right.resize(pieces);
    s.ahead.resize(pieces);
    for (std::size_t i = 0; i < pieces; ++i) {
        const double x = knots.x[i];
        s.y_left[i] = f(fn, x);
        s.y_right[i] = f(fn, x + h);
        s.d_left[i] = df(fn, x);
        s.d_right[i] = df(fn, x + h);
        if (i > 0) {
            s.ahead[i] = f(fn, knots.x[i - 1] + 2 * h);
        }
    }
    s.data = {pieces, s.w.data(), s.y_left.data(), s.y_right.data(), s.ahead.data()};
    s.dl = s.d_left.data();
    s.dr = s.d_right.data();
    s.last_value = &s.y_right.back();
}

void sample_node_set(const Function& fn, const Knots& knots, Sampled& s) {
    const std::size_t n = knots.x.size();
    s.y.resize(n);
    s.d.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        s.y[i] = f(fn, knots.x[i]);
        s.d[i] = df(fn, knots.x[i]);
    }
    s.w = piece_widths(knots);
    s.data = {n - 1, s.w.data(), s.y.data(), s.y.data() + 1};
    s.dl = s.d.data();
    s.dr = s.d.data() + 1;
    s.last_value = &s.y.back();
}

// The scale that periodic ends measure f(b) - f(a) against: the largest
// |f| and |f'|·w at the two ends of every piece of width w. Where the
// nodes fall at zeros of a periodic f, the values are rounding noise but
// the slopes times the widths are not; scaling x scales f' and w apart and
// leaves the product as it was.
double periodic_scale(const Sampled& s) {
    double largest = 0.0;
    for (std::size_t i = 0; i < s.data.pieces; ++i) {
        const double w = s.data.w[i];
        for (const double term : {s.data.y_left[i], s.data.y_right[i], s.dl[i] * w, s.dr[i] * w}) {
            largest = std::max(largest, std::fabs(term));
        }
    }
    return largest;
}

}  // namespace

SamplingFault build_function_splines(const Function& fn, const Knots& knots, EndKind kind,
                                     SplineSet& set) {
    Sampled s;
    if (knots.fixed_step > 0.0) {
        sample_formed_grid(fn, knots, s);
    } else {
        sample_node_set(fn, knots, s);
    }
    const std::size_t last = s.data.pieces - 1;
    CubicEnds ends{kind};
    if (kind == EndKind::second) {
        ends.left = d2f(fn, knots.x.front());
        ends.right = d2f(fn, knots.x.back());
    } else if (kind == EndKind::clamped) {
        ends.left = s.dl[0];
        ends.right = s.dr[last];
    } else if (kind == EndKind::periodic) {
        const double a = s.data.y_left[0];
        const double b = s.data.y_right[last];
        // An end where f is not finite is noted in fn.undefined, which
        // refuses the run for that reason, not for the ends' difference.
        if (std::isfinite(a) && std::isfinite(b) &&
            !(std::fabs(b - a) <= PERIODIC_TOLERANCE * periodic_scale(s))) {
            return SamplingFault::not_periodic;
        }
        // The spline takes f(a) at both ends: in the last piece, and on the
        // formed grid in the chord that the cubic's last inner row reads.
        *s.last_value = a;
        if (!s.ahead.empty()) {
            s.ahead[last] = a;
        }
    }
    set.s[CUBIC] = build_cubic(s.data, ends);
    set.s[HERMITE] = build_hermite(s.data, s.dl, s.dr);
    // The parabolic spline takes the first slope only; the others make
    // room for it.
    const double start_slope = s.dl[0];
    release(s.d);
    release(s.d_left);
    release(s.d_right);
    set.s[PARABOLIC] = build_parabolic(s.data, start_slope);
    return SamplingFault::none;
}

SplineSet build_data_splines(const Knots& knots, const std::vector<double>& y,
                             const std::vector<double>* dy, EndKind kind, SlopeRule rule) {
    const std::size_t n = knots.x.size();
    std::vector<double> estimated;
    if (dy == nullptr) {
        estimated.resize(n);
        if (rule == SlopeRule::monotone) {
            monotone_slopes(knots.x.data(), y.data(), n, estimated.data());
        } else {
            parabola_slopes(knots.x.data(), y.data(), n, estimated.data());
        }
    }
    const std::vector<double>& d = dy != nullptr ? *dy : estimated;
    const std::vector<double> w = piece_widths(knots);
    const PieceValues data{n - 1, w.data(), y.data(), y.data() + 1};
    CubicEnds ends{kind};
    if (kind == EndKind::clamped) {
        ends.left = d.front();
        ends.right = d.back();
    }
    SplineSet set;
    set.s[CUBIC] = build_cubic(data, ends);
    set.s[HERMITE] = build_hermite(data, d.data(), d.data() + 1);
    const double start_slope = d.front();
    release(estimated);
    set.s[PARABOLIC] = build_parabolic(data, start_slope);
    return set;
}
