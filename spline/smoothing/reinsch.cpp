#include "reinsch.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "checks.h"
#include "neumaier_sum.h"

namespace splines::reinsch {

namespace {

// The doubles nearest one third and one sixth: the formulas multiply by
// them, never divide by 3 or 6.
constexpr double ONE_THIRD = 1.0 / 3.0;
constexpr double ONE_SIXTH = 1.0 / 6.0;

// The plain factor is kept where the traces agree with tr(B_s^-1 B_s) =
// n - 2 (their disagreement measures the factor's error in the directions
// where B_s is nearly singular) and, for the precise traces, where no
// pivot lost more than 44 bits to cancellation against its diagonal entry
// (whose own rounding the pivot enlarges 2^44 times at most: the mode of
// that pivot is then still known to 2^-8 of itself, and adds at most 1 to
// either trace).
constexpr double PIVOT_RATIO = 0x1p-44;

// The middle of the binary exponents of the smallest and the largest of
// positive finite numbers: multiplied by 2^-middle, both lie between
// 2^-(spread/2 + 1) and 2^(spread/2 + 1).
int middle_exponent(double smallest, double largest) {
    const int low = std::ilogb(smallest);
    const int high = std::ilogb(largest);
    return low + (high - low) / 2;
}

}  // namespace

void bad_data(const Problem& p, const std::string& what) { detail::bad_data(p.call(), what); }

void beyond_doubles(const Problem& p, const std::string& what) {
    detail::beyond_doubles(p.call(), what);
}

Problem::Problem(const char* call, const std::vector<double>& x, const std::vector<double>& w)
    : call_(call), x_(x.data()), n_(x.size()) {
    if (n_ < 2) {
        bad_data(*this, "a smoothing spline needs at least 2 rows, got " + std::to_string(n_));
    }
    if (!w.empty() && w.size() != n_) {
        bad_data(*this, "w has " + std::to_string(w.size()) + " entries for " +
                            std::to_string(n_) + " rows");
    }
    for (std::size_t i = 0; i < n_; ++i) {
        if (!std::isfinite(x[i])) {
            bad_data(*this, detail::indexed("x", i) + " is not finite");
        }
        if (i > 0 && !(x[i] > x[i - 1])) {
            bad_data(*this, detail::indexed("x", i) + " is not greater than " +
                                detail::indexed("x", i - 1));
        }
    }
    double h_min = HUGE_VAL, h_max = 0.0;
    for (std::size_t j = 0; j + 1 < n_; ++j) {
        const double h = x[j + 1] - x[j];
        if (!std::isfinite(h)) {
            beyond_doubles(*this, detail::indexed("x", j + 1) + " - " + detail::indexed("x", j) +
                                      " overflows");
        }
        h_min = std::min(h_min, h);
        h_max = std::max(h_max, h);
    }
    double w_min = 1.0, w_max = 1.0;
    if (!w.empty()) {
        w_min = HUGE_VAL;
        w_max = 0.0;
        for (std::size_t i = 0; i < n_; ++i) {
            if (!(w[i] > 0.0) || !std::isfinite(w[i])) {
                bad_data(*this, detail::indexed("w", i) + " is not a positive finite number");
            }
            w_min = std::min(w_min, w[i]);
            w_max = std::max(w_max, w[i]);
        }
    }
    k_ = middle_exponent(h_min, h_max);
    e_ = middle_exponent(w_min, w_max);
    width_unit_ = std::ldexp(1.0, -k_);
    const double weight_unit = std::ldexp(1.0, -e_);

    inv_h_.resize(n_ - 1);
    for (std::size_t j = 0; j + 1 < n_; ++j) {
        inv_h_[j] = 1.0 / width(j);
        if (!std::isfinite(inv_h_[j])) {
            beyond_doubles(*this, "the widths from " + detail::indexed("x", j) +
                                      " differ too much in size to be held in doubles");
        }
    }
    inv_w_unit_ = 1.0 / weight_unit;
    if (w.empty()) {
        return;
    }
    inv_w_.resize(n_);
    for (std::size_t i = 0; i < n_; ++i) {
        inv_w_[i] = 1.0 / (w[i] * weight_unit);
        if (!std::isfinite(inv_w_[i])) {
            beyond_doubles(*this, "the weights from " + detail::indexed("w", i) +
                                      " differ too much in size to be held in doubles");
        }
    }
}

double Problem::scaled_lambda(double lambda) const {
    return std::ldexp(lambda, -(3 * k_ + e_));
}

double Problem::unscaled_lambda(double scaled) const {
    const double lambda = std::ldexp(scaled, 3 * k_ + e_);
    if (!std::isfinite(lambda)) {
        beyond_doubles(*this, "the smoothing parameter of this table overflows the doubles");
    }
    return lambda;
}

Row row(const Problem& p, std::size_t i) {
    const std::size_t last = p.size() - 2;  // the last inner node
    const double a = p.inverse_width(i - 1);
    const double c = p.inverse_width(i);
    const double b = -(a + c);
    Row e{};
    e.r0 = (p.width(i - 1) + p.width(i)) * ONE_THIRD;
    e.m0 = a * a * p.inverse_weight(i - 1) + b * b * p.inverse_weight(i) +
           c * c * p.inverse_weight(i + 1);
    if (i + 1 <= last) {
        const double c_next = p.inverse_width(i + 1);
        const double b_next = -(c + c_next);
        e.r1 = p.width(i) * ONE_SIXTH;
        e.m1 = b * c * p.inverse_weight(i) + c * b_next * p.inverse_weight(i + 1);
        if (i + 2 <= last) {
            e.m2 = c * c_next * p.inverse_weight(i + 1);
        }
    }
    return e;
}

void set_lambda(Factor& f, double scaled_lambda) {
    if (scaled_lambda <= 1.0) {
        f.alpha = 1.0;
        f.beta = scaled_lambda;
    } else {
        f.alpha = 1.0 / scaled_lambda;  // 0 at infinity
        f.beta = 1.0;
    }
}

// Row i of L D L^T = B against row i of B (b_{j,i} = B_{j,i}):
//     B_{i,i-2} = l2_i d_{i-2}
//     B_{i,i-1} = l1_i d_{i-1} + l2_i d_{i-2} l1_{i-1}
//     B_ii      = d_i + l1_i^2 d_{i-1} + l2_i^2 d_{i-2},
// so with t_i = B_{i-1,i} - B_{i-2,i} l1_{i-1} (= l1_i d_{i-1})
//     l2_i = B_{i-2,i}/d_{i-2},  l1_i = t_i/d_{i-1},
//     d_i  = B_ii - l1_i t_i - l2_i B_{i-2,i}.
void factor(const Problem& p, Factor& f, Solve* s) {
    const std::size_t n = p.size();
    f.l1.resize(n);
    f.l2.resize(n);
    f.d.resize(n);
    f.least_pivot_ratio = 1.0;
    double d_1 = 0.0, d_2 = 0.0;      // d_{i-1}, d_{i-2}
    double l1_1 = 0.0;                // l1_{i-1}
    double b_1 = 0.0;                 // B_{i-1,i}
    double b_2 = 0.0, b_2next = 0.0;  // B_{i-2,i}, B_{i-1,i+1}
    double z_1 = 0.0, z_2 = 0.0;      // z_{i-1}, z_{i-2} of L z = Q^T y
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const Row e = row(p, i);
        const double l2 = i >= 3 ? b_2 / d_2 : 0.0;
        const double t = b_1 - b_2 * l1_1;
        const double l1 = i >= 2 ? t / d_1 : 0.0;
        const double diagonal = f.alpha * e.r0 + f.beta * e.m0;
        const double d = diagonal - l1 * t - l2 * b_2;
        if (!(d > 0.0) || !std::isfinite(d)) {
            f.least_pivot_ratio = 0.0;
            return;
        }
        f.least_pivot_ratio = std::min(f.least_pivot_ratio, d / diagonal);
        f.l1[i] = l1;
        f.l2[i] = l2;
        f.d[i] = d;
        if (s != nullptr) {
            const double z = s->qty[i] - l1 * z_1 - l2 * z_2;
            s->gamma[i] = z;
            z_2 = z_1;
            z_1 = z;
        }
        d_2 = d_1;
        d_1 = d;
        l1_1 = l1;
        b_2 = b_2next;
        b_2next = f.beta * e.m2;
        b_1 = f.alpha * e.r1 + f.beta * e.m1;
    }
}

