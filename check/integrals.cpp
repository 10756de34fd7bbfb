/*
 * Gathers one integral per spline in list order, plus the function's quadrature; with a null fn, F
 * stays default and has_F() is false.
 */
#include "integrals.h"

RunIntegrals integrate_run(const Function* fn, const SplineList& list, double a, double b) {
    RunIntegrals result;
    result.a = a;
    result.b = b;
    for (const NamedSpline& spline : list) {
        result.S.push_back(spline.spline.integral(a, b));
    }
    result.has_function = fn != nullptr;
    if (fn != nullptr) {
        result.F = integrate([fn](double x) { return f(*fn, x); }, a, b);
    }
    return result;
}
