// The integral of --integral=A:B: of each spline of the run, exact from its
// coefficients, and of the function by adaptive quadrature with its error
// estimate. It only computes; the report and the JSON document print it.
#pragma once

#include <vector>

#include "function.h"
#include "gauss_kronrod.h"
#include "spline_list.h"

struct RunIntegrals {
    double a = 0.0;
    double b = 0.0;
    bool has_function = false;
    Integral F{};           // with a function: the quadrature's value, estimate and fault
    std::vector<double> S;  // per spline of the list, in its order

    // The value of F, where the quadrature gave one (not_converged gives its
    // best, beside the fault).
    bool has_F() const {
        return has_function &&
               (F.fault == QuadratureFault::none || F.fault == QuadratureFault::not_converged);
    }
};

// The integral from a to b (a > b gives the negative) of each spline of
// `list` (splines::PiecewisePolynomial::integral: each piece's
// antiderivative, the pieces summed with compensated summation, an end
// beyond the nodes on the end piece's polynomial) and, with `fn`, of F by
// integrate() to max(1e-13 |I|, 1e-15 of the integral of |F|). Where F is
// not finite is noted nowhere: a pole the quadrature meets is its fault,
// not the run's.
RunIntegrals integrate_run(const Function* fn, const SplineList& list, double a, double b);