namespace {

// An upper triangle over three consecutive columns (in the order the sweep
// meets them) into which rows over those columns are rotated: the R factor
// of all the rows absorbed so far, restricted to the columns not yet done.
// It is kept without square roots (Gentleman's rotations): row k of the
// triangle is sqrt(d_k) (0.., 1, u_k,k+1, ..), and a row to absorb is
// sqrt(delta) x; so U = D^1/2 Ubar, U^T U = Ubar^T D Ubar, and d, Ubar
// are the L D L^T factor of what was absorbed.
struct Triangle {
    double d0 = 0.0, u01 = 0.0, u02 = 0.0, d1 = 0.0, u12 = 0.0, d2 = 0.0;

    // The rotation that takes the leading entry x[0] of the row sqrt(delta) x
    // into the triangle row sqrt(d) (1, u[0], u[1]..):
    //     d' = d + delta x0^2,  c = d/d',  s = delta x0/d',
    //     x_k' = x_k - x0 u_k,  u_k' = c u_k + s x_k,  delta' = c delta,
    // leaving the row sqrt(delta') (0, x_1', ..). `count` is the number of
    // entries from x[0].
    [[gnu::always_inline]] static void rotate(double& d, double* u, double& delta, double* x,
                                              int count) {
        const double a = x[0];
        if (a == 0.0 || delta == 0.0) {
            return;
        }
        const double d_new = d + delta * a * a;
        const double inverse = 1.0 / d_new;
        const double c = d * inverse;
        const double s = delta * a * inverse;
        for (int k = 1; k < count; ++k) {
            const double xk = x[k];
            x[k] = xk - a * u[k - 1];
            u[k - 1] = c * u[k - 1] + s * xk;
        }
        delta *= c;
        d = d_new;
    }

