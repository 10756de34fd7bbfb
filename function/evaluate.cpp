// Evaluation of a Function: the closed-form sin x, or the postfix program run
// over a fixed stack, of doubles for the value, of jets for the derivatives;
// the record of where a parsed function is not finite, and the re-run that
// tells an undefined point from values beyond the doubles.
#include <cmath>
#include <limits>

#include "function.h"
#include "program.h"

namespace {

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// sign(u) with sign(0) = 0, and NaN for NaN, so that |u|' stays undefined
// where u is.
double sign(double u) {
    if (u > 0.0) {
        return 1.0;
    }
    if (u < 0.0) {
        return -1.0;
    }
    return u == 0.0 ? 0.0 : NOT_A_NUMBER;
}

// a^b with b depending on x: exp(b ln a), defined for a > 0 only.
double power_variable_value(double a, double b) {
    return a > 0.0 ? std::pow(a, b) : NOT_A_NUMBER;
}

// g(u) for g of value g0 and derivatives g1, g2, g3 at u:
//   (g(u))'   = g'(u) u',
//   (g(u))''  = g''(u) u'^2 + g'(u) u'',
//   (g(u))''' = g'''(u) u'^3 + 3 g''(u) u' u'' + g'(u) u'''.
// Where u'' or u''' is exactly zero (u = x, or any u linear in x) its terms
// are left out rather than added as zeros, which would turn a -0 into +0:
// so the typed sin(x) has f''(0) = -sin 0 = -0, as the built-in sin x has.
Jet3 chain(const Jet3& u, double g0, double g1, double g2, double g3) {
    const double curvature = g2 * u.d1 * u.d1;
    double d3 = g3 * u.d1 * u.d1 * u.d1;
    if (u.d2 != 0.0) {
        d3 = d3 + 3.0 * g2 * u.d1 * u.d2;
    }
    if (u.d3 != 0.0) {
        d3 = d3 + g1 * u.d3;
    }
    return {g0, g1 * u.d1, u.d2 == 0.0 ? curvature : curvature + g1 * u.d2, d3};
}

// The point u0 where sqrt, u^c (c not an integer, below 2), asin or acos keep
// their value but lose a derivative: beside it g(u) - g(u0) behaves as
// C |u - u0|^alpha, and g is defined on the side `side` (+1: u >= u0).
struct BranchPoint {
    double u0;
    double side;
    double alpha;
};

// True when u sits at the branch point with u' exactly 0 and u smooth at x
// (`rough` false: no kink of abs, no branch point and no power u^c with c
// not an integer at u = 0 enters it, so u has a Taylor expansion there
// whose first terms are u', u'' and u''').
bool flat_at_branch(const Jet3& u, bool rough, const BranchPoint& branch) {
    return u.v == branch.u0 && u.d1 == 0.0 && !rough && std::isfinite(u.d2);
}

// f''' at such a point: u - u0 vanishes as t^k at x + t, k = 2 where
// u'' != 0, k = 3 where u'' = 0 and u''' != 0, k >= 4 where both are 0, so
// g(u) - g(u0) vanishes as |t|^(k alpha). f''' = 0 where k alpha > 3 at
// the least k, and where it is 3 with k even (|t|^3, whose f''' is 0 as
// abs(x)^3 has it; a greater k vanishes faster still); with k = 3 only one
// side is defined, and |t|^3 there has an f''' that is not 0. Undefined
// otherwise, where u''' is not finite, and where u'' puts u on the side
// where g is not defined.
double third_at_branch(const Jet3& u, const BranchPoint& branch) {
    if (!std::isfinite(u.d3)) {
        return NOT_A_NUMBER;
    }
    const bool defined_side = u.d2 == 0.0 || branch.side * u.d2 > 0.0;
    const bool k_is_3 = u.d2 == 0.0 && u.d3 != 0.0;
    const double k = u.d2 != 0.0 ? 2.0 : (k_is_3 ? 3.0 : 4.0);  // the least k
    const double vanishing = k * branch.alpha;
    const bool flat = k_is_3 ? vanishing > 3.0 : vanishing >= 3.0;
    return defined_side && flat ? 0.0 : NOT_A_NUMBER;
}

// The chain rule for such a g. Away from u0, or where g', g'' and g''' are
// finite, it is chain(). At u0 the products g' u', g'' u'^2, g' u'' and the
// like put an infinite factor beside u', u'' and u'''. Where u' != 0 they
// stay infinite: f', f'' or f''' is undefined (sqrt(x) at 0). Where u' is
// exactly 0 and u is smooth at x (flat_at_branch), u - u0 vanishes as t^k
// at x + t, with k = 2 where u'' != 0 and k >= 3 where u'' = 0, so
// g(u) - g(u0) vanishes as |t|^(k alpha): f' = 0 where k alpha > 1, and
// where k alpha = 1 with k = 2 (a kink like |x|, whose slope is 0 as abs has
// it; with k = 3 only one side would be defined, and its slope is not 0);
// f'' = 0 where k alpha > 2; undefined otherwise, and where u'' puts u on
// the side where g is not defined; f''' by third_at_branch, which also
// serves where only g''' is infinite (u^c, 2 < c < 3). From then on the
// result is rough where g' or g'' was infinite.
Jet3 chain_at_branch(const Jet3& u, bool& rough, double g0, double g1, double g2, double g3,
                     const BranchPoint& branch) {
    if ((std::isfinite(g1) && std::isfinite(g2)) || !flat_at_branch(u, rough, branch)) {
        Jet3 w = chain(u, g0, g1, g2, g3);
        if (!std::isfinite(g3) && std::isfinite(g1) && std::isfinite(g2) &&
            flat_at_branch(u, rough, branch)) {
            w.d3 = third_at_branch(u, branch);
        }
        return w;
    }
    rough = true;
    const bool defined_side = u.d2 == 0.0 || branch.side * u.d2 > 0.0;
    const bool k_is_2 = u.d2 != 0.0;
    const double vanishing = (k_is_2 ? 2.0 : 3.0) * branch.alpha;  // at the least k
    const bool flat = k_is_2 ? vanishing >= 1.0 : vanishing > 1.0;
    return {g0, defined_side && flat ? 0.0 : NOT_A_NUMBER,
            defined_side && vanishing > 2.0 ? 0.0 : NOT_A_NUMBER, third_at_branch(u, branch)};
}

// u^c with c not depending on x: g' = c u^(c-1), g'' = c (c-1) u^(c-2),
// g''' = c (c-1) (c-2) u^(c-3) in the chain rule. A factor c, c-1 or c-2
// that is exactly zero makes its term zero, even where the power beside it
// is infinite (u = 0): x^0, x^1 and x^2 have finite derivatives at 0. At
// u = 0 a power c that is not an integer is a branch point: below 2 for f'
// and f'', below 3 for f''' (x^2.5); above 3 its first three derivatives
// are finite there, but a higher one is not, so the result is rough all the
// same. Without THIRD, f''' is not wanted: g''' is taken as 0, which saves
// the power only it needs, and the f''' that comes out means nothing.
template <bool THIRD>
Jet3 power_constant(const Jet3& u, double c, bool& rough) {
    const double v = std::pow(u.v, c);
    const double g1 = c == 0.0 ? 0.0 : c * std::pow(u.v, c - 1.0);
    const double g2 = (c == 0.0 || c == 1.0) ? 0.0 : c * (c - 1.0) * std::pow(u.v, c - 2.0);
    const double g3 = (!THIRD || c == 0.0 || c == 1.0 || c == 2.0)
                          ? 0.0
                          : c * (c - 1.0) * (c - 2.0) * std::pow(u.v, c - 3.0);
    const Jet3 w = chain_at_branch(u, rough, v, g1, g2, g3, {0.0, 1.0, c});
    rough = rough || (u.v == 0.0 && std::trunc(c) != c);
    return w;
}

// a^b with b depending on x, w = exp(h), h = b L, L = ln a, for a > 0:
//   L' = q = a'/a,  L'' = a''/a - q^2,  L''' = a'''/a - 3 q a''/a + 2 q^3,
//   h' = b' L + b L',  h'' = b'' L + 2 b' L' + b L'',
//   h''' = b''' L + 3 b'' L' + 3 b' L'' + b L''',
//   w' = w h',  w'' = w (h'' + h'^2),  w''' = w (h''' + 3 h' h'' + h'^3).
// Undefined (NaN) where a <= 0.
Jet3 power_variable(const Jet3& a, const Jet3& b) {
    const double w = power_variable_value(a.v, b.v);
    if (std::isnan(w)) {
        return {NOT_A_NUMBER, NOT_A_NUMBER, NOT_A_NUMBER, NOT_A_NUMBER};
    }
    const double L = std::log(a.v);
    const double q = a.d1 / a.v;
    const double h1 = b.d1 * L + b.v * q;
    const double L2 = a.d2 / a.v - q * q;
    const double h2 = b.d2 * L + 2.0 * b.d1 * q + b.v * L2;
    const double L3 = a.d3 / a.v - 3.0 * q * (a.d2 / a.v) + 2.0 * q * q * q;
    const double h3 = b.d3 * L + 3.0 * b.d2 * q + 3.0 * b.d1 * L2 + b.v * L3;
    return {w, w * h1, w * (h2 + h1 * h1), w * (h3 + 3.0 * h1 * h2 + h1 * h1 * h1)};
}

// ---- The runs ------------------------------------------------------------------
// A value that is not finite anywhere in a run makes the whole result
// undefined, even where a later operation would bring it back to a number
// (atan(1/0) = pi/2, exp(-1/0) = 0, 1/exp(800) = 0). Infinities and NaN pass
// through every operation as infinities or NaN (inf - inf and inf * 0 are
// NaN, sin inf is NaN), except through these, which can make a number of
// them: the divisor of a division (1/inf = 0), both operands of a power
// (inf^-1 = 0, NaN^0 = 1, 1^NaN = 1, 0.5^inf = 0), and atan, tanh and exp
// (atan inf = pi/2, tanh inf = 1, exp -inf = 0). The runs flag an argument of
// theirs that is not finite, and the result at the end, in an integer that
// calls to the mathematical functions leave in its register.

// 1 where v is not finite, else 0.
unsigned not_finite(double v) {
    return std::isfinite(v) ? 0u : 1u;
}

}  // namespace

