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

// a^c with c not depending on x. NaN when either is NaN: std::pow gives 1 for
// NaN^0 and 1^NaN, which would hide an undefined argument.
double power_constant_value(double a, double c) {
    return std::isnan(a) || std::isnan(c) ? NOT_A_NUMBER : std::pow(a, c);
}

// a^b with b depending on x: exp(b ln a), defined for a > 0 only.
double power_variable_value(double a, double b) {
    return a > 0.0 && !std::isnan(b) ? std::pow(a, b) : NOT_A_NUMBER;
}

// g(u) for g of value g0, derivative g1 and second derivative g2 at u:
// (g(u))' = g'(u) u',  (g(u))'' = g''(u) u'^2 + g'(u) u''. Where u'' is
// exactly zero (u = x, or any u linear in x) its term is left out rather than
// added as a zero, which would turn a -0 into +0: so the typed sin(x) has
// f''(0) = -sin 0 = -0, as the built-in sin x has.
Jet chain(const Jet& u, double g0, double g1, double g2) {
    const double curvature = g2 * u.d1 * u.d1;
    return {g0, g1 * u.d1, u.d2 == 0.0 ? curvature : curvature + g1 * u.d2};
}

// u^c with c not depending on x: (u^c)' = c u^(c-1) u',
// (u^c)'' = c (c-1) u^(c-2) u'^2 + c u^(c-1) u''. A factor c or c-1 that is
// exactly zero makes its term zero, even where the power beside it is
// infinite (u = 0): x^0 and x^1 have finite derivatives at 0.
Jet power_constant(const Jet& u, double c) {
    const double v = power_constant_value(u.v, c);
    if (std::isnan(v)) {
        return {NOT_A_NUMBER, NOT_A_NUMBER, NOT_A_NUMBER};
    }
    const double g1 = c == 0.0 ? 0.0 : c * std::pow(u.v, c - 1.0);
    const double g2 = (c == 0.0 || c == 1.0) ? 0.0 : c * (c - 1.0) * std::pow(u.v, c - 2.0);
    return chain(u, v, g1, g2);
}

// a^b with b depending on x, w = exp(h), h = b ln a, for a > 0:
// h' = b' ln a + b a'/a,  h'' = b'' ln a + 2 b' a'/a + b (a''/a - (a'/a)^2),
// w' = w h',  w'' = w (h'' + h'^2). Undefined (NaN) where a <= 0.
Jet power_variable(const Jet& a, const Jet& b) {
    const double w = power_variable_value(a.v, b.v);
    if (std::isnan(w)) {
        return {NOT_A_NUMBER, NOT_A_NUMBER, NOT_A_NUMBER};
    }
    const double L = std::log(a.v);
    const double q = a.d1 / a.v;
    const double h1 = b.d1 * L + b.v * q;
    const double h2 = b.d2 * L + 2.0 * b.d1 * q + b.v * (a.d2 / a.v - q * q);
    return {w, w * h1, w * (h2 + h1 * h1)};
}

// ---- The value run -------------------------------------------------------------
// One loop serves the evaluation and the domain check: a watcher sees each
// operation with the stack before it (before) and after it (after); the
// evaluation's watcher does nothing and compiles away.

struct NoWatch {
    bool before(const Instruction&, const double*, const double*) { return true; }
    void after(const double*, const double*) {}
};

template <class Watch>
double run_watched(const Instruction* p, const Instruction* end, double x, Watch& watch) {
    double stack[MAX_STACK_DEPTH];
    double* top = stack;  // the next free slot
    for (; p != end; ++p) {
        if (!watch.before(*p, stack, top)) {
            return NOT_A_NUMBER;
        }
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
            top[-2] = top[-2] / top[-1];
            --top;
            break;
        case Op::power_constant:
            top[-2] = power_constant_value(top[-2], top[-1]);
            --top;
            break;
        case Op::power:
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
            top[-1] = std::atan(top[-1]);
            break;
        case Op::sinh:
            top[-1] = std::sinh(top[-1]);
            break;
        case Op::cosh:
            top[-1] = std::cosh(top[-1]);
            break;
        case Op::tanh:
            top[-1] = std::tanh(top[-1]);
            break;
        case Op::exp:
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
        watch.after(stack, top);
    }
    return stack[0];
}

// ---- The jet run ---------------------------------------------------------------