    // Rotates the row sqrt(delta) (x0, x1, x2) in until nothing is left of it.
    [[gnu::always_inline]] void absorb(double delta, double x0, double x1, double x2) {
        double x[3] = {x0, x1, x2};
        double u0[2] = {u01, u02};
        rotate(d0, u0, delta, x, 3);
        u01 = u0[0];
        u02 = u0[1];
        rotate(d1, &u12, delta, x + 1, 2);
        rotate(d2, nullptr, delta, x + 2, 1);
    }

    // The first column is done: the triangle of the next three.
    void shift() {
        d0 = d1;
        u01 = u12;
        u02 = 0.0;
        d1 = d2;
        u12 = 0.0;
        d2 = 0.0;
    }

    // v^T (U^T U)^-1 v over the first `size` columns, the rows' leverage of
    // v: with Ubar^T z = v, the sum of z_k^2 / d_k.
    double leverage(double v0, double v1, double v2, std::size_t size) const {
        const double z0 = v0;
        double sum = z0 * z0 / d0;
        if (size >= 2) {
            const double z1 = v1 - u01 * z0;
            sum += z1 * z1 / d1;
            if (size >= 3) {
                const double z2 = v2 - u02 * z0 - u12 * z1;
                sum += z2 * z2 / d2;
            }
        }
        return sum;
    }
};

// Q_{j,c}, the entry of node j's row of Q in column c (c = j-1, j or j+1):
// 1/h_{j-1}, -(1/h_{j-1} + 1/h_j), 1/h_j.
double q_entry(const Problem& p, std::size_t j, std::size_t c) {
    if (c + 1 == j) {
        return p.inverse_width(c);
    }
    if (c == j) {
        return -(p.inverse_width(c - 1) + p.inverse_width(c));
    }
    return p.inverse_width(c - 1);
}

// Node j's row of Q over the columns c, c + step, c + 2 step (step +1 or
// -1); 0 outside the inner nodes 1 .. last and outside the
// row's own three columns.
void q_row(const Problem& p, std::size_t j, std::size_t c, int step, double (&q)[3]) {
    const std::size_t last = p.size() - 2;
    for (int k = 0; k < 3; ++k) {
        const long column = static_cast<long>(c) + step * k;
        const std::size_t col = static_cast<std::size_t>(column);
        const bool inside = column >= 1 && col <= last && col + 1 >= j && col <= j + 1;
        q[k] = inside ? q_entry(p, j, col) : 0.0;
    }
}

}  // namespace