double run_values(const Instruction* p, const Instruction* end, double x) {
    double stack[MAX_STACK_DEPTH];
    stack[0] = NOT_A_NUMBER;  // the result of an empty program, which the parser never makes
    double* top = stack;      // the next free slot
    unsigned hidden = 0;  // an argument of an operation that could hide it was not finite
    for (; p != end; ++p) {
        switch (p->op) {
        case Op::constant:
            *top++ = p->value;
            break;
        case Op::variable:
            *top++ = x;
            break;
        case Op::add:
            top[-2] = top[-2] + top[-1];
            --top;
            break;
        case Op::subtract:
            top[-2] = top[-2] - top[-1];
            --top;
            break;
        case Op::multiply:
            top[-2] = top[-2] * top[-1];
            --top;
            break;
        case Op::divide:
            hidden |= not_finite(top[-1]);
            top[-2] = top[-2] / top[-1];
            --top;
            break;
        case Op::power_constant:
            hidden |= not_finite(top[-2]) | not_finite(top[-1]);
            top[-2] = std::pow(top[-2], top[-1]);
            --top;
            break;
        case Op::power:
            hidden |= not_finite(top[-2]) | not_finite(top[-1]);
            top[-2] = power_variable_value(top[-2], top[-1]);
            --top;
            break;
        case Op::negate:
            top[-1] = -top[-1];
            break;
        case Op::sin:
            top[-1] = std::sin(top[-1]);
            break;
        case Op::cos:
            top[-1] = std::cos(top[-1]);
            break;
        case Op::tan:
            top[-1] = std::tan(top[-1]);
            break;
        case Op::asin:
            top[-1] = std::asin(top[-1]);
            break;
        case Op::acos:
            top[-1] = std::acos(top[-1]);
            break;
        case Op::atan:
            hidden |= not_finite(top[-1]);
            top[-1] = std::atan(top[-1]);
            break;
        case Op::sinh:
            top[-1] = std::sinh(top[-1]);
            break;
        case Op::cosh:
            top[-1] = std::cosh(top[-1]);
            break;
        case Op::tanh:
            hidden |= not_finite(top[-1]);
            top[-1] = std::tanh(top[-1]);
            break;
        case Op::exp:
            hidden |= not_finite(top[-1]);
            top[-1] = std::exp(top[-1]);
            break;
        case Op::log:
            top[-1] = std::log(top[-1]);
            break;
        case Op::sqrt:
            top[-1] = std::sqrt(top[-1]);
            break;
        case Op::abs:
            top[-1] = std::fabs(top[-1]);
            break;
        }
    }
    return (hidden | not_finite(stack[0])) == 0 ? stack[0] : NOT_A_NUMBER;
}

