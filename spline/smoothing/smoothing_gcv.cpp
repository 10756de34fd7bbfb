// The smoothing spline whose lambda minimises the generalized
// cross-validation score: the ends of the range of lambda, a scan across it
// in log lambda (beyond an end where V falls there), Brent's search about
// the least point of the scan.
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <queue>
#include <utility>
#include <stdexcept>
#include <string>
#include <vector>

#include "checks.h"
#include "reinsch.h"
#include "splines/smoothing.h"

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

// The scan evaluates every SCAN_STRIDE-th point first. Between two of them,
// lambda_a < lambda_b, sum w (y - g)^2 grows with lambda and n - tr A too,
// so every lambda there has
//     V(lambda) >= n sum w (y - g_a)^2 / (n - tr A(lambda_b))^2;
// an interval whose bound exceeds the least V so far by PRUNE_MARGIN holds
// no point of the scan that could do better, and is not evaluated. The
// others are halved, the one of least bound first, until each point is
// evaluated or its interval left out: the scan's least point is that of
// every point evaluated, far from it the bounds leave out most of the
// range (V near interpolation is a hundred times its least for noisy data).
constexpr int SCAN_STRIDE = 4;

// A point of the scan: V, sum w (y - g)^2 and n - tr A.
struct ScanPoint {
    double score;
    double rss;
    double complement;

    // B_s could be factored there.
    bool known() const { return score < HUGE_VAL; }
};

// The scan goes up from the interpolation end and stops where no larger
// lambda can beat the least V so far: sum w (y - g)^2 grows with lambda and
// n - tr A is below n - 2, so for every lambda beyond lambda_k
//     V(lambda) >= n sum w (y - g_k)^2 / (n - 2)^2,
// and once that exceeds the least V by PRUNE_MARGIN (well beyond the
// scan's rounding of V) the rest of the range is skipped. For noisy data
// this is soon after the least; it spares the evaluations near the line,
// which need the orthogonal factor. The same bound between two points of
// the scan leaves out the points between them (see SCAN_STRIDE).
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
// storage of the factor, the solve and the refinement from one lambda to
// the next.
class Search {
public:
    Search(const Problem& p, const std::vector<double>& y)
        : p_(p), qty_(p.size()), gamma_(p.size()) {
        reinsch::second_differences(p, y, qty_);
    }

    // The traces of B_s at a scaled lambda (infinity: B_s = M), with the
    // factor's alpha and beta; the plain factor kept where the traces agree
    // to `consistency`. With `s`, the solve too.
    // The plain factor is not tried again at lambdas beyond the least where
    // it failed to the same consistency (it fails the more, the larger
    // lambda).
    Traces traces_at(double scaled_lambda, double consistency = reinsch::CONSISTENCY,
                     reinsch::Solve* s = nullptr) {
        reinsch::set_lambda(f_, scaled_lambda);
        double& failed = consistency < reinsch::CONSISTENCY * 2 ? plain_fails_precise_ : plain_fails_scan_;
        const Traces t = reinsch::factor_sound(p_, f_, s, consistency, scaled_lambda < failed);
        if (t.leverages) {
            failed = std::fmin(failed, scaled_lambda);
        }
        return t;
    }
    const Factor& factor() const { return f_; }

    // V at lambda' = exp(log_lambda), the search's own parameter, from the
    // factor kept to `consistency`, and with `refined` from the refined
    // solution, as the fit reports it (Brent's search minimises the very
    // score it returns); +infinity where B_s cannot be factored in doubles.
    double score(double log_lambda, double consistency = reinsch::CONSISTENCY,
                 bool refined = false) {
        reinsch::Solve s{qty_.data(), gamma_.data()};
        Traces t{};
        try {
            t = traces_at(std::exp(log_lambda), consistency, &s);
        } catch (const std::range_error&) {
            return HUGE_VAL;
        }
        last_uncertainty_ = 0.0;
        if (refined) {
            last_uncertainty_ = reinsch::refine(p_, f_, s, r_);
        }
        const reinsch::Influence influence = reinsch::influence(p_, f_, t);
        last_ = influence.trace;
        const double score = reinsch::score(p_, s.jump_sum, influence);
        // sum w (y - g)^2 = V (n - tr A)^2 / n.
        last_rss_ = score * last_.complement / static_cast<double>(p_.size()) * last_.complement;
        return score;
    }