namespace {

// D_R and Lbar of R = Lbar D_R Lbar^T (Lbar unit lower bidiagonal; R is
// well conditioned), made once for a table, for they do not depend on
// lambda:
//     D_R,i = R_ii - lbar_i R_{i-1,i},  lbar_{i+1} = R_{i,i+1} / D_R,i,
// lbar_next[i] = lbar_{i+1} (0 after the last inner node).
void make_r_factor(const Problem& p, Factor& f) {
    const std::size_t n = p.size();
    const std::size_t last = n - 2;
    f.r_diagonal.resize(n);
    f.r_lbar_next.resize(n);
    double lbar = 0.0;  // lbar_i
    for (std::size_t i = 1; i <= last; ++i) {
        const double h = p.width(i);
        const double r_before = i >= 2 ? p.width(i - 1) * ONE_SIXTH : 0.0;  // R_{i-1,i}
        f.r_diagonal[i] = (p.width(i - 1) + h) * ONE_THIRD - lbar * r_before;
        lbar = i < last ? h * ONE_SIXTH / f.r_diagonal[i] : 0.0;
        f.r_lbar_next[i] = lbar;
    }
}

// A stored triangle (d0, u01, d1) of `at`'s column i.
void keep(std::vector<double>& at, std::size_t i, const Triangle& t) {
    at[3 * i] = t.d0;
    at[3 * i + 1] = t.u01;
    at[3 * i + 2] = t.d1;
}

// The jumps (Q gamma)_j = delta_j - delta_{j-1}, delta_j = (gamma_{j+1} -
// gamma_j)/h_j (delta_-1 = delta_{n-1} = 0), added up as sum_j
// (Q gamma)_j^2 / w'_j from the last node to the first as the gammas come.
class JumpSum {
public:
    explicit JumpSum(const Problem& p) : p_(p) {}

    // gamma_i of an inner node, after gamma_{i+1} (gamma_next).
    [[gnu::always_inline]] void row(std::size_t i, double gamma_i, double gamma_next) {
        const double delta = (gamma_next - gamma_i) / p_.width(i);
        add(i + 1, delta_after_ - delta);
        delta_after_ = delta;
    }

    // After row 1: the first node's two jumps; the sum.
    double finish(double gamma_1, double gamma_0) {
        const double delta = (gamma_1 - gamma_0) / p_.width(0);
        add(1, delta_after_ - delta);
        add(0, delta - 0.0);
        return sum_.total();
    }

private:
    void add(std::size_t j, double jump) { sum_.add(jump * jump * p_.inverse_weight(j)); }

    const Problem& p_;
    double delta_after_ = 0.0;  // delta_{i+1}
    detail::CompensatedSum sum_;
};

// The second half of a Solve, row by row from the last inner node up:
// L^T gamma = D^-1 z (z in s.gamma) and the jumps. Does nothing without a
// Solve.
class BackSubstitution {
public:
    BackSubstitution(const Problem& p, const Factor& f, Solve* s) : p_(p), f_(f), s_(s), jumps_(p) {
        if (s_ != nullptr) {
            s_->gamma[p.size() - 1] = 0.0;
        }
    }