namespace {

// The jet run lets a watcher see each operation with the stack before it
// (before) and after it (after); either stops the run by returning false.
// The evaluation's watcher does nothing and compiles away.
struct NoWatch {
    bool before(const Instruction&, const Jet3*, const Jet3*) { return true; }
    bool after(const Jet3*, const Jet3*) { return true; }
};

constexpr Jet3 UNDEFINED_JET = {NOT_A_NUMBER, NOT_A_NUMBER, NOT_A_NUMBER, NOT_A_NUMBER};

// Runs the program over jets: x is (x, 1, 0, 0), a constant (c, 0, 0, 0).
// Beside each jet, whether it is rough (see chain_at_branch): a kink of abs
// or a branch point of an earlier operation entered it. f''' only with
// THIRD (see power_constant); f, f' and f'' are the same either way.
template <bool THIRD, class Watch>
Jet3 run_jets(const Instruction* p, const Instruction* end, double x, Watch& watch) {
    Jet3 stack[MAX_STACK_DEPTH];
    stack[0] = UNDEFINED_JET;  // as in run_values
    bool rough[MAX_STACK_DEPTH];
    Jet3* top = stack;  // the next free slot
    unsigned hidden = 0;  // as in run_values
    for (; p != end; ++p) {
        if (!watch.before(*p, stack, top)) {
            return UNDEFINED_JET;
        }
        const auto depth = static_cast<std::size_t>(top - stack);
        switch (p->op) {
        case Op::constant:
            rough[depth] = false;
            *top++ = {p->value, 0.0, 0.0, 0.0};
            break;
        case Op::variable:
            rough[depth] = false;
            *top++ = {x, 1.0, 0.0, 0.0};
            break;
        case Op::add: {
            const Jet3& b = top[-1];
            Jet3& a = top[-2];
            a = {a.v + b.v, a.d1 + b.d1, a.d2 + b.d2, a.d3 + b.d3};
            rough[depth - 2] = rough[depth - 2] || rough[depth - 1];
            --top;
            break;
        }
        case Op::subtract: {
            const Jet3& b = top[-1];
            Jet3& a = top[-2];
            a = {a.v - b.v, a.d1 - b.d1, a.d2 - b.d2, a.d3 - b.d3};
            rough[depth - 2] = rough[depth - 2] || rough[depth - 1];
            --top;
            break;
        }
        case Op::multiply: {
            // (ab)' = a'b + ab',  (ab)'' = a''b + 2a'b' + ab'',
            // (ab)''' = a'''b + 3a''b' + 3a'b'' + ab'''.
            const Jet3& b = top[-1];
            Jet3& a = top[-2];
            a = {a.v * b.v, a.d1 * b.v + a.v * b.d1, a.d2 * b.v + 2.0 * a.d1 * b.d1 + a.v * b.d2,
                 a.d3 * b.v + 3.0 * a.d2 * b.d1 + 3.0 * a.d1 * b.d2 + a.v * b.d3};
            rough[depth - 2] = rough[depth - 2] || rough[depth - 1];
            --top;
            break;
        }
        case Op::divide: {
            // w = a/b, from a = w b:  w' = (a' - w b')/b,
            // w'' = (a'' - 2w'b' - w b'')/b,  w''' = (a''' - 3w''b' - 3w'b'' - w b''')/b.
            const Jet3& b = top[-1];
            Jet3& a = top[-2];
            hidden |= not_finite(b.v);
            const double w = a.v / b.v;
            const double w1 = (a.d1 - w * b.d1) / b.v;
            const double w2 = (a.d2 - 2.0 * w1 * b.d1 - w * b.d2) / b.v;
            const double w3 = (a.d3 - 3.0 * w2 * b.d1 - 3.0 * w1 * b.d2 - w * b.d3) / b.v;
            a = {w, w1, w2, w3};
            rough[depth - 2] = rough[depth - 2] || rough[depth - 1];
            --top;
            break;
        }
        case Op::power_constant: {
            // The exponent is a constant: its roughness does not matter.
            hidden |= not_finite(top[-2].v) | not_finite(top[-1].v);
            top[-2] = power_constant<THIRD>(top[-2], top[-1].v, rough[depth - 2]);
            --top;
            break;
        }
        case Op::power:
            hidden |= not_finite(top[-2].v) | not_finite(top[-1].v);
            top[-2] = power_variable(top[-2], top[-1]);
            rough[depth - 2] = rough[depth - 2] || rough[depth - 1];
            --top;
            break;
        case Op::negate: {
            Jet3& u = top[-1];
            u = {-u.v, -u.d1, -u.d2, -u.d3};
            break;
        }
        case Op::sin: {
            Jet3& u = top[-1];
            const double s = std::sin(u.v);
            const double c = std::cos(u.v);
            u = chain(u, s, c, -s, -c);
            break;
        }
        case Op::cos: {
            Jet3& u = top[-1];
            const double s = std::sin(u.v);
            const double c = std::cos(u.v);
            u = chain(u, c, -s, -c, s);
            break;
        }
        case Op::tan: {
            // tan' = 1 + tan^2,  tan'' = 2 tan (1 + tan^2),
            // tan''' = 2 (1 + tan^2) (1 + 3 tan^2).
            Jet3& u = top[-1];
            const double t = std::tan(u.v);
            const double g1 = 1.0 + t * t;
            u = chain(u, t, g1, 2.0 * t * g1, 2.0 * g1 * (1.0 + 3.0 * t * t));
            break;
        }
        case Op::asin: {
            // asin' = 1/sqrt(1 - u^2),  asin'' = u / (1 - u^2)^(3/2),
            // asin''' = (1 + 2u^2) / (1 - u^2)^(5/2).
            Jet3& u = top[-1];
            const double k = 1.0 / std::sqrt(1.0 - u.v * u.v);
            const double end_point = u.v < 0.0 ? -1.0 : 1.0;
            const double g3 = (1.0 + 2.0 * u.v * u.v) * (k * k * k * k * k);
            u = chain_at_branch(u, rough[depth - 1], std::asin(u.v), k, u.v * k * k * k, g3,
                                {end_point, -end_point, 0.5});
            break;
        }
        case Op::acos: {
            // acos' = -1/sqrt(1 - u^2),  acos'' = -u / (1 - u^2)^(3/2),
            // acos''' = -(1 + 2u^2) / (1 - u^2)^(5/2).
            Jet3& u = top[-1];
            const double k = 1.0 / std::sqrt(1.0 - u.v * u.v);
            const double end_point = u.v < 0.0 ? -1.0 : 1.0;
            const double g3 = -((1.0 + 2.0 * u.v * u.v) * (k * k * k * k * k));
            u = chain_at_branch(u, rough[depth - 1], std::acos(u.v), -k, -(u.v * k * k * k), g3,
                                {end_point, -end_point, 0.5});
            break;
        }
        case Op::atan: {
            // atan' = 1/(1 + u^2),  atan'' = -2u / (1 + u^2)^2,
            // atan''' = (6u^2 - 2) / (1 + u^2)^3.
            Jet3& u = top[-1];
            hidden |= not_finite(u.v);
            const double k = 1.0 / (1.0 + u.v * u.v);
            u = chain(u, std::atan(u.v), k, -2.0 * u.v * k * k, (6.0 * u.v * u.v - 2.0) * (k * k * k));
            break;
        }
        case Op::sinh: {
            Jet3& u = top[-1];
            const double s = std::sinh(u.v);
            const double c = std::cosh(u.v);
            u = chain(u, s, c, s, c);
            break;
        }
        case Op::cosh: {
            Jet3& u = top[-1];
            const double c = std::cosh(u.v);
            const double s = std::sinh(u.v);
            u = chain(u, c, s, c, s);
            break;
        }
        case Op::tanh: {
            // tanh' = 1 - tanh^2,  tanh'' = -2 tanh (1 - tanh^2),
            // tanh''' = -2 (1 - tanh^2) (1 - 3 tanh^2).
            Jet3& u = top[-1];
            hidden |= not_finite(u.v);
            const double t = std::tanh(u.v);
            const double g1 = 1.0 - t * t;
            u = chain(u, t, g1, -2.0 * t * g1, -2.0 * g1 * (1.0 - 3.0 * t * t));
            break;
        }
        case Op::exp: {
            Jet3& u = top[-1];
            hidden |= not_finite(u.v);
            const double e = std::exp(u.v);
            u = chain(u, e, e, e, e);
            break;
        }
        case Op::log: {
            // log' = 1/u,  log'' = -1/u^2,  log''' = 2/u^3.
            Jet3& u = top[-1];
            u = chain(u, std::log(u.v), 1.0 / u.v, -1.0 / (u.v * u.v), 2.0 / (u.v * u.v * u.v));
            break;
        }
        case Op::sqrt: {
            // sqrt' = 1/(2 sqrt u),  sqrt'' = -1/(4 u sqrt u),
            // sqrt''' = 3/(8 u^2 sqrt u): infinite at 0.
            Jet3& u = top[-1];
            const double s = std::sqrt(u.v);
            u = chain_at_branch(u, rough[depth - 1], s, 0.5 / s, -0.25 / (u.v * s),
                                0.375 / (u.v * u.v * s), {0.0, 1.0, 0.5});
            break;
        }
        case Op::abs: {
            // |u|' = sign(u) u',  |u|'' = sign(u) u'',  |u|''' = sign(u) u''',
            // with sign(0) = 0: at u = 0 a kink, after which the jet is rough.
            Jet3& u = top[-1];
            const double s = sign(u.v);
            rough[depth - 1] = rough[depth - 1] || u.v == 0.0;
            u = {std::fabs(u.v), s * u.d1, s * u.d2, s * u.d3};
            break;
        }
        }
        if (!watch.after(stack, top)) {
            return UNDEFINED_JET;
        }
    }
    // The derivatives of an undefined value are undefined, whatever their
    // formulas give (log' = 1/u at u = -1).
    return (hidden | not_finite(stack[0].v)) == 0 ? stack[0] : UNDEFINED_JET;
}

// ---- The domain check ----------------------------------------------------------
// Watches the jet run for an operation whose arguments lie outside its
// domain, for the function (order 0) or for its derivatives up to `order`.
// NaN arguments are not judged: they come from an earlier operation, which
// was judged then. An infinite argument is judged by its sign where that
// decides (the log of -inf is undefined), and passed where it does not (the
// sin of +inf is only an argument beyond the doubles).
//
// A zero may stand for a number too small for the doubles (exp(-800), or
// 1/exp(800)): such a zero is flagged `vanished` and counts as a number of its
// sign, so that 1/exp(-800) is an overflow and not a division by zero.
class DomainWatch {
public:
    explicit DomainWatch(int order) : order_(order) {}

