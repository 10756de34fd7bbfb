// The smoothing spline at a given lambda: Reinsch's system solved once and
// refined, then the spline's coefficients of every piece.
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "reinsch.h"
#include "smoothing.h"

namespace splines {

namespace reinsch {

namespace {

// The double nearest one third: the formulas multiply by it, never divide by 3.
constexpr double ONE_THIRD = 1.0 / 3.0;

// Refinement stops when a step no longer halves the residual, and after
// this many steps at most (one or two suffice where it helps at all).
constexpr int MOST_REFINEMENT_STEPS = 5;

// e = beta W'^-1 Q gamma into `e`; returns sum_j (Q gamma)_j^2 / w'_j.
double residuals_of(const Problem& p, const Factor& f, const std::vector<double>& gamma,
                    std::vector<double>& e) {
    jumps(p, gamma, e);
    double sum = 0.0;
    for (std::size_t j = 0; j < e.size(); ++j) {
        const double jump = e[j];
        sum += jump * jump * p.inverse_weight(j);
        e[j] = f.beta * (jump * p.inverse_weight(j));
    }
    return sum;
}

// (R gamma)_i = (h_{i-1}/6) gamma_{i-1} + ((h_{i-1} + h_i)/3) gamma_i + (h_i/6) gamma_{i+1}.
double r_times(const Problem& p, const std::vector<double>& gamma, std::size_t i) {
    const Row e = row(p, i);
    const double left = p.width(i - 1) * (1.0 / 6.0);
    return left * gamma[i - 1] + e.r0 * gamma[i] + e.r1 * gamma[i + 1];
}

// Two rows: their line at every lambda, nothing smoothed.
SmoothingFit line_through_two(const std::vector<double>& x, const std::vector<double>& y,
                              double lambda) {
    SmoothingFit fit;
    fit.lambda = lambda;
    fit.values = y;
    fit.second.assign(2, 0.0);
    fit.residuals.assign(2, 0.0);
    fit.coefficients = {y[0], (y[1] - y[0]) / (x[1] - x[0]), 0.0, 0.0};
    fit.influence = InfluenceTrace{2.0, 0.0};
    fit.weighted_rss = 0.0;
    fit.gcv = std::numeric_limits<double>::quiet_NaN();
    return fit;
}

}  // namespace

// Solves B_s gamma_s = Q^T y and refines it. The residual of the whole
// system, W (y - g) = lambda Q gamma and Q^T g = R gamma, with g taken as
// y - e, e = beta W'^-1 Q gamma_s, is that of the second equation,
//     r = alpha R gamma_s + Q^T e - Q^T y   (= B_s gamma_s - Q^T y),
// formed from the differences of e and y rather than from the band of M:
// its rounding is then that of a change of the values by a few units of
// their last digit, which the influence matrix does not enlarge, while the
// band's rounding is enlarged by B_s^-1 on very uneven widths. Each step
// solves B_s c = r and takes c from gamma_s (LAPACK's rule: while the
// residual halves).
Solution solve_refined(const Problem& p, const std::vector<double>& y, const Factor& f,
                        const Traces& traces) {
    const std::size_t n = p.size();
    Solution s;
    std::vector<double> qty(n);
    second_differences(p, y, qty);
    s.gamma = qty;
    solve(f, s.gamma);
    s.gamma[0] = 0.0;
    s.gamma[n - 1] = 0.0;
    s.residuals.resize(n);
    s.jump_sum = residuals_of(p, f, s.gamma, s.residuals);

    std::vector<double> r(n);
    double last_residual = HUGE_VAL;
    for (int step = 0; step < MOST_REFINEMENT_STEPS; ++step) {
        second_differences(p, s.residuals, r);
        double largest = 0.0;
        for (std::size_t i = 1; i + 1 < n; ++i) {
            r[i] = f.alpha * r_times(p, s.gamma, i) + r[i] - qty[i];
            largest = std::max(largest, std::fabs(r[i]));
        }
        if (!(largest > 0.0) || !(2.0 * largest <= last_residual)) {
            break;
        }
        last_residual = largest;
        solve(f, r);
        for (std::size_t i = 1; i + 1 < n; ++i) {
            s.gamma[i] -= r[i];
        }
        s.jump_sum = residuals_of(p, f, s.gamma, s.residuals);
    }
    s.influence = influence(p, f, traces);
    return s;
}

void check_values(const Problem& p, const std::vector<double>& y) {
    if (y.size() != p.size()) {
        throw std::invalid_argument("y has " + std::to_string(y.size()) + " entries for " +
                                    std::to_string(p.size()) + " rows");
    }
    for (std::size_t i = 0; i < y.size(); ++i) {
        if (!std::isfinite(y[i])) {
            throw std::invalid_argument("y[" + std::to_string(i) + "] is not finite");
        }
    }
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
SmoothingFit fit(const Problem& p, const std::vector<double>& y, const std::vector<double>& w,
                 double lambda) {
    const std::size_t n = p.size();
    const double* x = p.nodes();
    if (n == 2) {
        return line_through_two(std::vector<double>(x, x + 2), y, lambda);
    }
    Solution s;
    {
        Factor f;
        set_lambda(f, p.scaled_lambda(lambda));
        const Traces traces = factor_sound(p, f);
        std::vector<double>().swap(f.above);  // the traces' alone, freed for the solve
        std::vector<double>().swap(f.r_diagonal);
        s = solve_refined(p, y, f, traces);
        const double unscale = std::ldexp(1.0, -2 * p.width_exponent());
        for (double& gamma : s.gamma) {
            gamma = f.alpha * gamma * unscale;
        }
    }

    SmoothingFit out;
    out.lambda = lambda;
    out.influence = s.influence.trace;
    out.weighted_rss = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
        const double e = s.residuals[j];
        out.weighted_rss += (w.empty() ? 1.0 : w[j]) * e * e;
    }
    out.gcv = score(p, s.jump_sum, s.influence);
    out.values.resize(n);
    for (std::size_t j = 0; j < n; ++j) {
        out.values[j] = y[j] - s.residuals[j];
    }
    out.residuals = std::move(s.residuals);
    out.second = std::move(s.gamma);

    out.coefficients.resize(4 * (n - 1));
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double h = x[i + 1] - x[i];
        const double c = out.second[i] * 0.5;
        const double c_next = out.second[i + 1] * 0.5;
        double* a = out.coefficients.data() + 4 * i;
        a[0] = out.values[i];
        const double h_left = i > 0 ? x[i] - x[i - 1] : 0.0;
        if (h_left > h) {
            const double c_before = out.second[i - 1] * 0.5;
            a[1] = (out.values[i] - out.values[i - 1]) / h_left + (2 * c + c_before) * ONE_THIRD * h_left;
        } else {
            a[1] = (out.values[i + 1] - out.values[i]) / h - (c_next + 2 * c) * ONE_THIRD * h;
        }
        a[2] = c;
        a[3] = (c_next - c) * ONE_THIRD / h;
        if (!std::isfinite(a[1]) || !std::isfinite(a[2]) || !std::isfinite(a[3])) {
            throw std::range_error("the smoothing spline's coefficients on the piece from x[" +
                                   std::to_string(i) + "] overflow the doubles");
        }
    }
    return out;
}

}  // namespace reinsch

SmoothingFit smoothing_fit(const std::vector<double>& x, const std::vector<double>& y,
                           const std::vector<double>& w, double lambda) {
    const reinsch::Problem p(x, w);
    reinsch::check_values(p, y);
    if (!(lambda >= 0.0) || !std::isfinite(lambda)) {
        throw std::invalid_argument("lambda is not a finite number >= 0");
    }
    return reinsch::fit(p, y, w, lambda);
}

InfluenceTrace trace_influence(const std::vector<double>& x, const std::vector<double>& w,
                               double lambda) {
    const reinsch::Problem p(x, w);
    if (!(lambda >= 0.0) || !std::isfinite(lambda)) {
        throw std::invalid_argument("lambda is not a finite number >= 0");
    }
    if (p.size() == 2) {
        return InfluenceTrace{2.0, 0.0};
    }
    reinsch::Factor f;
    reinsch::set_lambda(f, p.scaled_lambda(lambda));
    const reinsch::Traces traces = reinsch::factor_sound(p, f);
    return reinsch::influence(p, f, traces).trace;
}

}  // namespace splines