    // Row i, after row i + 1.
    [[gnu::always_inline]] void row(std::size_t i) {
        if (s_ == nullptr) {
            return;
        }
        double* gamma = s_->gamma;
        const double gi = gamma[i] / f_.d[i] - l1_1_ * gamma_1_ - l2_2_ * gamma_2_;
        gamma[i] = gi;
        jumps_.row(i, gi, gamma_1_);
        gamma_2_ = gamma_1_;
        gamma_1_ = gi;
        l2_2_ = i + 1 < p_.size() - 1 ? f_.l2[i + 1] : 0.0;
        l1_1_ = f_.l1[i];
    }

    // After row 1.
    void finish() {
        if (s_ == nullptr) {
            return;
        }
        s_->gamma[0] = 0.0;
        s_->jump_sum = jumps_.finish(s_->gamma[1], s_->gamma[0]);
    }

private:
    const Problem& p_;
    const Factor& f_;
    Solve* s_;
    double gamma_1_ = 0.0, gamma_2_ = 0.0;  // gamma_{i+1}, gamma_{i+2}
    double l1_1_ = 0.0, l2_2_ = 0.0;        // l1_{i+1}, l2_{i+2}
    JumpSum jumps_;
};

}  // namespace

// The rows of C: for inner node i the row of sqrt(alpha) X, X^T X = R,
// and for every node j the row of sqrt(beta/w'_j) Q (columns j-1, j, j+1
// among the inner nodes). Row i of X is sqrt(D_R,i) (1, lbar_{i+1}) in
// columns i, i+1. Each row spans three columns at most, so the rows
// absorbed so far reduce to a triangle over the columns i, i+1, i+2;
// sorted by their first column, each is rotated into it until nothing is
// left of it. Once column i has no more rows, the triangle's first row is
// row i of U: d_i = d0, l1_{i+1} = u01, l2_{i+2} = u02; and the triangle
// moves one column on.
//
// The backward sweep of traces_orthogonal is the same from the last column
// down: the triangle over the columns c, c-1, c-2 of the rows whose last
// column is after c. It needs nothing of the forward one, so the two go
// side by side in one loop, column k forward and column last + 1 - k
// backward: each is a chain of rotations whose every step waits for the
// one before, and the processor works on both chains at once.
void factor_orthogonal(const Problem& p, Factor& f, Solve* s) {
    const std::size_t n = p.size();
    const std::size_t last = n - 2;
    f.l1.resize(n);
    f.l2.resize(n);
    f.l1[1] = 0.0;
    f.l2[1] = 0.0;
    f.l2[2] = 0.0;
    f.d.resize(n);
    f.above.resize(3 * n);
    f.below.resize(3 * n);
    if (f.r_diagonal.size() != n) {
        make_r_factor(p, f);
    }
    f.least_pivot_ratio = 1.0;  // not measured: no pivot comes from B_s's band
    const std::vector<double>& d_r = f.r_diagonal;
    const std::vector<double>& lbar_next = f.r_lbar_next;
    const auto weight = [&](std::size_t j) { return f.beta * p.inverse_weight(j); };
    Triangle t;                   // forward
    Triangle g;                   // backward
    double z_1 = 0.0, z_2 = 0.0;  // z_{i-1}, z_{i-2} of L z = Q^T y
    double q[3];
    for (std::size_t i = 1; i <= last; ++i) {
        // Forward, column i.
        keep(f.above, i, t);
        t.absorb(f.alpha * d_r[i], 1.0, lbar_next[i], 0.0);
        if (i >= 2 && i + 2 <= last) {
            // Node i+1: 1/h_i, -(1/h_i + 1/h_{i+1}), 1/h_{i+1} in columns i, i+1, i+2.
            const double a = p.inverse_width(i);
            const double c = p.inverse_width(i + 1);
            t.absorb(weight(i + 1), a, -(a + c), c);
        } else {
            for (std::size_t j = i == 1 ? 0 : i + 1; j <= i + 1; ++j) {
                q_row(p, j, i, 1, q);
                t.absorb(weight(j), q[0], q[1], q[2]);
            }
        }
        if (!(t.d0 > 0.0) || !std::isfinite(t.d0)) {
            beyond_doubles(p, "the smoothing system is singular in doubles at row " +
                                  std::to_string(i));
        }
        f.d[i] = t.d0;
        if (i + 1 <= last) {
            f.l1[i + 1] = t.u01;
        }
        if (i + 2 <= last) {
            f.l2[i + 2] = t.u02;
        }
        t.shift();
        if (s != nullptr) {
            const double z = s->qty[i] - f.l1[i] * z_1 - f.l2[i] * z_2;
            s->gamma[i] = z;
            z_2 = z_1;
            z_1 = z;
        }

        // Backward, column c: the triangle as it reaches c is kept for the
        // block before it; then the rows whose last column is c: row c-1
        // of X (and row last), node c-1 (and nodes last, last+1).
        const std::size_t c = last + 1 - i;
        if (c < 2) {
            continue;
        }
        keep(f.below, c, g);
        g.absorb(f.alpha * d_r[c - 1], lbar_next[c - 1], 1.0, 0.0);
        if (c == last) {
            g.absorb(f.alpha * d_r[c], 1.0, 0.0, 0.0);
        }
        if (c < last && c >= 3) {
            // Node c-1: 1/h_{c-1}, -(1/h_{c-2} + 1/h_{c-1}), 1/h_{c-2} in
            // columns c, c-1, c-2.
            const double a = p.inverse_width(c - 2);
            const double b = p.inverse_width(c - 1);
            g.absorb(weight(c - 1), b, -(a + b), a);
        } else {
            for (std::size_t j = c - 1; j <= (c == last ? last + 1 : c - 1); ++j) {
                q_row(p, j, c, -1, q);
                g.absorb(weight(j), q[0], q[1], q[2]);
            }
        }
        g.shift();
    }
}

