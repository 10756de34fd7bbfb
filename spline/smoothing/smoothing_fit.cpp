// The smoothing spline at a given lambda: Reinsch's system solved once and
// refined, then the spline's coefficients of every piece.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "checks.h"
#include "reinsch.h"
#include "splines/smoothing.h"

namespace splines {

namespace reinsch {

namespace {

// The double nearest one third: the formulas multiply by it, never divide by 3.
constexpr double ONE_THIRD = 1.0 / 3.0;

// The double nearest one sixth.
constexpr double ONE_SIXTH = 1.0 / 6.0;

// Refinement stops when a step no longer halves the residual, and after
// this many steps at most (one or two suffice where it helps at all).
constexpr int MOST_REFINEMENT_STEPS = 5;

// It stops before a step, too, where the residual is already below what
// its own rounding can tell from 0: |r_i| at most RESIDUAL_ROUNDING of the
// sum of the magnitudes of its terms (a residual of seven roundings, each
// at most one unit 2^-53 of the terms so far, is 4 units at the most
// likely and 7 at the worst). A step would then only move gamma_s by
// B_s^-1 of its rounding. LAPACK stops at one unit; with the halving rule
// that follows, it ends where this does, a step later.
constexpr double RESIDUAL_ROUNDING = 0x1p-51;

// The largest |r_i| and the largest |r_i| / (the magnitude of its terms).
struct Residual {
    double largest = 0.0;
    double backward_error = 0.0;
};

// r = alpha R gamma_s + Q^T e - Q^T y at the inner nodes, into r, in one
// walk: e_j = beta (Q gamma_s)_j / w'_j made as the walk reaches node j + 1,
//     (R gamma)_i   = (h_{i-1}/6) gamma_{i-1} + ((h_{i-1} + h_i)/3) gamma_i
//                     + (h_i/6) gamma_{i+1},
//     (Q^T e)_i     = (e_{i+1} - e_i)/h_i - (e_i - e_{i-1})/h_{i-1}.
Residual residual(const Problem& p, const Factor& f, const Solve& s, std::vector<double>& r) {
    const std::size_t n = p.size();
    const std::size_t last = n - 2;
    const double* gamma = s.gamma;
    double gamma_delta_before = 0.0;  // (gamma_j - gamma_{j-1})/h_{j-1}
    // e_j, for j = 0, 1, ... in turn.
    const auto e_next = [&](std::size_t j) {
        double jump;
        if (j + 1 < n) {
            const double delta = (gamma[j + 1] - gamma[j]) / p.width(j);
            jump = delta - gamma_delta_before;
            gamma_delta_before = delta;
        } else {
            jump = -gamma_delta_before;
        }
        return f.beta * (jump * p.inverse_weight(j));
    };
    double e_here = e_next(0);
    double e_after = e_next(1);
    double e_delta_before = (e_after - e_here) / p.width(0);
    Residual result;
    for (std::size_t i = 1; i <= last; ++i) {
        const double e_before = e_here;
        e_here = e_after;
        e_after = e_next(i + 1);
        const double e_delta = (e_after - e_here) / p.width(i);
        const double qte = e_delta - e_delta_before;
        e_delta_before = e_delta;
        const double left = p.width(i - 1) * ONE_SIXTH;
        const double diagonal = (p.width(i - 1) + p.width(i)) * ONE_THIRD;
        const double right = i + 1 <= last ? p.width(i) * ONE_SIXTH : 0.0;
        const double t0 = left * gamma[i - 1];
        const double t1 = diagonal * gamma[i];
        const double t2 = right * gamma[i + 1];
        const double ri = f.alpha * (t0 + t1 + t2) + qte - s.qty[i];
        r[i] = ri;
        const double terms = f.alpha * (std::fabs(t0) + std::fabs(t1) + std::fabs(t2)) +
                             (std::fabs(e_after) + std::fabs(e_here)) * p.inverse_width(i) +
                             (std::fabs(e_here) + std::fabs(e_before)) * p.inverse_width(i - 1) +
                             std::fabs(s.qty[i]);
        result.largest = std::max(result.largest, std::fabs(ri));
        if (terms > 0.0) {  // else every term and r_i are 0
            result.backward_error = std::max(result.backward_error, std::fabs(ri) / terms);
        }
    }
    r[0] = 0.0;
    r[n - 1] = 0.0;
    return result;
}

// Two rows: their line at every lambda, nothing smoothed.
SmoothingFit line_through_two(const std::shared_ptr<const std::vector<double>>& nodes,
                              const std::vector<double>& y, double lambda) {
    const std::vector<double>& x = *nodes;
    return SmoothingFit{PiecewisePolynomial(nodes, 3, {y[0], (y[1] - y[0]) / (x[1] - x[0]), 0.0, 0.0}),
                        lambda,
                        InfluenceTrace{2.0, 0.0},
                        0.0,
                        std::numeric_limits<double>::quiet_NaN(),
                        std::vector<double>(2, 0.0)};
}

}  // namespace

// Refines the solution of B_s gamma_s = Q^T y. The residual of the whole
// system, W (y - g) = lambda Q gamma and Q^T g = R gamma, with g taken as
// y - e, e = beta W'^-1 Q gamma_s, is that of the second equation,
//     r = alpha R gamma_s + Q^T e - Q^T y   (= B_s gamma_s - Q^T y),
// formed from the differences of e and y rather than from the band of M:
// its rounding is then that of a change of the values by a few units of
// their last digit, which the influence matrix does not enlarge, while the
// band's rounding is enlarged by B_s^-1 on very uneven widths. r_i is the
// jump of g' at node i: once it is at its own rounding, g' is continuous to
// the rounding of the values. Each step solves B_s c = r and takes c from
// gamma_s (LAPACK's rule: while the residual halves, and not once it is at
// its rounding). Where the residual stops halving short of its rounding
// (B_s so ill conditioned that a step's own error is as large as what it
// corrects: towards the line with a million rows), the jump sum is known
// only to about the change of the last step, which is returned relative to
// the sum; 0 where the residual reached its rounding.
double refine(const Problem& p, const Factor& f, Solve& s, std::vector<double>& r) {
    r.resize(p.size());
    double last_residual = HUGE_VAL;
    double uncertainty = 0.0;
    for (int step = 0; step < MOST_REFINEMENT_STEPS; ++step) {
        const Residual now = residual(p, f, s, r);
        if (!(now.largest > 0.0) || now.backward_error <= RESIDUAL_ROUNDING) {
            return 0.0;
        }
        if (!(2.0 * now.largest <= last_residual)) {
            break;
        }
        last_residual = now.largest;
        const double before = s.jump_sum;
        s.jump_sum = correct(p, f, r, s);
        uncertainty = s.jump_sum > 0.0 ? std::fabs(s.jump_sum - before) / s.jump_sum : 0.0;
    }
    return uncertainty;
}

void check_values(const Problem& p, const std::vector<double>& y) {
    if (y.size() != p.size()) {
        bad_data(p, "y has " + std::to_string(y.size()) + " entries for " +
                        std::to_string(p.size()) + " rows");
    }
    detail::check_finite(p.call(), "y", y.data(), y.size());
}

// From gamma_s: gamma = alpha gamma_s 2^-2k (g'' in x, not in x 2^-k),
// g = y - e, and on every piece, with c_i = gamma_i/2,
//     a0 = g_i,  a1 = g'(x_i),  a2 = c_i,  a3 = (c_{i+1} - c_i)/(3h).
// The slope g'(x_i) is that of the wider of the two pieces beside node i,
//     from the right:  (g_{i+1} - g_i)/h_i - (c_{i+1} + 2c_i) h_i/3,
//     from the left:   (g_i - g_{i-1})/h_{i-1} + (2c_i + c_{i-1}) h_{i-1}/3:
// the chord divides the rounding of the values by the width, and beside a
// piece 1e8 times narrower than its neighbour the narrow one's chord would
// leave the slope few digits. Both pieces at node i then start from the
// same slope, and the narrow piece ends at g_{i+1} to the rounding of the
// values.
SmoothingFit fit(const Problem& p, const std::shared_ptr<const std::vector<double>>& nodes,
                 const std::vector<double>& y, const std::vector<double>& w, double lambda) {
    const std::size_t n = p.size();
    const double* x = nodes->data();
    if (n == 2) {
        return line_through_two(nodes, y, lambda);
    }
    std::vector<double> gamma(n);
    std::vector<double> e;  // sized by the refinement, once the factor's sweeps are freed
    double jump_sum = 0.0;
    Influence made{};
    {
        Factor f;
        set_lambda(f, p.scaled_lambda(lambda));
        std::vector<double> qty(n);
        second_differences(p, y, qty);
        Solve s{qty.data(), gamma.data()};
        const Traces traces = factor_sound(p, f, &s);
        std::vector<double>().swap(f.above);  // the traces' alone, freed for the refinement
        std::vector<double>().swap(f.below);
        std::vector<double>().swap(f.r_diagonal);
        std::vector<double>().swap(f.r_lbar_next);
        refine(p, f, s, e);  // e is the refinement's storage until it holds the residuals
        jump_sum = s.jump_sum;
        made = influence(p, f, traces);
        residuals(p, f, gamma, e);
        const double unscale = std::ldexp(1.0, -2 * p.width_exponent());
        for (double& g2 : gamma) {
            g2 = f.alpha * g2 * unscale;
        }
    }

    double weighted_rss = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
        weighted_rss += (w.empty() ? 1.0 : w[j]) * e[j] * e[j];
    }
    const double gcv = score(p, jump_sum, made);
    // g_j = y_j - e_j, and gamma = g''.
    const auto g = [&](std::size_t j) { return y[j] - e[j]; };

