#include "gauss_kronrod.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "compensated_sum.h"

namespace {

// The 21-point Kronrod rule on [-1, 1] and the 10-point Gauss rule whose
// nodes are among its own: the abscissae and weights of QUADPACK's QK21
// (R. Piessens, E. de Doncker-Kapenga, C. W. Ueberhuber, D. K. Kahaner,
// QUADPACK: A Subroutine Package for Automatic Integration, Springer 1983),
// checked digit for digit against a recomputation in 60-digit arithmetic
// (the Gauss nodes as the roots of P_10, the Kronrod ones as those of the
// Stieltjes polynomial E_11, the weights from exactness on x^0 .. x^20).
// XGK[1], XGK[3], ..., XGK[9] are the Gauss nodes; the rules are symmetric
// and XGK[10] is the middle.
constexpr double XGK[11] = {
    0.995657163025808080735527280689003, 0.973906528517171720077964012084452,
    0.930157491355708226001207180059508, 0.865063366688984510732096688423493,
    0.780817726586416897063717578345042, 0.679409568299024406234327365114874,
    0.562757134668604683339000099272694, 0.433395394129247190799265943165784,
    0.294392862701460198131126603103866, 0.148874338981631210884826001129720,
    0.000000000000000000000000000000000,
};
constexpr double WGK[11] = {
    0.011694638867371874278064396062192, 0.032558162307964727478818972459390,
    0.054755896574351996031381300244580, 0.075039674810919952767043140916190,
    0.093125454583697605535065465083366, 0.109387158802297641899210590325805,
    0.123491976262065851077958109831074, 0.134709217311473325928054001771707,
    0.142775938577060080797094273138717, 0.147739104901338491374841515972068,
    0.149445554002916905664936468389821,
};
constexpr double WG[5] = {
    0.066671344308688137593568809893332, 0.149451349150580593145776339657697,
    0.219086362515982043995534934228163, 0.269266719309996355091226921569469,
    0.295524224714752870173892994651338,
};

// The rounding the rule's own sums can add, as a share of the integral of
// |F| over the interval: each product w_i F_i is rounded once (half a unit
// in the last place), the compensated sum and the scaling by the half
// length once or twice more; 2 eps bounds it. (QUADPACK's plain sums take
// 50 eps.) An error estimate below it would claim more than the arithmetic
// gives; F's own rounding is its caller's to know.
constexpr double ROUNDING_FLOOR = 2.0 * DBL_EPSILON;

// QUADPACK's scaling of |K - G|: the Gauss rule's error is far larger than
// the Kronrod rule's, so the difference is taken to the power 1.5 on the
// scale of the spread of F about its mean.
constexpr double DIFFERENCE_SCALE = 200.0;
constexpr double DIFFERENCE_POWER = 1.5;

// The ends of an interval bisected, and the rules on it.
struct Piece {
    double a;
    double b;
    RuleEstimate rule;
};

bool smaller_error(const Piece& p, const Piece& q) { return p.rule.error < q.rule.error; }

// The middle of [a, b] and half its length, formed so that neither leaves
// the doubles where b - a would.
double middle(double a, double b) { return 0.5 * a + 0.5 * b; }
double half_length(double a, double b) { return 0.5 * b - 0.5 * a; }

Integral faulted(QuadratureFault fault, double where) {
    Integral integral{};
    integral.value = std::numeric_limits<double>::quiet_NaN();
    integral.error = std::numeric_limits<double>::infinity();
    integral.magnitude = std::numeric_limits<double>::quiet_NaN();
    integral.tolerance = 0.0;
    integral.fault = fault;
    integral.where = where;
    return integral;
}

double tolerance_of(double value, double magnitude) {
    return std::max(QUADRATURE_RELATIVE_TOLERANCE * std::fabs(value),
                    QUADRATURE_MAGNITUDE_TOLERANCE * magnitude);
}

// The integral, its error and its magnitude over the pieces.
struct Totals {
    CompensatedSum value;
    double error = 0.0;
    double magnitude = 0.0;

    void add(const RuleEstimate& rule, double sign) {
        value.add(sign * rule.kronrod);
        error += sign * rule.error;
        magnitude += sign * rule.absolute;
    }
};

// The totals summed afresh, without the drift of the running ones.
Totals sum_pieces(const std::vector<Piece>& pieces) {
    Totals totals;
    CompensatedSum magnitude;
    for (const Piece& piece : pieces) {
        totals.value.add(piece.rule.kronrod);
        totals.error += piece.rule.error;
        magnitude.add(piece.rule.absolute);
    }
    totals.magnitude = magnitude.value();
    return totals;
}

bool finite(const Totals& totals) {
    return std::isfinite(totals.value.value()) && std::isfinite(totals.error) &&
           std::isfinite(totals.magnitude);
}

}  // namespace

void kronrod_points(double a, double b, double* points) {
    const double centre = middle(a, b);
    const double half = half_length(a, b);
    points[0] = centre;
    for (std::size_t j = 0; j < 10; ++j) {
        const double offset = half * XGK[j];
        points[1 + 2 * j] = centre - offset;
        points[2 + 2 * j] = centre + offset;
    }
}