// Every row c of C has the leverage H_cc = c^T B_s^-1 c, and the
// leverages of the rows of sqrt(alpha) X add up to t_R = alpha
// tr(B_s^-1 R) (the trace of C B_s^-1 C^T, the projection on the columns
// of C, over those rows). Row i of X lies within the columns J = {i, i+1},
// so it needs only the block S_JJ of S = B_s^-1, and S_JJ^-1 is the Schur
// complement of B_s on J: the rows within J plus what the rows before and
// the rows after leave on J once the columns outside J are rotated away,
//     S_JJ^-1 = F^T F + G^T G + sum_{rows c within J} c c^T,
// F the triangle of the forward sweep as it reaches column i (the rows
// that have a column before i), G that of the backward sweep as it reaches
// column i+1 (the rows that have a column after i+1), both kept by
// factor_orthogonal. Rotated together into one triangle U_J, S_JJ =
// (U_J^T U_J)^-1 and
//     H_cc = |U_J^-T c|^2,
// a sum of squares from rotations: no step cancels, and each block stands
// alone, so no error is carried from one to the next. Then
// t_M = (n - 2) - t_R, which does not cancel where B_s needs this: there
// some mode is penalised far beyond its rows' weight, adding nearly 1 to
// n - tr A.
Traces traces_orthogonal(const Problem& p, const Factor& f, Solve* s) {
    const std::size_t last = p.size() - 2;
    const std::vector<double>& d_r = f.r_diagonal;
    const std::vector<double>& lbar_next = f.r_lbar_next;
    const auto weight = [&](std::size_t j) { return f.beta * p.inverse_weight(j); };
    // Node j's row lies within the columns from..to.
    const auto within = [&](std::size_t j, std::size_t from, std::size_t to) {
        return std::max<std::size_t>(1, j == 0 ? 1 : j - 1) >= from && std::min(last, j + 1) <= to;
    };
    double q[3];
    double of_r = 0.0;
    // The block J = {i, i+1} (J = {1} with one inner node), F its triangle
    // from the forward sweep, G from the backward one (over i+1, i); it
    // counts the leverage of row i of X, and in the last block that of row
    // last too. Nodes lie within J only at the ends.
    const auto block = [&](std::size_t i, double lbar, const Triangle& g) {
        const std::size_t to = std::min(i + 1, last);
        const std::size_t size = to - i + 1;
        const bool with_last = i + 1 == last;
        Triangle u;
        u.d0 = f.above[3 * i];
        u.u01 = f.above[3 * i + 1];
        u.d1 = f.above[3 * i + 2];
        u.absorb(g.d0, g.u01, 1.0, 0.0);
        u.absorb(g.d1, 1.0, 0.0, 0.0);
        u.absorb(f.alpha * d_r[i], 1.0, lbar, 0.0);
        if (with_last) {
            u.absorb(f.alpha * d_r[last], 0.0, 1.0, 0.0);
        }
        if (i == 1 || i + 1 >= last) {
            for (std::size_t j = i == 1 ? 0 : i + 1; j <= last + 1 && j <= i + 2; ++j) {
                if (within(j, i, to)) {
                    q_row(p, j, i, 1, q);
                    u.absorb(weight(j), q[0], q[1], 0.0);
                }
            }
        }
        if (!(u.d0 > 0.0) || (size > 1 && !(u.d1 > 0.0))) {
            beyond_doubles(p, "the smoothing system is singular in doubles at row " +
                                  std::to_string(i));
        }
        of_r += d_r[i] * u.leverage(1.0, lbar, 0.0, size);
        if (with_last) {
            of_r += d_r[last] * u.leverage(0.0, 1.0, 0.0, size);
        }
    };
    BackSubstitution back(p, f, s);
    for (std::size_t i = last; i >= 1; --i) {
        back.row(i);
        if (i + 1 <= last) {
            Triangle g;
            g.d0 = f.below[3 * (i + 1)];
            g.u01 = f.below[3 * (i + 1) + 1];
            g.d1 = f.below[3 * (i + 1) + 2];
            block(i, lbar_next[i], g);
        }
    }
    if (last == 1) {
        block(1, 0.0, Triangle{});
    }
    back.finish();
    const double m = static_cast<double>(last);
    return Traces{of_r, f.beta > 0.0 ? (m - f.alpha * of_r) / f.beta : 0.0, true};
}