    bool fault() const { return fault_; }

    bool before(const Instruction& instruction, const Jet3* stack, const Jet3* top) {
        op_ = instruction.op;
        const auto depth = static_cast<std::size_t>(top - stack);
        if (arity(op_) == 0) {
            return true;
        }
        const std::size_t first = depth - arity(op_);
        a_ = stack[first];
        a_vanished_ = vanished_[first];
        if (arity(op_) == 2) {
            b_ = top[-1].v;
            b_vanished_ = vanished_[depth - 1];
        }
        fault_ = outside_domain();
        return !fault_;
    }

    // At the point where sqrt, u^c, asin or acos lose a derivative, a
    // derivative that comes out not finite from finite ones is undefined
    // there (sqrt(x) at 0); where the chain rule gives it as a number
    // (sqrt(x^4) at 0) there is no fault.
    bool after(const Jet3* stack, const Jet3* top) {
        const auto slot = static_cast<std::size_t>(top - stack) - 1;
        const Jet3& result = top[-1];
        vanished_[slot] = result.v == 0.0 && result_vanishes();
        fault_ = order_ >= 1 && at_branch_point() && finite_up_to_order(a_) &&
                 !finite_up_to_order(result);
        return !fault_;
    }

private:
    static int arity(Op op) {
        switch (op) {
        case Op::constant:
        case Op::variable:
            return 0;
        case Op::add:
        case Op::subtract:
        case Op::multiply:
        case Op::divide:
        case Op::power_constant:
        case Op::power:
            return 2;
        default:
            return 1;
        }
    }

