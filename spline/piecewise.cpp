// Evaluation of a piecewise polynomial: the piece by bisection, the value
// and derivatives in one fixed order of terms, and the exact integral.
#include "splines/piecewise.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "checks.h"
#include "neumaier_sum.h"

namespace splines {

namespace {

constexpr const char* CALL = "PiecewisePolynomial";

// The limit is 3 whatever the spline's degree; an order above the degree but within 3 is valid and
// gives 0.
void check_derivative_order(int k) {
    if (k < 0 || k > 3) {
        detail::bad_data(CALL, "the derivative's order k = " + std::to_string(k) +
                                   " lies outside 0 to 3");
    }
}

}  // namespace

// Wraps the nodes in a shared pointer and delegates, so that both constructors go through the same
// checks.
PiecewisePolynomial::PiecewisePolynomial(std::vector<double> nodes, int degree,
                                         std::vector<double> coefficients)
    : PiecewisePolynomial(std::make_shared<const std::vector<double>>(std::move(nodes)), degree,
                          std::move(coefficients)) {}

// The nodes are held by shared pointer, so splines on the same nodes need not copy them. The
// checks run in order of need: the pointer before it is dereferenced, the nodes and the degree
// before the expected count is formed from them. Three pieces of degree 3 need 4 * 3 = 12
// coefficients.
PiecewisePolynomial::PiecewisePolynomial(std::shared_ptr<const std::vector<double>> nodes,
                                         int degree, std::vector<double> coefficients)
    : nodes_(std::move(nodes)), degree_(degree), a_(std::move(coefficients)) {
    if (nodes_ == nullptr) {
        detail::bad_data(CALL, "no nodes");
    }
    detail::check_nodes(CALL, *nodes_);
    detail::check_degree(CALL, degree_);
    const std::size_t expected = static_cast<std::size_t>(degree_ + 1) * pieces();
    if (a_.size() != expected) {
        detail::bad_data(CALL, std::to_string(a_.size()) + " coefficients where " +
                                   std::to_string(pieces()) + " pieces of degree " +
                                   std::to_string(degree_) + " need " + std::to_string(expected));
    }
    detail::check_finite(CALL, "coefficients", a_.data(), a_.size());
}

double PiecewisePolynomial::operator()(double x) const {
    const std::size_t i = piece_of(x);
    return piece_value(i, x - (*nodes_)[i]);
}

double PiecewisePolynomial::derivative(double x, int k) const {
    const std::size_t i = piece_of(x);
    return piece_derivative(i, x - (*nodes_)[i], k);
}

// Returns a copy, lowest power first, so the caller cannot alter the spline through it.
std::vector<double> PiecewisePolynomial::coefficients(std::size_t i) const {
    const double* a = piece_coefficients(i);
    return std::vector<double>(a, a + degree_ + 1);
}

double PiecewisePolynomial::coefficient(std::size_t i, int k) const {
    const double* a = piece_coefficients(i);
    if (k < 0 || k > degree_) {
        detail::bad_data(CALL, "the coefficient a" + std::to_string(k) +
                                   " lies outside a0 to a" + std::to_string(degree_));
    }
    return a[k];
}

// Coefficients lie piece after piece, degree + 1 to each: in a cubic, piece 2 starts at entry 8.
// The pointer is into a_ and lives no longer than it does.
const double* PiecewisePolynomial::piece_coefficients(std::size_t i) const {
    if (i >= pieces()) {
        throw std::out_of_range("splines::PiecewisePolynomial: piece " + std::to_string(i) +
                                " of " + std::to_string(pieces()));
    }
    return a_.data() + (static_cast<std::size_t>(degree_) + 1) * i;
}

// An x outside the nodes falls to the first or last piece, so evaluation there extends that
// piece's polynomial. A NaN fails each comparison and ends in piece 0. The index returned is valid
// for piece_coefficients without a further test.
std::size_t PiecewisePolynomial::piece_of(double x) const {
    const std::vector<double>& nodes = *nodes_;
    std::size_t lo = 0;
    std::size_t hi = pieces();  // x_lo <= x < x_hi, once x is inside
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

// t is the distance from the piece's left node, not x itself. The order of products and sums fixes
// the rounding, so regrouping them, or using Horner's form, could change the last bits of results.
// With a = 1, 2, 3, 4 and t = 2 the cubic gives 4 + 1 + 12 + 32 = 49.
double PiecewisePolynomial::piece_value(std::size_t i, double t) const {
    const double* a = piece_coefficients(i);
    switch (degree_) {
    case 3:
        return t * a[1] + a[0] + t * a[2] * t + t * a[3] * t * t;
    case 2:
        return t * a[1] + a[0] + t * a[2] * t;
    case 1:
        return t * a[1] + a[0];
    default:
        return a[0];
    }
}

double PiecewisePolynomial::piece_derivative(std::size_t i, double t, int k) const {
    check_derivative_order(k);
    if (k == 0) {
        return piece_value(i, t);
    }
    const double* a = piece_coefficients(i);
    // Past this test k <= degree, which the branches below rely on: k = 2 leaves only degrees 2
    // and 3, and k = 3 only degree 3, so no coefficient beyond the piece's own is read. It follows
    // piece_coefficients so that a bad piece index throws even where the derivative is 0.
    if (k > degree_) {
        return 0.0;
    }
    const int d = degree_;
    if (k == 1) {
        if (d == 3) {
            return a[1] + 2.0 * a[2] * t + 3.0 * a[3] * t * t;
        }
        return d == 2 ? a[1] + 2.0 * a[2] * t : a[1];
    }
    if (k == 2) {
        return d == 3 ? 2.0 * a[2] + 6.0 * a[3] * t : 2.0 * a[2];
    }
    return 6.0 * a[3];
}

// On piece i the antiderivative that is 0 at x_i,
//     A_i(t) = t (a0 + t (a1/2 + t (a2/3 + t a3/4))),
// gives the integral over [x_i + t0, x_i + t1] as A_i(t1) - A_i(t0). From a
// on piece p to b on piece q > p: A_p(w_p) - A_p(a - x_p), A_i(w_i) for the
// pieces between, A_q(b - x_q); on one piece, A_p(b - x_p) - A_p(a - x_p).
double PiecewisePolynomial::integral(double a, double b) const {
    // Reversed limits change the sign; from here on a <= b, hence p <= q. Limits outside the nodes
    // integrate the extended end pieces.
    if (b < a) {
        return -integral(b, a);
    }
    const std::vector<double>& x = *nodes_;
    const std::size_t per_piece = static_cast<std::size_t>(degree_) + 1;
    const auto antiderivative = [&](std::size_t i, double t) {
        const double* c = a_.data() + per_piece * i;
        double inner = 0.0;
        // Horner's scheme from the highest power down. For degree 2 with c = 1, 2, 3 and t = 2,
        // inner goes 1, 3, 7, and the result is 2 * 7 = 14 = 2 + 4 + 8.
        for (int k = degree_; k >= 0; --k) {
            inner = c[k] / static_cast<double>(k + 1) + t * inner;
        }
        return t * inner;
    };
    const std::size_t p = piece_of(a);
    const std::size_t q = piece_of(b);
    // Terms may be many and of either sign, so the rounding lost in each addition is carried
    // along.
    detail::CompensatedSum sum;
    // Kept apart because the general path adds all of piece p and then the start of piece q, which
    // would count one piece twice.
    if (p == q) {
        sum.add(antiderivative(p, b - x[p]));
        sum.add(-antiderivative(p, a - x[p]));
        return sum.total();
    }
    sum.add(antiderivative(p, x[p + 1] - x[p]));
    sum.add(-antiderivative(p, a - x[p]));
    // Runs over whole pieces only, and not at all when q = p + 1.
    for (std::size_t i = p + 1; i < q; ++i) {
        sum.add(antiderivative(i, x[i + 1] - x[i]));
    }
    sum.add(antiderivative(q, b - x[q]));
    return sum.total();
}

}  // namespace splines
