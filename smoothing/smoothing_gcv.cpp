// The smoothing spline whose lambda minimises the generalized
// cross-validation score: the ends of the range of lambda, a scan across it
// in log lambda (beyond an end where V falls there), Brent's search about
// the least point of the scan.
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

#include "reinsch.h"
#include "smoothing.h"

namespace splines {

namespace {

using reinsch::Factor;
using reinsch::Problem;
using reinsch::Traces;

// The ends of the search: where tr A = n - END_GAP (near interpolation)
// and where tr A = 2 + END_GAP (near the line). Beyond them V changes by
// less than a few parts in n/END_GAP of itself.
constexpr double END_GAP = 1e-3;
constexpr int MOST_END_STEPS = 100;

// Points of the scan, evenly spaced in log lambda between the ends. The
// scan only finds the basin of the least V, so it keeps the plain factor
// where the traces agree to SCAN_CONSISTENCY (V then to a few parts in
// 1e6); Brent's search asks for reinsch::CONSISTENCY.
constexpr int SCAN_POINTS = 100;
constexpr double SCAN_CONSISTENCY = 1e-6;

// The scan goes up from the interpolation end and stops where no larger
// lambda can beat the least V so far: sum w (y - g)^2 grows with lambda and
// n - tr A is below n - 2, so for every lambda beyond lambda_k
//     V(lambda) >= n sum w (y - g_k)^2 / (n - 2)^2,
// and once that exceeds the least V by PRUNE_MARGIN (well beyond the
// scan's rounding of V) the rest of the range is skipped. For noisy data
// this is soon after the least; it spares the evaluations near the line,
// which need the orthogonal factor.
constexpr double PRUNE_MARGIN = 1e-4;

// Where V is least at an end of the scan, it may fall further towards
// interpolation or towards the line: the scan goes on beyond that end, a
// step at a time, while V falls and until tr A is within TAIL_GAP of n or
// of 2 (V then differs from its limit by about TAIL_GAP/n of itself, below
// its rounding), or for MOST_TAIL_STEPS steps.
constexpr double TAIL_GAP = 1e-9;
constexpr int MOST_TAIL_STEPS = 400;

// Brent's search stops when the least point is known to within
// BRENT_TOLERANCE in log lambda (lambda to 1e-7 of itself): V there is
// within about 1e-14 V''/V of its least (V'' taken in log lambda), below
// the rounding of V itself.
constexpr double BRENT_TOLERANCE = 1e-7;
constexpr int MOST_BRENT_STEPS = 200;

// One table's evaluations of V and of the traces, sharing Q^T y and the
// storage of the factor and the solve.
class Search {
public:
    Search(const Problem& p, const std::vector<double>& y)
        : p_(p), y_(y), qty_(p.size()), gamma_(p.size()) {
        reinsch::second_differences(p, y, qty_);
    }

    // The traces of B_s at a scaled lambda (infinity: B_s = M), with the
    // factor's alpha and beta; the plain factor kept where the traces agree
    // to `consistency`.
    // The plain factor is not tried again at lambdas beyond the least where
    // it failed to the same consistency (it fails the more, the larger
    // lambda).
    Traces traces_at(double scaled_lambda, double consistency = reinsch::CONSISTENCY) {
        reinsch::set_lambda(f_, scaled_lambda);
        double& failed = consistency < reinsch::CONSISTENCY * 2 ? plain_fails_precise_ : plain_fails_scan_;
        const Traces t = reinsch::factor_sound(p_, f_, consistency, scaled_lambda < failed);
        if (t.leverages) {
            failed = std::fmin(failed, scaled_lambda);
        }
        return t;
    }
    const Factor& factor() const { return f_; }

    // V at lambda' = exp(log_lambda), the search's own parameter, from the
    // factor kept to `consistency`; +infinity where B_s cannot be factored
    // in doubles.
    double score(double log_lambda, double consistency = reinsch::CONSISTENCY) {
        Traces t{};
        try {
            t = traces_at(std::exp(log_lambda), consistency);
        } catch (const std::range_error&) {
            return HUGE_VAL;
        }
        gamma_ = qty_;
        reinsch::solve(f_, gamma_);
        const std::size_t n = p_.size();
        gamma_[0] = 0.0;
        gamma_[n - 1] = 0.0;
        // sum_j (Q gamma)_j^2 / w'_j, (Q gamma)_j = delta_j - delta_{j-1}.
        double jump_sum = 0.0;
        double delta_before = 0.0;
        for (std::size_t j = 0; j < n; ++j) {
            const double delta = j + 1 < n ? (gamma_[j + 1] - gamma_[j]) / p_.width(j) : 0.0;
            const double jump = delta - delta_before;
            jump_sum += jump * jump * p_.inverse_weight(j);
            delta_before = delta;
        }
        const reinsch::Influence influence = reinsch::influence(p_, f_, t);
        last_ = influence.trace;
        const double score = reinsch::score(p_, jump_sum, influence);
        // sum w (y - g)^2 = V (n - tr A)^2 / n.
        last_rss_ = score * last_.complement / static_cast<double>(n) * last_.complement;
        return score;
    }