    // An exact zero, not a vanished number.
    static bool true_zero(double v, bool vanished) { return v == 0.0 && !vanished; }
    // Below zero, a vanished -0 included.
    static bool negative(double v, bool vanished) {
        return v < 0.0 || (v == 0.0 && vanished && std::signbit(v));
    }

    bool finite_up_to_order(const Jet3& j) const {
        return std::isfinite(j.v) && (order_ < 1 || std::isfinite(j.d1)) &&
               (order_ < 2 || std::isfinite(j.d2)) && (order_ < 3 || std::isfinite(j.d3));
    }

    bool at_branch_point() const {
        switch (op_) {
        case Op::sqrt:
        case Op::power_constant:
            return true_zero(a_.v, a_vanished_);
        case Op::asin:
        case Op::acos:
            return std::fabs(a_.v) == 1.0;
        default:
            return false;
        }
    }

    bool outside_domain() const {
        const double u = a_.v;
        if (std::isnan(u) || (arity(op_) == 2 && std::isnan(b_))) {
            return false;
        }
        switch (op_) {
        case Op::divide:
            return true_zero(b_, b_vanished_);
        case Op::power_constant: {
            const double c = b_;
            return (negative(u, a_vanished_) && std::trunc(c) != c) ||
                   (true_zero(u, a_vanished_) && c < 0.0);
        }
        case Op::power:
        case Op::log:
            return negative(u, a_vanished_) || true_zero(u, a_vanished_);
        case Op::sqrt:
            return negative(u, a_vanished_);
        case Op::asin:
        case Op::acos:
            return std::fabs(u) > 1.0;
        case Op::tan:
            // No double is a pole of tan: the poles (k + 1/2) pi are
            // irrational, and no double comes closer to one than about
            // 2^-61, so tan u stays below about 2^61 in magnitude and tan',
            // tan'' and tan''' below 2^123, 2^185 and 2^247, finite. A tan
            // that is not finite comes from an argument that is not.
        default:
            return false;
        }
    }