// A step of refinement: L z = r from the first row down, then L^T c =
// D^-1 z from the last up, each c_i taken from gamma_i as it comes, and
// the jumps of the corrected gamma with it.
double correct(const Problem& p, const Factor& f, std::vector<double>& r, Solve& s) {
    const std::size_t n = p.size();
    double z_1 = 0.0, z_2 = 0.0;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double z = r[i] - f.l1[i] * z_1 - f.l2[i] * z_2;
        r[i] = z;
        z_2 = z_1;
        z_1 = z;
    }
    double* gamma = s.gamma;
    JumpSum jumps(p);
    double c_1 = 0.0, c_2 = 0.0;    // c_{i+1}, c_{i+2}
    double l1_1 = 0.0, l2_2 = 0.0;  // l1_{i+1}, l2_{i+2}
    for (std::size_t i = n - 1; i-- > 1;) {
        const double ci = r[i] / f.d[i] - l1_1 * c_1 - l2_2 * c_2;
        r[i] = ci;
        c_2 = c_1;
        c_1 = ci;
        l2_2 = i + 1 < n - 1 ? f.l2[i + 1] : 0.0;
        l1_1 = f.l1[i];
        gamma[i] -= ci;
        jumps.row(i, gamma[i], gamma[i + 1]);
    }
    return jumps.finish(gamma[1], gamma[0]);
}

namespace {

// out_j = delta_j - delta_{j-1}, delta_j = (v_{j+1} - v_j)/h_j for
// j = 0 .. n-2 and delta_{-1} = delta_{n-1} = 0.
void differences(const Problem& p, const std::vector<double>& v, std::vector<double>& out) {
    const std::size_t n = p.size();
    double delta_before = 0.0;
    for (std::size_t j = 0; j + 1 < n; ++j) {
        const double delta = (v[j + 1] - v[j]) / p.width(j);
        out[j] = delta - delta_before;
        delta_before = delta;
    }
    out[n - 1] = -delta_before;
}

}  // namespace