// Runs the program over jets: x is (x, 1, 0), a constant (c, 0, 0).
Jet run_jets(const Instruction* p, const Instruction* end, double x) {
    Jet stack[MAX_STACK_DEPTH];
    Jet* top = stack;  // the next free slot
    for (; p != end; ++p) {
        switch (p->op) {
        case Op::constant:
            *top++ = {p->value, 0.0, 0.0};
            break;
        case Op::variable:
            *top++ = {x, 1.0, 0.0};
            break;
        case Op::add: {
            const Jet& b = top[-1];
            Jet& a = top[-2];
            a = {a.v + b.v, a.d1 + b.d1, a.d2 + b.d2};
            --top;
            break;
        }
        case Op::subtract: {
            const Jet& b = top[-1];
            Jet& a = top[-2];
            a = {a.v - b.v, a.d1 - b.d1, a.d2 - b.d2};
            --top;
            break;
        }
        case Op::multiply: {
            // (ab)' = a'b + ab',  (ab)'' = a''b + 2a'b' + ab''.
            const Jet& b = top[-1];
            Jet& a = top[-2];
            a = {a.v * b.v, a.d1 * b.v + a.v * b.d1, a.d2 * b.v + 2.0 * a.d1 * b.d1 + a.v * b.d2};
            --top;
            break;
        }
        case Op::divide: {
            // w = a/b:  w' = (a' - w b')/b,  w'' = (a'' - 2w'b' - w b'')/b.
            const Jet& b = top[-1];
            Jet& a = top[-2];
            const double w = a.v / b.v;
            const double w1 = (a.d1 - w * b.d1) / b.v;
            const double w2 = (a.d2 - 2.0 * w1 * b.d1 - w * b.d2) / b.v;
            a = {w, w1, w2};
            --top;
            break;
        }
        case Op::power_constant:
            top[-2] = power_constant(top[-2], top[-1].v);
            --top;
            break;
        case Op::power:
            top[-2] = power_variable(top[-2], top[-1]);
            --top;
            break;
        case Op::negate: {
            Jet& u = top[-1];
            u = {-u.v, -u.d1, -u.d2};
            break;
        }
        case Op::sin: {
            Jet& u = top[-1];
            const double s = std::sin(u.v);
            const double c = std::cos(u.v);
            u = chain(u, s, c, -s);
            break;
        }
        case Op::cos: {
            Jet& u = top[-1];
            const double s = std::sin(u.v);
            const double c = std::cos(u.v);
            u = chain(u, c, -s, -c);
            break;
        }
        case Op::tan: {
            // tan' = 1 + tan^2,  tan'' = 2 tan (1 + tan^2).
            Jet& u = top[-1];
            const double t = std::tan(u.v);
            const double g1 = 1.0 + t * t;
            u = chain(u, t, g1, 2.0 * t * g1);
            break;
        }
        case Op::asin: {
            // asin' = 1/sqrt(1 - u^2),  asin'' = u / (1 - u^2)^(3/2).
            Jet& u = top[-1];
            const double k = 1.0 / std::sqrt(1.0 - u.v * u.v);
            u = chain(u, std::asin(u.v), k, u.v * k * k * k);
            break;
        }
        case Op::acos: {
            // acos' = -1/sqrt(1 - u^2),  acos'' = -u / (1 - u^2)^(3/2).
            Jet& u = top[-1];
            const double k = 1.0 / std::sqrt(1.0 - u.v * u.v);
            u = chain(u, std::acos(u.v), -k, -(u.v * k * k * k));
            break;
        }
        case Op::atan: {
            // atan' = 1/(1 + u^2),  atan'' = -2u / (1 + u^2)^2.
            Jet& u = top[-1];
            const double k = 1.0 / (1.0 + u.v * u.v);
            u = chain(u, std::atan(u.v), k, -2.0 * u.v * k * k);
            break;
        }
        case Op::sinh: {
            Jet& u = top[-1];
            const double s = std::sinh(u.v);
            u = chain(u, s, std::cosh(u.v), s);
            break;
        }
        case Op::cosh: {
            Jet& u = top[-1];
            const double c = std::cosh(u.v);
            u = chain(u, c, std::sinh(u.v), c);
            break;
        }
        case Op::tanh: {
            // tanh' = 1 - tanh^2,  tanh'' = -2 tanh (1 - tanh^2).
            Jet& u = top[-1];
            const double t = std::tanh(u.v);
            const double g1 = 1.0 - t * t;
            u = chain(u, t, g1, -2.0 * t * g1);
            break;
        }
        case Op::exp: {
            Jet& u = top[-1];
            const double e = std::exp(u.v);
            u = chain(u, e, e, e);
            break;
        }
        case Op::log: {
            // log' = 1/u,  log'' = -1/u^2.
            Jet& u = top[-1];
            u = chain(u, std::log(u.v), 1.0 / u.v, -1.0 / (u.v * u.v));
            break;
        }
        case Op::sqrt: {
            // sqrt' = 1/(2 sqrt u),  sqrt'' = -1/(4 u sqrt u): infinite at 0.
            Jet& u = top[-1];
            const double s = std::sqrt(u.v);
            u = chain(u, s, 0.5 / s, -0.25 / (u.v * s));
            break;
        }
        case Op::abs: {
            // |u|' = sign(u) u',  |u|'' = sign(u) u'', with sign(0) = 0.
            Jet& u = top[-1];
            const double s = sign(u.v);
            u = {std::fabs(u.v), s * u.d1, s * u.d2};
            break;
        }
        }
    }
    Jet result = stack[0];
    // A derivative formula may still give a number where an argument is
    // undefined (log' = 1/u at u = -1); the derivative of an undefined value
    // is undefined.
    if (std::isnan(result.v)) {
        result.d1 = NOT_A_NUMBER;
        result.d2 = NOT_A_NUMBER;
    }
    return result;
}