    // Whether a zero result of the operation just run stands for a nonzero
    // number: its arguments were not exact zeros where an exact zero would
    // make it zero, or the function has no zero at all.
    bool result_vanishes() const {
        const double a = a_.v;
        switch (op_) {
        case Op::constant:
        case Op::variable:
        case Op::acos:
        case Op::log:
            return false;
        case Op::add:
        case Op::subtract:
            // An exact cancellation is a true zero; a sum with a vanished
            // term is not.
            return a_vanished_ || b_vanished_;
        case Op::multiply:
            return !true_zero(a, a_vanished_) && !true_zero(b_, b_vanished_);
        case Op::divide:
        case Op::power_constant:
            return !true_zero(a, a_vanished_);
        case Op::power:
        case Op::cos:
        case Op::cosh:
        case Op::exp:
            return true;
        case Op::negate:
        case Op::sqrt:
        case Op::abs:
            return a_vanished_;
        case Op::sin:
        case Op::tan:
        case Op::asin:
        case Op::atan:
        case Op::sinh:
        case Op::tanh:
            return !true_zero(a, a_vanished_);
        }
        return false;
    }

    int order_;
    bool fault_ = false;
    Op op_ = Op::constant;
    Jet3 a_ = {0.0, 0.0, 0.0, 0.0};
    double b_ = 0.0;
    bool a_vanished_ = false;
    bool b_vanished_ = false;
    bool vanished_[MAX_STACK_DEPTH] = {};
};

// True when (x1, order1) comes before (x2, order2): the smaller x, any
// number before NaN, then the lower order (-0 and +0 are the same point),
// then +0 before -0, so that the first is the same in whatever order the
// points were met.
bool earlier(double x1, int order1, double x2, int order2) {
    if (std::isnan(x1) != std::isnan(x2)) {
        return std::isnan(x2);
    }
    if (x1 < x2) {
        return true;
    }
    if (x2 < x1) {
        return false;
    }
    if (order1 != order2) {
        return order1 < order2;
    }
    return std::signbit(x2) && !std::signbit(x1);
}

void note(UndefinedPoint& record, double x, int order) {
    if (!record.seen || earlier(x, order, record.x, record.order)) {
        record = {true, x, order};
    }
}

const Instruction* program_begin(const Function& fn) {
    return fn.program.data();
}
const Instruction* program_end(const Function& fn) {
    return fn.program.data() + fn.program.size();
}

template <bool THIRD>
Jet3 run_jets(const Function& fn, double x) {
    NoWatch watch;
    return run_jets<THIRD>(program_begin(fn), program_end(fn), x, watch);
}

// The lowest order of the jet up to `most` that is not finite, or -1.
int first_not_finite(const Jet3& j, int most) {
    const double figures[] = {j.v, j.d1, j.d2, j.d3};
    for (int order = 0; order <= most; ++order) {
        if (!std::isfinite(figures[order])) {
            return order;
        }
    }
    return -1;
}

}  // namespace