    // V as the fit reports it, from the refined solution: Brent's search
    // minimises the very score it returns.
    double refined_score(double log_lambda) {
        Traces t{};
        try {
            t = traces_at(std::exp(log_lambda));
        } catch (const std::range_error&) {
            return HUGE_VAL;
        }
        const reinsch::Solution s = reinsch::solve_refined(p_, y_, f_, t);
        return reinsch::score(p_, s.jump_sum, s.influence);
    }

    // tr A and n - tr A, and sum w (y - g)^2, at the last lambda scored.
    const InfluenceTrace& last_influence() const { return last_; }
    double last_rss() const { return last_rss_; }

private:
    const Problem& p_;
    const std::vector<double>& y_;
    std::vector<double> qty_;
    std::vector<double> gamma_;
    Factor f_;
    InfluenceTrace last_{};
    double last_rss_ = 0.0;
    double plain_fails_precise_ = HUGE_VAL;
    double plain_fails_scan_ = HUGE_VAL;
};

// The ends, each from the traces at one lambda. With d_k > 0 the n - 2
// eigenvalues of R^-1 M (B = R (I + lambda R^-1 M)),
//     n - tr A = sum_k lambda d_k / (1 + lambda d_k),
//     tr A - 2 = sum_k 1 / (1 + lambda d_k).
// Near interpolation every lambda d_k is below END_GAP, so n - tr A =
// lambda tr(R^-1 M) to END_GAP of itself: the end is END_GAP / tr(R^-1 M)
// (at lambda = 0, B_s = R), at most END_GAP below the exact one. Near the
// line every lambda d_k exceeds 1/END_GAP, so tr A - 2 = tr(M^-1 R)/lambda
// to END_GAP of itself: the end is tr(M^-1 R) / END_GAP (at lambda =
// infinity, B_s = M), at most END_GAP beyond the exact one. Both lie just
// outside the range they bound.
double interpolation_end(Search& search) {
    const Traces t = search.traces_at(0.0);
    return END_GAP / t.of_m;
}

// Where M alone cannot be factored in doubles, from lambda = `start`
// upwards: lambda t(lambda) grows with lambda towards tr(M^-1 R), so
// lambda <- lambda t(lambda) / END_GAP climbs to the end without passing
// it; it stops when a step changes lambda by less than END_GAP of itself,
// and goes one such step beyond.
double line_end(Search& search, double start) {
    try {
        const Traces t = search.traces_at(HUGE_VAL);
        return t.of_r / END_GAP;
    } catch (const std::range_error&) {
    }
    double lambda = start;
    for (int step = 0; step < MOST_END_STEPS; ++step) {
        const Traces t = search.traces_at(lambda);
        const double next = search.factor().alpha * lambda * t.of_r / END_GAP;
        const bool settled = next - lambda <= END_GAP * next;
        lambda = next;
        if (settled) {
            break;
        }
    }
    return lambda * (1.0 + END_GAP);
}

// Brent's minimisation (golden sections and parabolas through the three
// best points) of f on [a, b], from the point x inside it with f(x) = fx
// and the two points w, v beside it with their values (the scan's), so
// that the first step may be a parabola's. Returns the least point found;
// `fx` is set to its value.
template <class F>
double brent_minimum(F f, double a, double b, double x, double& fx, double w, double fw, double v,
                     double fv) {
    const double golden = 0.5 * (3.0 - std::sqrt(5.0));
    double d = 0.0, e = b - a;
    for (int step = 0; step < MOST_BRENT_STEPS; ++step) {
        const double middle = 0.5 * (a + b);
        const double tol = BRENT_TOLERANCE;
        const double tol2 = 2.0 * tol;
        if (std::fabs(x - middle) <= tol2 - 0.5 * (b - a)) {
            break;
        }
        double p = 0.0, q = 0.0, r = 0.0;
        if (std::fabs(e) > tol) {
            r = (x - w) * (fx - fv);
            q = (x - v) * (fx - fw);
            p = (x - v) * q - (x - w) * r;
            q = 2.0 * (q - r);
            if (q > 0.0) {
                p = -p;
            } else {
                q = -q;
            }
            r = e;
            e = d;
        }
        if (std::fabs(p) < std::fabs(0.5 * q * r) && p > q * (a - x) && p < q * (b - x)) {
            d = p / q;  // the parabola's least point
            const double u = x + d;
            if (u - a < tol2 || b - u < tol2) {
                d = x < middle ? tol : -tol;
            }
        } else {
            e = (x < middle ? b : a) - x;  // a golden section of the larger part
            d = golden * e;
        }
        const double u = x + (std::fabs(d) >= tol ? d : (d > 0.0 ? tol : -tol));
        const double fu = f(u);
        if (fu <= fx) {
            (u < x ? b : a) = x;
            v = w;
            fv = fw;
            w = x;
            fw = fx;
            x = u;
            fx = fu;
        } else {
            (u < x ? a : b) = u;
            if (fu <= fw || w == x) {
                v = w;
                fv = fw;
                w = u;
                fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u;
                fv = fu;
            }
        }
    }
    return x;
}

}  // namespace

GcvFit smoothing_gcv(const std::vector<double>& x, const std::vector<double>& y,
                     const std::vector<double>& w) {
    const Problem p(x, w);
    reinsch::check_values(p, y);
    if (p.size() < 3) {
        throw std::invalid_argument("generalized cross-validation needs at least 3 rows, got " +
                                    std::to_string(p.size()));
    }
    double best_log_lambda = 0.0;
    {
        Search search(p, y);
        const double low = std::log(interpolation_end(search));
        const double high = std::log(line_end(search, std::exp(low)));
        const double step = (high - low) / (SCAN_POINTS - 1);
        const auto at = [&](int k) { return low + step * k; };
        const double n = static_cast<double>(p.size());
        const auto beyond_reach = [&](double best_score) {
            return n * search.last_rss() / (n - 2.0) / (n - 2.0) > best_score * (1.0 + PRUNE_MARGIN);
        };
        int best = 0;
        double best_score = HUGE_VAL;
        int scanned = SCAN_POINTS;
        std::map<int, double> scores;  // the scan's, by k
        for (int k = 0; k < SCAN_POINTS; ++k) {
            const double score = search.score(at(k), SCAN_CONSISTENCY);
            scores[k] = score;
            if (score < best_score) {
                best_score = score;
                best = k;
            }
            if (score < HUGE_VAL && beyond_reach(best_score)) {
                scanned = k + 1;
                break;
            }
        }
        // Beyond an end: towards interpolation (down) or the line (up).
        int lowest = 0, highest = scanned - 1;
        if (best == 0 || best == SCAN_POINTS - 1) {
            const int direction = best == 0 ? -1 : 1;
            for (int steps = 0; steps < MOST_TAIL_STEPS; ++steps) {
                const int k = best + direction;
                const double score = search.score(at(k), SCAN_CONSISTENCY);
                scores[k] = score;
                const InfluenceTrace& t = search.last_influence();
                (direction < 0 ? lowest : highest) = k;
                if (!(score < best_score) || (direction > 0 && beyond_reach(best_score))) {
                    break;
                }
                best = k;
                best_score = score;
                const double gap = direction < 0 ? t.complement : t.trace - 2.0;
                if (gap <= TAIL_GAP) {
                    break;
                }
            }
        }
        const int left = best > lowest ? best - 1 : best;
        const int right = best < highest ? best + 1 : best;
        best_score = search.refined_score(at(best));
        const double left_score = left < best ? scores[left] : best_score;
        const double right_score = right > best ? scores[right] : best_score;
        best_log_lambda = brent_minimum([&](double log_lambda) { return search.refined_score(log_lambda); },
                                        at(left), at(right), at(best), best_score, at(left),
                                        left_score, at(right), right_score);
    }
    GcvFit result;
    result.fit = reinsch::fit(p, y, w, p.unscaled_lambda(std::exp(best_log_lambda)));
    result.lambda = result.fit.lambda;
    result.score = result.fit.gcv;
    result.trace = result.fit.influence.trace;
    return result;
}

}  // namespace splines