// ---- The domain check ----------------------------------------------------------
// Watches the value run for an operation whose arguments lie outside its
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

    bool before(const Instruction& instruction, const double* stack, const double* top) {
        op_ = instruction.op;
        const auto depth = static_cast<std::size_t>(top - stack);
        if (arity(op_) == 0) {
            return true;
        }
        const std::size_t first = depth - arity(op_);
        a_ = stack[first];
        a_vanished_ = vanished_[first];
        if (arity(op_) == 2) {
            b_ = top[-1];
            b_vanished_ = vanished_[depth - 1];
        }
        fault_ = outside_domain();
        return !fault_;
    }

    void after(const double* stack, const double* top) {
        const auto slot = static_cast<std::size_t>(top - stack) - 1;
        vanished_[slot] = top[-1] == 0.0 && result_vanishes();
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

    bool outside_domain() const {
        const double u = a_;
        if (std::isnan(u) || (arity(op_) == 2 && std::isnan(b_))) {
            return false;
        }
        switch (op_) {
        case Op::divide:
            return true_zero(b_, b_vanished_);
        case Op::power_constant: {
            const double c = b_;
            if (negative(u, a_vanished_) && std::trunc(c) != c) {
                return true;
            }
            if (!true_zero(u, a_vanished_)) {
                return false;
            }
            // 0^c needs c >= 0; its derivatives lower the power to c-1 and
            // c-2 wherever the factor c, or c (c-1), leaves them standing.
            return c < 0.0 || (order_ >= 1 && c != 0.0 && c - 1.0 < 0.0) ||
                   (order_ >= 2 && c != 0.0 && c != 1.0 && c - 2.0 < 0.0);
        }
        case Op::power:
            return negative(u, a_vanished_) || true_zero(u, a_vanished_);
        case Op::log:
            return negative(u, a_vanished_) || true_zero(u, a_vanished_);
        case Op::sqrt:
            return negative(u, a_vanished_) || (order_ >= 1 && true_zero(u, a_vanished_));
        case Op::asin:
        case Op::acos:
            return std::fabs(u) > 1.0 || (order_ >= 1 && std::fabs(u) == 1.0);
        case Op::tan:
            return std::isfinite(u) && std::cos(u) == 0.0;
        default:
            return false;
        }
    }

    // Whether a zero result of the operation just run stands for a nonzero
    // number: its arguments were not exact zeros where an exact zero would
    // make it zero, or the function has no zero at all.
    bool result_vanishes() const {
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
            return !true_zero(a_, a_vanished_) && !true_zero(b_, b_vanished_);
        case Op::divide:
        case Op::power_constant:
            return !true_zero(a_, a_vanished_);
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
            return !true_zero(a_, a_vanished_);
        }
        return false;
    }

    int order_;
    bool fault_ = false;
    Op op_ = Op::constant;
    double a_ = 0.0;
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

// The lowest order of the jet that is not finite, or -1.
int first_not_finite(const Jet& j) {
    if (!std::isfinite(j.v)) {
        return 0;
    }
    if (!std::isfinite(j.d1)) {
        return 1;
    }
    return std::isfinite(j.d2) ? -1 : 2;
}

}  // namespace

double run_values(const Instruction* begin, const Instruction* end, double x) {
    NoWatch watch;
    return run_watched(begin, end, x, watch);
}

Function sine_function() {
    return Function{std::string(), true, {}, 0, {false, 0.0, 0}};
}

namespace {

// `value`, of order `order` at x, recorded first where it is not finite.
double noted(const Function& fn, double x, int order, double value) {
    if (!std::isfinite(value)) {
        note(fn.undefined, x, order);
    }
    return value;
}

}  // namespace

double f(const Function& fn, double x) {
    if (fn.closed_sin) {
        return std::sin(x);
    }
    return noted(fn, x, 0, run_values(program_begin(fn), program_end(fn), x));
}

double df(const Function& fn, double x) {
    if (fn.closed_sin) {
        return std::cos(x);
    }
    return noted(fn, x, 1, run_jets(program_begin(fn), program_end(fn), x).d1);
}

double d2f(const Function& fn, double x) {
    if (fn.closed_sin) {
        return -std::sin(x);
    }
    return noted(fn, x, 2, run_jets(program_begin(fn), program_end(fn), x).d2);
}

Jet jet(const Function& fn, double x) {
    if (fn.closed_sin) {
        return {std::sin(x), std::cos(x), -std::sin(x)};
    }
    const Jet j = run_jets(program_begin(fn), program_end(fn), x);
    const int order = first_not_finite(j);
    if (order >= 0) {
        note(fn.undefined, x, order);
    }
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
    run_watched(program_begin(fn), program_end(fn), x, watch);
    if (watch.fault()) {
        return false;
    }
    double result = 0.0;
    if (order == 0) {
        result = run_values(program_begin(fn), program_end(fn), x);
    } else {
        const Jet j = run_jets(program_begin(fn), program_end(fn), x);
        result = order == 1 ? j.d1 : j.d2;
    }
    return !std::isfinite(result);
}
