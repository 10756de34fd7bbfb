// Cubic interpolating spline: quadratic coefficients from a tridiagonal
// system, the end conditions of the caller's choice.
#include <cmath>
#include <string>
#include <utility>

#include "checks.h"
#include "splines/pieces.h"
#include "tridiagonal.h"

namespace splines {

namespace {

constexpr const char* CALL = "cubic";

std::size_t piece_count(const PieceValues& data) { return data.nodes->size() - 1; }

// The double nearest one third: the formulas multiply by it, never divide by 3.
constexpr double ONE_THIRD = 1.0 / 3.0;

// Chord slopes delta_i = (right[i] - left[i])/w[i].
double chord(const PieceValues& data, std::size_t i) {
    return (data.right[i] - data.left[i]) / data.widths[i];
}

// The chord leaving inner node i to the right (through ahead where the
// caller formed it).
double chord_ahead(const PieceValues& data, std::size_t i) {
    const double far = data.ahead != nullptr ? data.ahead[i] : data.right[i];
    return (far - data.right[i - 1]) / data.widths[i];
}

// With c_i = S''(x_i)/2, continuity of S' at inner node i gives
//
//     (w[i-1]/3) c[i-1] + (2(w[i-1] + w[i])/3) c[i] + (w[i]/3) c[i+1] = r[i],
//     r[i] = delta_i - delta_{i-1},      i = 1 .. n-2,
//
// which on a uniform step reads a c[i-1] + b c[i] + a c[i+1] = r[i] with
// a = h/3, b = 4h/3. Returns these rows for the unknowns c[1..n-2], after
// `before` and ahead of `after` rows left at 0 for the caller to fill.
Tridiagonal inner_rows(const PieceValues& data, std::size_t before = 0, std::size_t after = 0) {
    const std::size_t inner = piece_count(data) - 1;
    const std::size_t size = before + inner + after;
    Tridiagonal rows{std::vector<double>(size), std::vector<double>(size),
                     std::vector<double>(size), std::vector<double>(size)};
    for (std::size_t i = 1; i <= inner; ++i) {
        const double left = data.widths[i - 1];
        const double right = data.widths[i];
        const std::size_t row = before + i - 1;
        rows.l[row] = left * ONE_THIRD;
        rows.d[row] = (2 * (left + right)) * ONE_THIRD;
        rows.u[row] = right * ONE_THIRD;
        rows.r[row] = chord_ahead(data, i) - chord(data, i - 1);
    }
    return rows;
}

// Not-a-knot: d_0 = d_1 gives c_0 = (1 + rho) c_1 - rho c_2, rho = w0/w1,
// and likewise at the other end; put into the first and last inner rows,
// they leave a tridiagonal system in c_1 .. c_{n-2}. Requires n >= 5.
//
// Once c_1 .. c_{n-2} are known, the extrapolation c_1 + rho (c_1 - c_2)
// multiplies the rounding of c_1 - c_2 by rho: with w0 = 1e12 w1 it leaves
// hardly a digit. Where rho > 1 the end value is taken instead from the
// first inner row as it was before the elimination,
//     c_0 = (r - d c_1 - u c_2)/l,   l = w0/3,
// whose factors d/l and u/l are then below 3; likewise at the other end.
void solve_not_a_knot(const PieceValues& data, std::vector<double>& c) {
    const std::size_t n = piece_count(data) + 1;
    Tridiagonal rows = inner_rows(data);
    const std::size_t last = rows.d.size() - 1;
    const double rho = data.widths[0] / data.widths[1];
    const double sigma = data.widths[n - 2] / data.widths[n - 3];
    const double first_d = rows.d[0], first_u = rows.u[0], first_l = rows.l[0], first_r = rows.r[0];
    const double last_l = rows.l[last], last_d = rows.d[last], last_u = rows.u[last],
                 last_r = rows.r[last];
    rows.d[0] = rows.d[0] + rows.l[0] * (1 + rho);
    rows.u[0] = rows.u[0] - rows.l[0] * rho;
    rows.l[0] = 0;
    rows.d[last] = rows.d[last] + rows.u[last] * (1 + sigma);
    rows.l[last] = rows.l[last] - rows.u[last] * sigma;
    rows.u[last] = 0;
    solve_tridiagonal(rows, 0, 0, c.data() + 1);
    c[0] = rho <= 1 ? (1 + rho) * c[1] - rho * c[2]
                    : (first_r - first_d * c[1] - first_u * c[2]) / first_l;
    c[n - 1] = sigma <= 1 ? (1 + sigma) * c[n - 2] - sigma * c[n - 3]
                          : (last_r - last_l * c[n - 3] - last_d * c[n - 2]) / last_u;
}

// Not-a-knot on four nodes: the one cubic through them, from its divided
// differences f01, f012, f0123, as c(x) = S''(x)/2 = f012 + f0123 *
// ((x - x0) + (x - x1) + (x - x2)). With four nodes the first and the last
// inner row would both be eliminated into a system of two unknowns, which
// an interval far shorter than its neighbours leaves nearly singular.
void cubic_through_four(const PieceValues& data, std::vector<double>& c) {
    const double w0 = data.widths[0];
    const double w1 = data.widths[1];
    const double w2 = data.widths[2];
    const double f012 = (chord(data, 1) - chord(data, 0)) / (w0 + w1);
    const double f123 = (chord(data, 2) - chord(data, 1)) / (w1 + w2);
    const double f0123 = (f123 - f012) / (w0 + w1 + w2);
    c[0] = f012 - f0123 * (2 * w0 + w1);
    c[1] = f012 + f0123 * (w0 - w1);
    c[2] = f012 + f0123 * (w0 + 2 * w1);
    c[3] = f012 + f0123 * (w0 + 2 * w1 + 3 * w2);
}

// Clamped: S'(x_0) = s0 and S'(x_{n-1}) = s1 add the rows
//     (2w0/3) c_0 + (w0/3) c_1 = delta_0 - s0,
//     (w/3) c_{n-2} + (2w/3) c_{n-1} = s1 - delta_{n-2}   (w = w[n-2]).
void solve_clamped(const PieceValues& data, double s0, double s1, std::vector<double>& c) {
    const std::size_t n = piece_count(data) + 1;
    Tridiagonal rows = inner_rows(data, 1, 1);
    const double w0 = data.widths[0];
    const double w = data.widths[n - 2];
    rows.d[0] = (2 * w0) * ONE_THIRD;
    rows.u[0] = w0 * ONE_THIRD;
    rows.r[0] = chord(data, 0) - s0;
    rows.l[n - 1] = w * ONE_THIRD;
    rows.d[n - 1] = (2 * w) * ONE_THIRD;
    rows.r[n - 1] = s1 - chord(data, n - 2);
    solve_tridiagonal(rows, 0, 0, c.data());
}

// Periodic: c_{n-1} = c_0 and S' continuous across the ends, so node 0 has
// the row of an inner node whose left piece is the last one:
//     (w[n-2]/3) c_{n-2} + (2(w[n-2] + w0)/3) c_0 + (w0/3) c_1 = delta_0 - delta_{n-2},
// a cyclic system in c_0 .. c_{n-2}.
void solve_periodic(const PieceValues& data, std::vector<double>& c) {
    const std::size_t n = piece_count(data) + 1;
    const std::size_t m = n - 1;
    if (m == 1) {
        c[0] = c[1] = 0;  // one piece between equal values: the constant
        return;
    }
    Tridiagonal rows = inner_rows(data, 1);
    const double w_last = data.widths[n - 2];
    const double w0 = data.widths[0];
    rows.l[0] = w_last * ONE_THIRD;
    rows.d[0] = (2 * (w_last + w0)) * ONE_THIRD;
    rows.u[0] = w0 * ONE_THIRD;
    rows.r[0] = chord(data, 0) - chord(data, n - 2);
    // The cyclic solve forms products of two coefficients (l u / d), the
    // 2 x 2 one a determinant: of the size of w^2, beyond the doubles for
    // widths below 1e-154 or above 1e154 that the scale rule accepts with
    // values to match. Every row taken times one power of two that brings
    // the diagonal near 1 leaves c as it is, to the bit, wherever nothing
    // leaves the doubles, and keeps those products within them everywhere.
    const double scale = std::ldexp(1.0, -std::ilogb(rows.d[0]));
    for (std::vector<double>* row : {&rows.l, &rows.d, &rows.u, &rows.r}) {
        for (double& v : *row) {
            v *= scale;
        }
    }
    if (m == 2) {
        // Both neighbours of each node are the other node:
        //     d0 c0 + (l0 + u0) c1 = r0,  (l1 + u1) c0 + d1 c1 = r1.
        const double a = rows.d[0];
        const double b = rows.l[0] + rows.u[0];
        const double p = rows.l[1] + rows.u[1];
        const double q = rows.d[1];
        const double det = a * q - b * p;
        c[0] = (rows.r[0] * q - b * rows.r[1]) / det;
        c[1] = (a * rows.r[1] - p * rows.r[0]) / det;
    } else {
        solve_cyclic(rows, c.data());
    }
    c[n - 1] = c[0];
}

}  // namespace

// The quadratic coefficients c by the end kind, then on every piece
//     a1 = delta_i - (c_{i+1} + 2c_i) w/3,   a2 = c_i,   a3 = (c_{i+1} - c_i)/(3w).
PiecewisePolynomial cubic_on_pieces(const PieceValues& data, const CubicEnds& ends) {
    detail::check_pieces(CALL, data);
    if (!std::isfinite(ends.left()) || !std::isfinite(ends.right())) {
        detail::bad_data(CALL, std::string("the ends' ") + (std::isfinite(ends.left()) ? "right" : "left") +
                                   " value is not finite");
    }
    const std::size_t pieces = piece_count(data);
    const std::size_t n = pieces + 1;
    detail::check_scales(CALL, data, 3);
    if (ends.kind() == CubicEnds::Kind::periodic) {
        const double last = data.right[pieces - 1];
        const bool ahead_meets = data.ahead == nullptr || pieces < 2 || data.ahead[pieces - 1] == last;
        if (last != data.left[0] || !ahead_meets) {
            detail::bad_data(CALL, "periodic ends need the first and the last value equal, but they are " +
                                       detail::number_text(data.left[0]) + " and " +
                                       detail::number_text(last));
        }
    }
    std::vector<double> c(n);
    switch (ends.kind()) {
    case CubicEnds::Kind::second:
    case CubicEnds::Kind::natural:
        c[0] = ends.kind() == CubicEnds::Kind::second ? ends.left() * 0.5 : 0.0;
        c[n - 1] = ends.kind() == CubicEnds::Kind::second ? ends.right() * 0.5 : 0.0;
        if (n > 2) {
            solve_tridiagonal(inner_rows(data), c[0], c[n - 1], c.data() + 1);
        }
        break;
    case CubicEnds::Kind::clamped:
        solve_clamped(data, ends.left(), ends.right(), c);
        break;
    case CubicEnds::Kind::not_a_knot:
        if (n >= 5) {
            solve_not_a_knot(data, c);
        } else if (n == 4) {
            cubic_through_four(data, c);
        } else if (n == 3) {
            // The parabola through the three points: one curvature throughout.
            const double curvature = (chord(data, 1) - chord(data, 0)) / (data.widths[0] + data.widths[1]);
            c.assign(n, curvature);
        }  // two nodes: the line, c = 0
        break;
    case CubicEnds::Kind::periodic:
        solve_periodic(data, c);
        break;
    }

    std::vector<double> a(4 * pieces);
    for (std::size_t i = 0; i < pieces; ++i) {
        const double w = data.widths[i];
        double* piece = a.data() + 4 * i;
        piece[0] = data.left[i];
        piece[1] = (data.right[i] - data.left[i]) / w - (c[i + 1] + 2 * c[i]) * ONE_THIRD * w;
        piece[2] = c[i];
        piece[3] = (c[i + 1] - c[i]) * ONE_THIRD / w;
    }
    detail::check_coefficients(CALL, a, 4);
    return PiecewisePolynomial(data.nodes, 3, std::move(a));
}

PiecewisePolynomial cubic(const std::vector<double>& x, const std::vector<double>& y,
                          CubicEnds ends) {
    detail::check_nodes(CALL, x);
    detail::check_values(CALL, "y", x, y);
    if (ends.kind() == CubicEnds::Kind::periodic && y.front() != y.back()) {
        detail::bad_data(CALL, "periodic ends need y[0] == y[" + std::to_string(y.size() - 1) +
                                   "], but they are " + detail::number_text(y.front()) + " and " +
                                   detail::number_text(y.back()));
    }
    const std::vector<double> w = detail::widths_of(CALL, x);
    const PieceValues pieces{std::make_shared<const std::vector<double>>(x), w.data(), y.data(),
                             y.data() + 1};
    return cubic_on_pieces(pieces, ends);
}

CubicEnds CubicEnds::natural() { return CubicEnds(Kind::natural, 0.0, 0.0); }
CubicEnds CubicEnds::not_a_knot() { return CubicEnds(Kind::not_a_knot, 0.0, 0.0); }
CubicEnds CubicEnds::periodic() { return CubicEnds(Kind::periodic, 0.0, 0.0); }
CubicEnds CubicEnds::clamped(double slope_left, double slope_right) {
    return CubicEnds(Kind::clamped, slope_left, slope_right);
}
CubicEnds CubicEnds::second(double second_left, double second_right) {
    return CubicEnds(Kind::second, second_left, second_right);
}

}  // namespace splines