    std::vector<double> coefficients(4 * (n - 1));
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double h = x[i + 1] - x[i];
        const double c = gamma[i] * 0.5;
        const double c_next = gamma[i + 1] * 0.5;
        double* a = coefficients.data() + 4 * i;
        a[0] = g(i);
        const double h_left = i > 0 ? x[i] - x[i - 1] : 0.0;
        if (h_left > h) {
            const double c_before = gamma[i - 1] * 0.5;
            a[1] = (g(i) - g(i - 1)) / h_left + (2 * c + c_before) * ONE_THIRD * h_left;
        } else {
            a[1] = (g(i + 1) - g(i)) / h - (c_next + 2 * c) * ONE_THIRD * h;
        }
        a[2] = c;
        a[3] = (c_next - c) * ONE_THIRD / h;
        if (!std::isfinite(a[1]) || !std::isfinite(a[2]) || !std::isfinite(a[3])) {
            beyond_doubles(p, "the smoothing spline's coefficients on the piece from x[" +
                                  std::to_string(i) + "] overflow the doubles");
        }
    }
    return SmoothingFit{PiecewisePolynomial(nodes, 3, std::move(coefficients)),
                        lambda,
                        made.trace,
                        weighted_rss,
                        gcv,
                        std::move(e)};
}

}  // namespace reinsch