    double refined_score(double log_lambda) {
        return score(log_lambda, reinsch::CONSISTENCY, true);
    }

    // tr A and n - tr A, and sum w (y - g)^2, at the last lambda scored;
    // and how uncertain its refined V was, relative to itself (see
    // reinsch::refine).
    const InfluenceTrace& last_influence() const { return last_; }
    double last_rss() const { return last_rss_; }
    double last_uncertainty() const { return last_uncertainty_; }

private:
    const Problem& p_;
    std::vector<double> qty_;
    std::vector<double> gamma_;
    std::vector<double> r_;  // the refinement's
    Factor f_;
    InfluenceTrace last_{};
    double last_rss_ = 0.0;
    double last_uncertainty_ = 0.0;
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
// that the first step may be a parabola's. `uncertainty()` tells how
// uncertain the value just made was, relative to itself (ex for x's, 0
// for the scan's). Besides at BRENT_TOLERANCE, it stops once the three
// points it keeps score alike within twice their values' uncertainty:
// there no step can tell a lower point from a higher one. Returns the
// least point found; `fx` is set to its value.
template <class F, class U>
double brent_minimum(F f, U uncertainty, double a, double b, double x, double& fx, double ex,
                     double w, double fw, double v, double fv) {
    const double golden = 0.5 * (3.0 - std::sqrt(5.0));
    double d = 0.0, e = b - a;
    double ew = 0.0, ev = 0.0;
    for (int step = 0; step < MOST_BRENT_STEPS; ++step) {
        const double middle = 0.5 * (a + b);
        const double tol = BRENT_TOLERANCE;
        const double tol2 = 2.0 * tol;
        if (std::fabs(x - middle) <= tol2 - 0.5 * (b - a)) {
            break;
        }
        if (std::fmax(fw, fv) - fx <= 2.0 * std::fmax(ex, std::fmax(ew, ev)) * fx) {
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
        const double eu = uncertainty();
        if (fu <= fx) {
            (u < x ? b : a) = x;
            v = w;
            fv = fw;
            ev = ew;
            w = x;
            fw = fx;
            ew = ex;
            x = u;
            fx = fu;
            ex = eu;
        } else {
            (u < x ? a : b) = u;
            if (fu <= fw || w == x) {
                v = w;
                fv = fw;
                ev = ew;
                w = u;
                fw = fu;
                ew = eu;
            } else if (fu <= fv || v == x || v == w) {
                v = u;
                fv = fu;
                ev = eu;
            }
        }
    }
    return x;
}

}  // namespace

namespace {

// The search for `call` on nodes that `nodes` holds.
SmoothingFit gcv_on(const char* call, const std::shared_ptr<const std::vector<double>>& nodes,
                    const std::vector<double>& y, const std::vector<double>& w) {
    if (nodes == nullptr) {
        detail::bad_data(call, "no nodes");
    }
    const Problem p(call, *nodes, w);
    reinsch::check_values(p, y);
    if (p.size() < 3) {
        reinsch::bad_data(p, "generalized cross-validation needs at least 3 rows, got " +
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
        std::map<int, ScanPoint> points;  // the scan's, by k
        const auto evaluate = [&](int k) {
            const auto found = points.find(k);
            if (found != points.end()) {
                return found->second;
            }
            const double score = search.score(at(k), SCAN_CONSISTENCY);
            const ScanPoint point{score, search.last_rss(), search.last_influence().complement};
            if (score < best_score) {
                best_score = score;
                best = k;
            }
            points.emplace(k, point);
            return point;
        };
        // Every SCAN_STRIDE-th point and the last, up to where no larger
        // lambda can beat the least V so far.
        int scanned = SCAN_POINTS;
        for (int k = 0;; k = std::min(k + SCAN_STRIDE, SCAN_POINTS - 1)) {
            const ScanPoint point = evaluate(k);
            if (point.known() && beyond_reach(best_score)) {
                scanned = k + 1;
                break;
            }
            if (k == SCAN_POINTS - 1) {
                break;
            }
        }
        // Between them, the points of intervals that may hold a lower V,
        // the most promising first, halved until none is left.
        const auto bound = [&](int a, int b) {
            const ScanPoint& left_end = points.at(a);
            const ScanPoint& right_end = points.at(b);
            if (!left_end.known() || !right_end.known() || !(right_end.complement > 0.0)) {
                return -HUGE_VAL;
            }
            return n * left_end.rss / right_end.complement / right_end.complement;
        };
        using Interval = std::pair<double, std::pair<int, int>>;  // its bound, its ends
        std::priority_queue<Interval, std::vector<Interval>, std::greater<Interval>> open;
        for (auto a = points.begin(), b = std::next(a); b != points.end(); ++a, ++b) {
            if (b->first - a->first >= 2) {
                open.push({bound(a->first, b->first), {a->first, b->first}});
            }
        }
        while (!open.empty() && !(open.top().first > best_score * (1.0 + PRUNE_MARGIN))) {
            const auto [a, b] = open.top().second;
            open.pop();
            const int middle = a + (b - a) / 2;
            evaluate(middle);
            for (const auto& [from, to] : {std::pair<int, int>{a, middle}, std::pair<int, int>{middle, b}}) {
                if (to - from >= 2) {
                    open.push({bound(from, to), {from, to}});
                }
            }
        }
        // Beyond an end: towards interpolation (down) or the line (up).
        int lowest = 0, highest = scanned - 1;
        if (best == 0 || best == SCAN_POINTS - 1) {
            const int direction = best == 0 ? -1 : 1;
            for (int steps = 0; steps < MOST_TAIL_STEPS; ++steps) {
                const int k = best + direction;
                const double before = best_score;
                const double score = evaluate(k).score;
                const InfluenceTrace& t = search.last_influence();
                (direction < 0 ? lowest : highest) = k;
                if (!(score < before) || (direction > 0 && beyond_reach(best_score))) {
                    break;
                }
                const double gap = direction < 0 ? t.complement : t.trace - 2.0;
                if (gap <= TAIL_GAP) {
                    break;
                }
            }
        }
        const int left = best > lowest ? best - 1 : best;
        const int right = best < highest ? best + 1 : best;
        const double left_score = left < best ? evaluate(left).score : best_score;
        const double right_score = right > best ? evaluate(right).score : best_score;
        best_score = search.refined_score(at(best));
        const double best_uncertainty = search.last_uncertainty();
        best_log_lambda = brent_minimum(
            [&](double log_lambda) { return search.refined_score(log_lambda); },
            [&] { return search.last_uncertainty(); }, at(left), at(right), at(best), best_score,
            best_uncertainty, at(left), left_score, at(right), right_score);
    }
    return reinsch::fit(p, nodes, y, w, p.unscaled_lambda(std::exp(best_log_lambda)));
}

}  // namespace

SmoothingFit smoothing_gcv(const std::vector<double>& x, const std::vector<double>& y,
                           const std::vector<double>& w) {
    return gcv_on("smoothing_gcv", std::make_shared<const std::vector<double>>(x), y, w);
}

SmoothingFit smoothing_gcv_on_nodes(const std::shared_ptr<const std::vector<double>>& x,
                                    const std::vector<double>& y, const std::vector<double>& w) {
    return gcv_on("smoothing_gcv_on_nodes", x, y, w);
}

}  // namespace splines