void second_differences(const Problem& p, const std::vector<double>& v, std::vector<double>& out) {
    differences(p, v, out);
    out[0] = 0.0;
    out[p.size() - 1] = 0.0;
}

void residuals(const Problem& p, const Factor& f, const std::vector<double>& gamma,
               std::vector<double>& e) {
    differences(p, gamma, e);
    for (std::size_t j = 0; j < e.size(); ++j) {
        e[j] = f.beta * (e[j] * p.inverse_weight(j));
    }
}

// From the last row up, with p = l1_{i+1}, q = l2_{i+2} (0 beyond the last
// row) and the band of the two rows below:
//     S_{i,i+2} = -p S_{i+1,i+2} - q S_{i+2,i+2}
//     S_{i,i+1} = -p S_{i+1,i+1} - q S_{i+1,i+2}
//     S_ii      = 1/d_i - p S_{i,i+1} - q S_{i,i+2};
// then tr(S R) = sum S_ii R_ii + 2 S_{i,i+1} R_{i,i+1}, and likewise for M
// with its second band.
Traces traces(const Problem& p, const Factor& f, Solve* s) {
    const std::size_t n = p.size();
    double s11 = 0.0, s12 = 0.0, s22 = 0.0;  // S_{i+1,i+1}, S_{i+1,i+2}, S_{i+2,i+2}
    double l1_1 = 0.0, l2_2 = 0.0;           // l1_{i+1}, l2_{i+2}
    Traces t{0.0, 0.0};
    BackSubstitution back(p, f, s);
    for (std::size_t i = n - 1; i-- > 1;) {
        back.row(i);
        const double s02 = -l1_1 * s12 - l2_2 * s22;
        const double s01 = -l1_1 * s11 - l2_2 * s12;
        const double s00 = 1.0 / f.d[i] - l1_1 * s01 - l2_2 * s02;
        const Row e = row(p, i);
        t.of_r += s00 * e.r0 + 2.0 * (s01 * e.r1);
        t.of_m += s00 * e.m0 + 2.0 * (s01 * e.m1 + s02 * e.m2);
        s22 = s11;
        s12 = s01;
        s11 = s00;
        l2_2 = i + 1 < n - 1 ? f.l2[i + 1] : 0.0;
        l1_1 = f.l1[i];
    }
    back.finish();
    return t;
}

// A plain factor that stopped at a pivot holds rows of another lambda
// beyond it: its traces are not looked at.
Traces factor_sound(const Problem& p, Factor& f, Solve* s, double consistency, bool try_plain) {
    if (try_plain) {
        factor(p, f, s);
        const bool factored = f.least_pivot_ratio > 0.0;
        if (factored && (consistency > CONSISTENCY || f.least_pivot_ratio >= PIVOT_RATIO)) {
            const Traces t = traces(p, f, s);
            const double m = static_cast<double>(p.size() - 2);
            if (std::fabs(f.alpha * t.of_r + f.beta * t.of_m - m) <= consistency * m) {
                return t;
            }
        }
    }
    factor_orthogonal(p, f, s);
    return traces_orthogonal(p, f, s);
}

Influence influence(const Problem& p, const Factor& f, const Traces& t) {
    const double n = static_cast<double>(p.size());
    const double m = n - 2.0;
    const double t_r = f.alpha * t.of_r;
    const double t_m = f.beta * t.of_m;
    Influence result{};
    if (!t.leverages && t_m <= 0.5 * m) {
        result.trace = InfluenceTrace{n - t_m, t_m};
        result.complement_per_beta = t.of_m;
    } else {
        result.trace = InfluenceTrace{2.0 + t_r, m - t_r};
        result.complement_per_beta = result.trace.complement / f.beta;
    }
    return result;
}

double score(const Problem& p, double jump_sum, const Influence& influence) {
    const double per_beta = influence.complement_per_beta;
    return static_cast<double>(p.size()) * std::ldexp(jump_sum, p.weight_exponent()) / per_beta /
           per_beta;
}

}  // namespace splines::reinsch