namespace {

void check_lambda(const reinsch::Problem& p, double lambda) {
    if (!(lambda >= 0.0) || !std::isfinite(lambda)) {
        reinsch::bad_data(p, "lambda is not a finite number >= 0");
    }
}

// The fit for `call` on nodes that `nodes` holds.
SmoothingFit fit_on(const char* call, const std::shared_ptr<const std::vector<double>>& nodes,
                    const std::vector<double>& y, const std::vector<double>& w, double lambda) {
    if (nodes == nullptr) {
        detail::bad_data(call, "no nodes");
    }
    const reinsch::Problem p(call, *nodes, w);
    reinsch::check_values(p, y);
    check_lambda(p, lambda);
    return reinsch::fit(p, nodes, y, w, lambda);
}

}  // namespace

PiecewisePolynomial smoothing(const std::vector<double>& x, const std::vector<double>& y,
                              const std::vector<double>& w, double lambda) {
    return fit_on("smoothing", std::make_shared<const std::vector<double>>(x), y, w, lambda).spline;
}

SmoothingFit smoothing_fit(const std::vector<double>& x, const std::vector<double>& y,
                           const std::vector<double>& w, double lambda) {
    return fit_on("smoothing_fit", std::make_shared<const std::vector<double>>(x), y, w, lambda);
}

SmoothingFit smoothing_fit_on_nodes(const std::shared_ptr<const std::vector<double>>& x,
                                    const std::vector<double>& y, const std::vector<double>& w,
                                    double lambda) {
    return fit_on("smoothing_fit_on_nodes", x, y, w, lambda);
}

InfluenceTrace trace_influence(const std::vector<double>& x, const std::vector<double>& w,
                               double lambda) {
    const reinsch::Problem p("trace_influence", x, w);
    check_lambda(p, lambda);
    if (p.size() == 2) {
        return InfluenceTrace{2.0, 0.0};
    }
    reinsch::Factor f;
    reinsch::set_lambda(f, p.scaled_lambda(lambda));
    const reinsch::Traces traces = reinsch::factor_sound(p, f, nullptr);
    return reinsch::influence(p, f, traces).trace;
}

}  // namespace splines