Function sine_function() {
    return Function{std::string(), true, {}, 0};
}

double f(const Function& fn, double x) {
    if (fn.closed_sin) {
        return std::sin(x);
    }
    return run_values(program_begin(fn), program_end(fn), x);
}

double df(const Function& fn, double x) {
    if (fn.closed_sin) {
        return std::cos(x);
    }
    return run_jets<false>(fn, x).d1;
}

double d2f(const Function& fn, double x) {
    if (fn.closed_sin) {
        return -std::sin(x);
    }
    return run_jets<false>(fn, x).d2;
}

double d3f(const Function& fn, double x) {
    if (fn.closed_sin) {
        return -std::cos(x);
    }
    return run_jets<true>(fn, x).d3;
}

Jet jet(const Function& fn, double x) {
    if (fn.closed_sin) {
        return {std::sin(x), std::cos(x), -std::sin(x)};
    }
    const Jet3 j = run_jets<false>(fn, x);
    return {j.v, j.d1, j.d2};
}

Jet3 jet3(const Function& fn, double x) {
    if (fn.closed_sin) {
        return {std::sin(x), std::cos(x), -std::sin(x), -std::cos(x)};
    }
    return run_jets<true>(fn, x);
}

namespace {

// `value`, of order `order` at x, noted in `undefined` where a parsed
// expression's value is not finite.
double noted(const Function& fn, double x, int order, double value, UndefinedPoint& undefined) {
    if (!fn.closed_sin && !std::isfinite(value)) {
        note(undefined, x, order);
    }
    return value;
}

// Notes the lowest order up to `most` of a parsed expression's jet that is
// not finite.
void note_jet(const Function& fn, double x, const Jet3& j, int most, UndefinedPoint& undefined) {
    if (fn.closed_sin) {
        return;
    }
    const int order = first_not_finite(j, most);
    if (order >= 0) {
        note(undefined, x, order);
    }
}

}  // namespace

