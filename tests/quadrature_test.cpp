// The adaptive Gauss-Kronrod quadrature against closed forms, the exactness
// of its rules, its refusals, and the compensated sum it adds up with.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <vector>

#include "compensated_sum.h"
#include "gauss_kronrod.h"

namespace {

// The rounding of a rule's sum of 21 products, with room for that of the
// closed form it is held against: a few units in the last place.
constexpr double RULE_ROUNDING = 8.0 * DBL_EPSILON;

// P_n(t) by the three-term recurrence (n + 1) P_{n+1} = (2n + 1) t P_n - n P_{n-1}.
double legendre(int n, double t) {
    double previous = 1.0;
    double current = t;
    if (n == 0) {
        return previous;
    }
    for (int k = 1; k < n; ++k) {
        const double next = ((2.0 * k + 1.0) * t * current - k * previous) / (k + 1.0);
        previous = current;
        current = next;
    }
    return current;
}

template <class F>
RuleEstimate rule_of(const F& f, double a, double b) {
    double points[KRONROD_POINTS];
    double values[KRONROD_POINTS];
    kronrod_points(a, b, points);
    for (std::size_t i = 0; i < KRONROD_POINTS; ++i) {
        values[i] = f(points[i]);
    }
    return kronrod_rule(a, b, values);
}

// K21 integrates every polynomial of degree up to 31 exactly, G10 up to 19,
// and no further: the integral of P_n over [-1, 1] is 0 for n >= 1, and the
// first even degree past each rule's exactness comes out plainly not 0.
TEST(GaussKronrod, rules_are_exact_to_degree_31_and_19_and_no_further) {
    for (int n = 1; n <= 31; ++n) {
        const RuleEstimate rule = rule_of([n](double t) { return legendre(n, t); }, -1.0, 1.0);
        EXPECT_NEAR(rule.kronrod, 0.0, RULE_ROUNDING) << "P_" << n;
        if (n <= 19) {
            EXPECT_NEAR(rule.gauss, 0.0, RULE_ROUNDING) << "P_" << n;
        }
    }
    EXPECT_GT(std::fabs(rule_of([](double t) { return legendre(32, t); }, -1.0, 1.0).kronrod), 1e-3);
    EXPECT_GT(std::fabs(rule_of([](double t) { return legendre(20, t); }, -1.0, 1.0).gauss), 0.1);

    // Monomials on an interval that is not symmetric about 0.
    for (int k = 0; k <= 31; ++k) {
        const RuleEstimate rule = rule_of([k](double x) { return std::pow(x, k); }, -1.0, 3.0);
        const double exact = (std::pow(3.0, k + 1) - std::pow(-1.0, k + 1)) / (k + 1);
        EXPECT_NEAR(rule.kronrod, exact, RULE_ROUNDING * std::fabs(exact)) << "x^" << k;
    }
}

struct ClosedForm {
    const char* what;
    double (*f)(double);
    double a;
    double b;
    double exact;
};

// Each integral meets its tolerance, and its error estimate covers the true
// error (beside a unit or two in the last place of the closed form itself).
TEST(GaussKronrod, meets_the_tolerance_on_closed_forms) {
    const ClosedForm cases[] = {
        {"exp", [](double x) { return std::exp(x); }, 0.0, 1.0, std::exp(1.0) - 1.0},
        {"1/(1+x^2)", [](double x) { return 1.0 / (1.0 + x * x); }, -5.0, 5.0, 2.0 * std::atan(5.0)},
        {"sqrt at an end", [](double x) { return std::sqrt(x); }, 0.0, 1.0, 2.0 / 3.0},
        {"1/sqrt at an end", [](double x) { return 1.0 / std::sqrt(x); }, 0.0, 1.0, 2.0},
        {"a kink", [](double x) { return std::fabs(x - 1.0 / 3.0); }, 0.0, 1.0, 5.0 / 18.0},
        {"a jump", [](double x) { return x < 1.0 / 3.0 ? -1.0 : 1.0; }, 0.0, 1.0, 1.0 / 3.0},
        {"x^29", [](double x) { return std::pow(x, 29); }, -1.0, 3.0, (std::pow(3.0, 30) - 1.0) / 30.0},
        {"cancelling to 0", [](double x) { return std::sin(x); }, -2.0, 2.0, 0.0},
        {"b < a", [](double x) { return std::exp(x); }, 1.0, 0.0, 1.0 - std::exp(1.0)},
        {"a = b", [](double x) { return std::exp(x); }, 2.0, 2.0, 0.0},
    };
    for (const ClosedForm& k : cases) {
        const Integral integral = integrate(k.f, k.a, k.b);
        EXPECT_TRUE(integral.reached()) << k.what << ": fault " << static_cast<int>(integral.fault);
        EXPECT_LE(integral.error, integral.tolerance) << k.what;
        EXPECT_EQ(integral.tolerance,
                  std::fmax(QUADRATURE_RELATIVE_TOLERANCE * std::fabs(integral.value),
                            QUADRATURE_MAGNITUDE_TOLERANCE * integral.magnitude))
            << k.what;
        EXPECT_LE(std::fabs(integral.value - k.exact), integral.error + 2.0 * DBL_EPSILON * std::fabs(k.exact))
            << k.what << ": " << integral.value;
    }
    // The magnitude is the rule's integral of |F|, the scale of the
    // tolerance, not held to it: |sin| has a kink at 0 that the value of
    // sin does not, and the integral of sin over [-2, 2], 0, stops at one
    // interval. A positive F has its integral as its magnitude.
    const Integral sine = integrate([](double x) { return std::sin(x); }, -2.0, 2.0);
    EXPECT_NEAR(sine.magnitude, 2.0 * (1.0 - std::cos(2.0)), 0.01 * 2.0 * (1.0 - std::cos(2.0)));
    EXPECT_LE(sine.tolerance, 1e-14);
    const Integral growth = integrate([](double x) { return std::exp(x); }, 0.0, 1.0);
    EXPECT_EQ(growth.magnitude, growth.value);
}

// F is asked one batch per bisection: the whole span first, then both
// halves of the worst interval at once.
TEST(GaussKronrod, asks_for_values_a_batch_at_a_time) {
    struct Calls {
        std::vector<std::size_t> sizes;
    } calls;
    const BatchOfValues kink = [](const void* context, const double* points, double* values,
                                  std::size_t count) {
        static_cast<Calls*>(const_cast<void*>(context))->sizes.push_back(count);
        for (std::size_t i = 0; i < count; ++i) {
            values[i] = std::fabs(points[i] - 0.3);
        }
    };
    const Integral integral = integrate_batches(kink, &calls, 0.0, 1.0);
    ASSERT_TRUE(integral.reached());
    ASSERT_GT(integral.intervals, 1u);
    ASSERT_EQ(calls.sizes.size(), integral.intervals);
    EXPECT_EQ(calls.sizes.front(), KRONROD_POINTS);
    for (std::size_t i = 1; i < calls.sizes.size(); ++i) {
        EXPECT_EQ(calls.sizes[i], 2 * KRONROD_POINTS);
    }
}

// Where the tolerance cannot be met the integral says so, and where.
TEST(GaussKronrod, refuses_a_pole_a_value_that_is_not_finite_and_endless_work) {
    // A node on the pole.
    Integral integral = integrate([](double x) { return 1.0 / x; }, -1.0, 1.0);
    EXPECT_EQ(integral.fault, QuadratureFault::not_finite);
    EXPECT_EQ(integral.where, 0.0);
    EXPECT_TRUE(std::isnan(integral.value));
    EXPECT_FALSE(integral.reached());

    // A pole between the nodes: bisected down to it.
    integral = integrate([](double x) { return 1.0 / (x - 1.0 / 3.0); }, 0.0, 1.0);
    EXPECT_FALSE(integral.reached());
    EXPECT_TRUE(integral.fault == QuadratureFault::not_finite ||
                integral.fault == QuadratureFault::not_converged);
    EXPECT_NEAR(integral.where, 1.0 / 3.0, 1e-15);

    // NaN at the smallest node.
    integral = integrate([](double x) { return std::log(x); }, -1.0, 1.0);
    EXPECT_EQ(integral.fault, QuadratureFault::not_finite);
    double points[KRONROD_POINTS];
    kronrod_points(-1.0, 1.0, points);
    EXPECT_EQ(integral.where, points[1]);

    // An end that is not finite.
    integral = integrate([](double x) { return x; }, 0.0, INFINITY);
    EXPECT_EQ(integral.fault, QuadratureFault::not_finite);
    EXPECT_EQ(integral.where, INFINITY);

    // Finite values whose integral leaves the doubles.
    integral = integrate([](double) { return 1e308; }, 0.0, 10.0);
    EXPECT_EQ(integral.fault, QuadratureFault::out_of_range);

    // Far more oscillations than the intervals can follow: it stops.
    integral = integrate([](double x) { return std::sin(1e6 * x); }, 0.0, 100.0);
    EXPECT_EQ(integral.fault, QuadratureFault::not_converged);
    EXPECT_EQ(integral.intervals, QUADRATURE_MOST_INTERVALS);
    EXPECT_GT(integral.error, integral.tolerance);
    EXPECT_TRUE(std::isfinite(integral.value));
}

TEST(CompensatedSum, carries_what_each_addition_rounds_away) {
    struct Case {
        std::vector<double> terms;
        double sum;
    };
    const Case cases[] = {
        {{1e16, 1.0, -1e16}, 1.0},                // a plain sum gives 0
        {{1.0, 1e100, 1.0, -1e100}, 2.0},         // Kahan's form gives 0 too
        {{0.1, 0.2, -0.3}, std::ldexp(1.0, -55)},  // the doubles' exact sum; plain: 2^-54
        {{}, 0.0},
        {{INFINITY, 1.0}, INFINITY},
    };
    for (const Case& k : cases) {
        CompensatedSum sum;
        for (const double term : k.terms) {
            sum.add(term);
        }
        EXPECT_EQ(sum.value(), k.sum);
    }
    // A million tenths: their exact sum 100000.0000000000055511... rounded
    // once, where the plain sum drifts by a million roundings.
    CompensatedSum tenths;
    double plain = 0.0;
    for (int i = 0; i < 1000000; ++i) {
        tenths.add(0.1);
        plain += 0.1;
    }
    EXPECT_EQ(tenths.value(), 100000.0);
    EXPECT_NE(plain, 100000.0);

    CompensatedSum undefined;
    undefined.add(INFINITY);
    undefined.add(-INFINITY);
    EXPECT_TRUE(std::isnan(undefined.value()));
}

}  // namespace