// On [-1, 1] with F_i the values at the points:
//   K = sum WGK_i F_i,  G = sum WG_i F_i (Gauss nodes only),
//   |K| = sum WGK_i |F_i|,  S = sum WGK_i |F_i - K/2|,
// each scaled by the half length h. The error, as QUADPACK's QK21 takes it:
// E = S min(1, (200 |K - G| / S)^1.5), and at least ROUNDING_FLOOR |K|.
RuleEstimate kronrod_rule(double a, double b, const double* values) {
    RuleEstimate rule{};
    rule.finite = true;
    double points[KRONROD_POINTS];
    kronrod_points(a, b, points);
    for (std::size_t i = 0; i < KRONROD_POINTS; ++i) {
        if (!std::isfinite(values[i]) && (rule.finite || points[i] < rule.not_finite_at)) {
            rule.finite = false;
            rule.not_finite_at = points[i];
        }
    }
    if (!rule.finite) {
        rule.kronrod = rule.gauss = rule.absolute = std::numeric_limits<double>::quiet_NaN();
        rule.error = std::numeric_limits<double>::infinity();
        return rule;
    }
    CompensatedSum kronrod;
    CompensatedSum gauss;
    kronrod.add(WGK[10] * values[0]);
    double absolute = WGK[10] * std::fabs(values[0]);
    for (std::size_t j = 0; j < 10; ++j) {
        const double left = values[1 + 2 * j];
        const double right = values[2 + 2 * j];
        kronrod.add(WGK[j] * left);
        kronrod.add(WGK[j] * right);
        if (j % 2 == 1) {
            gauss.add(WG[j / 2] * left);
            gauss.add(WG[j / 2] * right);
        }
        absolute += WGK[j] * (std::fabs(left) + std::fabs(right));
    }
    const double k = kronrod.value();
    const double g = gauss.value();
    const double mean = 0.5 * k;
    double spread = WGK[10] * std::fabs(values[0] - mean);
    for (std::size_t j = 0; j < 10; ++j) {
        spread += WGK[j] * (std::fabs(values[1 + 2 * j] - mean) + std::fabs(values[2 + 2 * j] - mean));
    }
    const double h = half_length(a, b);
    rule.kronrod = k * h;
    rule.gauss = g * h;
    rule.absolute = absolute * h;
    spread *= h;
    double error = std::fabs((k - g) * h);
    if (spread != 0.0 && error != 0.0) {
        error = spread * std::min(1.0, std::pow(DIFFERENCE_SCALE * error / spread, DIFFERENCE_POWER));
    }
    rule.error = std::max(ROUNDING_FLOOR * rule.absolute, error);
    return rule;
}

Integral integrate_batches(BatchOfValues f, const void* context, double a, double b) {
    if (!std::isfinite(a) || !std::isfinite(b)) {
        return faulted(QuadratureFault::not_finite, std::isfinite(a) ? b : a);
    }
    if (a > b) {
        Integral integral = integrate_batches(f, context, b, a);
        integral.value = -integral.value;
        return integral;
    }
    Integral integral{};
    integral.fault = QuadratureFault::none;
    if (a == b) {
        return integral;
    }

    // Two intervals' points and values at a time: the halves of a bisection.
    double points[2 * KRONROD_POINTS];
    double values[2 * KRONROD_POINTS];
    std::vector<Piece> pieces;  // a heap, the largest error on top
    Piece whole{a, b, {}};
    kronrod_points(a, b, points);
    f(context, points, values, KRONROD_POINTS);
    whole.rule = kronrod_rule(a, b, values);
    if (!whole.rule.finite) {
        return faulted(QuadratureFault::not_finite, whole.rule.not_finite_at);
    }
    pieces.push_back(whole);
    Totals running;  // kept up as pieces are split, summed afresh to stop
    running.add(whole.rule, 1.0);
    for (;;) {
        if (!finite(running)) {
            return faulted(QuadratureFault::out_of_range, 0.0);
        }
        const bool ends =
            running.error <= tolerance_of(running.value.value(), running.magnitude) ||
            pieces.size() >= QUADRATURE_MOST_INTERVALS;
        if (ends) {
            running = sum_pieces(pieces);
            if (!finite(running)) {
                return faulted(QuadratureFault::out_of_range, 0.0);
            }
        }
        integral.value = running.value.value();
        integral.error = running.error;
        integral.magnitude = running.magnitude;
        integral.tolerance = tolerance_of(integral.value, integral.magnitude);
        integral.intervals = pieces.size();
        if (ends && integral.error <= integral.tolerance) {
            return integral;
        }
        const Piece worst = pieces.front();
        const double mid = middle(worst.a, worst.b);
        if (pieces.size() >= QUADRATURE_MOST_INTERVALS || !(worst.a < mid && mid < worst.b)) {
            integral.fault = QuadratureFault::not_converged;
            integral.where = mid;
            return integral;
        }
        kronrod_points(worst.a, mid, points);
        kronrod_points(mid, worst.b, points + KRONROD_POINTS);
        f(context, points, values, 2 * KRONROD_POINTS);
        const Piece lower{worst.a, mid, kronrod_rule(worst.a, mid, values)};
        const Piece upper{mid, worst.b, kronrod_rule(mid, worst.b, values + KRONROD_POINTS)};
        if (!lower.rule.finite || !upper.rule.finite) {
            return faulted(QuadratureFault::not_finite,
                           lower.rule.finite ? upper.rule.not_finite_at : lower.rule.not_finite_at);
        }
        std::pop_heap(pieces.begin(), pieces.end(), smaller_error);
        pieces.back() = lower;
        std::push_heap(pieces.begin(), pieces.end(), smaller_error);
        pieces.push_back(upper);
        std::push_heap(pieces.begin(), pieces.end(), smaller_error);
        running.add(worst.rule, -1.0);
        running.add(lower.rule, 1.0);
        running.add(upper.rule, 1.0);
    }
}
