// The integral of a function over [a, b]: the 21-point Gauss-Kronrod rule,
// with the 10-point Gauss rule inside it for the error estimate, applied on
// intervals bisected where the error is largest until the estimate meets
// the tolerance. The function is asked for its values a batch at a time,
// one call per bisection, never one per point; it may be anything that
// gives a double for a double. Knows nothing of splines or the console.
#pragma once

#include <cstddef>

// Fills values[i] = F(points[i]) for i < count; `context` is the caller's.
using BatchOfValues = void (*)(const void* context, const double* points, double* values,
                               std::size_t count);

// The tolerance an integral I of F is held to: an error estimate of at most
// max(QUADRATURE_RELATIVE_TOLERANCE |I|, QUADRATURE_MAGNITUDE_TOLERANCE M),
// M the integral of |F|, so that an integral that cancels to almost 0 is
// held to the size of what cancelled.
constexpr double QUADRATURE_RELATIVE_TOLERANCE = 1e-13;
constexpr double QUADRATURE_MAGNITUDE_TOLERANCE = 1e-15;

// The most intervals the bisection makes: some 420000 values of F. An
// integrand smooth at the scale of its span needs a handful, an endpoint
// singularity as sqrt(x) or 1/sqrt(x) about a hundred.
constexpr std::size_t QUADRATURE_MOST_INTERVALS = 10000;

// The points of the 21-point rule on an interval.
constexpr std::size_t KRONROD_POINTS = 21;

// The two rules on one interval [a, b], a < b.
struct RuleEstimate {
    double kronrod;   // K21: exact for polynomials of degree up to 31
    double gauss;     // G10, on 10 of the same points: up to degree 19
    double absolute;  // K21 of |F|
    double error;     // the estimate of |kronrod - integral| (see the .cpp)
    bool finite;      // every value of F was finite
    double not_finite_at;  // the smallest point where one was not, if any
};

// The KRONROD_POINTS points of the rule on [a, b] into points[0..21), in
// the order kronrod_rule takes their values: the middle, then the pairs
// from the ends inwards.
void kronrod_points(double a, double b, double* points);

// The rules on [a, b] (a < b, both finite) from values[0..21), the values
// of F at kronrod_points(a, b).
RuleEstimate kronrod_rule(double a, double b, const double* values);

enum class QuadratureFault {
    none,           // the error estimate meets the tolerance
    not_finite,     // F is NaN or infinite at `where`, or an end is not finite
    not_converged,  // the estimate stays above the tolerance at the most
                    // intervals, or where an interval no longer splits in
                    // doubles: `where` is the middle of the worst interval
                    // (a pole, a jump or a singularity is there)
    out_of_range,   // F is finite, but an integral of it leaves the doubles
};

struct Integral {
    double value;      // from a to b: the negative of the integral over [b, a] for a > b
    double error;      // the estimate of |value - integral|
    double magnitude;  // the rules' integral of |F| over the span: the tolerance's
                       // scale, not held to the tolerance itself
    double tolerance;  // what the error was held to
    QuadratureFault fault;
    double where;      // the point of the fault; 0 without one
    std::size_t intervals;  // the intervals the span was cut into

    bool reached() const { return fault == QuadratureFault::none; }
};

// The integral of F from a to b by the adaptive rule: value, error estimate
// and whether it meets the tolerance. a = b gives 0. With a not_finite or
// out_of_range fault the value is NaN and the error infinite; with
// not_converged they are the best the intervals made. Always ends: at most
// QUADRATURE_MOST_INTERVALS intervals.
Integral integrate_batches(BatchOfValues f, const void* context, double a, double b);

// The same for a callable f(double) -> double.
template <class F>
Integral integrate(const F& f, double a, double b) {
    const BatchOfValues batch = [](const void* context, const double* points, double* values,
                                   std::size_t count) {
        const F& g = *static_cast<const F*>(context);
        for (std::size_t i = 0; i < count; ++i) {
            values[i] = g(points[i]);
        }
    };
    return integrate_batches(batch, &f, a, b);
}