double f(const Function& fn, double x, UndefinedPoint& undefined) {
    return noted(fn, x, 0, f(fn, x), undefined);
}

double df(const Function& fn, double x, UndefinedPoint& undefined) {
    return noted(fn, x, 1, df(fn, x), undefined);
}

double d2f(const Function& fn, double x, UndefinedPoint& undefined) {
    return noted(fn, x, 2, d2f(fn, x), undefined);
}

double d3f(const Function& fn, double x, UndefinedPoint& undefined) {
    return noted(fn, x, 3, d3f(fn, x), undefined);
}

Jet jet(const Function& fn, double x, UndefinedPoint& undefined) {
    const Jet j = jet(fn, x);
    note_jet(fn, x, Jet3{j.v, j.d1, j.d2, 0.0}, 2, undefined);
    return j;
}

Jet3 jet3(const Function& fn, double x, UndefinedPoint& undefined) {
    const Jet3 j = jet3(fn, x);
    note_jet(fn, x, j, 3, undefined);
    return j;
}

void merge_undefined(UndefinedPoint& into, const UndefinedPoint& from) {
    if (from.seen) {
        note(into, from.x, from.order);
    }
}

bool overflows_at(const Function& fn, double x, int order) {
    if (fn.closed_sin) {
        // sin x and its derivatives are finite wherever x is.
        return !std::isfinite(x);
    }
    DomainWatch watch(order);
    const Jet3 j = order >= 3 ? run_jets<true>(program_begin(fn), program_end(fn), x, watch)
                              : run_jets<false>(program_begin(fn), program_end(fn), x, watch);
    if (watch.fault()) {
        return false;
    }
    // No operation met a point outside its domain: a result that is not
    // finite left the doubles somewhere on its way.
    const double figures[] = {j.v, j.d1, j.d2, j.d3};
    return !std::isfinite(figures[order < 0 ? 0 : (order > 3 ? 3 : order)]);
}
