// A typed function of x: what it parses to, its value and exact derivatives,
// the faults it names, and where it is undefined or leaves the doubles.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "function.h"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
const double LN2 = std::log(2.0);

Function parsed(const std::string& text) {
    Function fn = sine_function();
    ParseError error{ParseFault::none, 0, ""};
    EXPECT_TRUE(parse_function(text, fn, error))
        << text << ": fault " << static_cast<int>(error.fault) << " at " << error.position;
    return fn;
}

// Within a few units in the last place of the closed form.
void expect_close(double expected, double actual, const std::string& what) {
    EXPECT_NEAR(expected, actual, 1e-14 * std::fmax(1.0, std::fabs(expected))) << what;
}

struct ValueCase {
    const char* text;
    double x;
    double v, d1, d2;  // the closed forms of f, f', f'' at x
};

TEST(FunctionValues, match_the_closed_forms_and_their_derivatives) {
    const double s = std::sin(0.7), c = std::cos(0.7), t = std::tan(0.7);
    const double q = 1.0 - 0.36;  // 1 - u^2 at u = 0.6
    const double ch = std::cosh(0.7), sh = std::sinh(0.7), th = std::tanh(0.7);
    const ValueCase cases[] = {
        // Precedence, associativity, signs, blanks.
        {"1+2*3-4/2", 0.0, 5.0, 0.0, 0.0},
        {" 2 *\t( x + 1 ) ", 3.0, 8.0, 2.0, 0.0},
        {"-x^2", 3.0, -9.0, -6.0, -2.0},
        {"-2^2", 0.0, -4.0, 0.0, 0.0},
        {"(-2)^2", 0.0, 4.0, 0.0, 0.0},
        {"2^3^2", 0.0, 512.0, 0.0, 0.0},
        {"x^2^-1", 4.0, 2.0, 0.25, -1.0 / 32.0},  // x^(2^-1) = sqrt x
        {"2^-x", 1.0, 0.5, -0.5 * LN2, 0.5 * LN2 * LN2},
        {"2*-x", 1.0, -2.0, -2.0, 0.0},
        {"x--1", 1.0, 2.0, 1.0, 0.0},
        {"+x", 5.0, 5.0, 1.0, 0.0},
        // Numbers as the grid arguments read them.
        {"0.5*x + 1e-3 + 2.5E+4 + .5 + 5.", 2.0, 1.0 + 1e-3 + 2.5e4 + 0.5 + 5.0, 0.5, 0.0},
        {"pi*x + e", 1.0, M_PI + M_E, M_PI, 0.0},
        // A constant exponent: no logarithm, so negative bases are fine.
        {"x^3", -2.0, -8.0, 12.0, -12.0},
        {"x^2", -3.0, 9.0, -6.0, 2.0},
        {"x^0", 0.0, 1.0, 0.0, 0.0},
        {"x^1", 0.0, 0.0, 1.0, 0.0},
        {"x^-1", -2.0, -0.5, -0.25, -0.25},
        // A variable exponent.
        {"x^x", 2.0, 4.0, 4.0 * (LN2 + 1.0), 4.0 * ((LN2 + 1.0) * (LN2 + 1.0) + 0.5)},
        // |u|' = sign(u) u', |u|'' = sign(u) u'', sign(0) = 0.
        {"abs(x)", 0.0, 0.0, 0.0, 0.0},
        {"abs(x)", -2.0, 2.0, -1.0, 0.0},
        {"abs(x^3)", -1.0, 1.0, -3.0, 6.0},
        // Runge's function 1/(1+25x^2) at 0.2, where 1+25x^2 = 2.
        {"1/(1+25*x^2)", 0.2, 0.5, -2.5, 12.5},
        // Every function once, through the chain rule (inner 2x at 0.35).
        {"sin(2*x)", 0.35, s, 2.0 * c, -4.0 * s},
        {"cos(2*x)", 0.35, c, -2.0 * s, -4.0 * c},
        {"tan(2*x)", 0.35, t, 2.0 * (1.0 + t * t), 8.0 * t * (1.0 + t * t)},
        {"asin(2*x)", 0.3, std::asin(0.6), 2.0 / std::sqrt(q), 4.0 * 0.6 / (q * std::sqrt(q))},
        {"acos(2*x)", 0.3, std::acos(0.6), -2.0 / std::sqrt(q), -4.0 * 0.6 / (q * std::sqrt(q))},
        {"atan(2*x)", 0.25, std::atan(0.5), 2.0 / 1.25, -4.0 * 2.0 * 0.5 / (1.25 * 1.25)},
        {"sinh(2*x)", 0.35, sh, 2.0 * ch, 4.0 * sh},
        {"cosh(2*x)", 0.35, ch, 2.0 * sh, 4.0 * ch},
        {"tanh(2*x)", 0.35, th, 2.0 * (1.0 - th * th), -8.0 * th * (1.0 - th * th)},
        {"exp(2*x)", 0.35, std::exp(0.7), 2.0 * std::exp(0.7), 4.0 * std::exp(0.7)},
        {"log(2*x)", 0.35, std::log(0.7), 1.0 / 0.35, -1.0 / (0.35 * 0.35)},
        {"sqrt(2*x)", 0.35, std::sqrt(0.7), 1.0 / std::sqrt(0.7), -1.0 / (0.7 * std::sqrt(0.7))},
    };
    for (const ValueCase& k : cases) {
        const Function fn = parsed(k.text);
        UndefinedPoint undefined;
        const Jet j = jet(fn, k.x, undefined);
        const std::string what = std::string(k.text) + " at " + std::to_string(k.x);
        expect_close(k.v, j.v, what + ": f");
        expect_close(k.d1, j.d1, what + ": f'");
        expect_close(k.d2, j.d2, what + ": f''");
        // The single evaluations give the jet's figures exactly.
        EXPECT_EQ(j.v, f(fn, k.x, undefined)) << what;
        EXPECT_EQ(j.d1, df(fn, k.x, undefined)) << what;
        EXPECT_EQ(j.d2, d2f(fn, k.x, undefined)) << what;
        EXPECT_FALSE(undefined.seen) << what;
        EXPECT_FALSE(fn.closed_sin);
        EXPECT_EQ(k.text, fn.text);
    }
}

TEST(FunctionValues, closed_sin_is_the_library_sine_and_records_nothing) {
    const Function sine = sine_function();
    EXPECT_TRUE(sine.closed_sin);
    for (const double x : {0.0, -0.0, 0.1, 1.0, -2.5, 100.0}) {
        const Jet j = jet(sine, x);
        EXPECT_EQ(std::sin(x), f(sine, x));
        EXPECT_EQ(std::cos(x), df(sine, x));
        // -sin x itself, so that f''(0) keeps the sign of -0.
        EXPECT_EQ(std::signbit(-std::sin(x)), std::signbit(d2f(sine, x)));
        EXPECT_EQ(-std::sin(x), d2f(sine, x));
        EXPECT_EQ(f(sine, x), j.v);
        EXPECT_EQ(df(sine, x), j.d1);
        EXPECT_EQ(d2f(sine, x), j.d2);
    }
    UndefinedPoint undefined;
    EXPECT_TRUE(std::isnan(f(sine, INF, undefined)));
    EXPECT_FALSE(undefined.seen);

    // The typed sin(x) gives the same figures, down to the sign of f''(0).
    const Function typed = parsed("sin(x)");
    for (const double x : {0.0, 0.1, 1.0, -2.5}) {
        EXPECT_EQ(std::sin(x), f(typed, x));
        EXPECT_EQ(std::cos(x), df(typed, x));
        EXPECT_EQ(-std::sin(x), d2f(typed, x));
        EXPECT_EQ(std::signbit(-std::sin(x)), std::signbit(d2f(typed, x))) << x;
    }
}

// The third derivative of every operation and function, against closed
// forms worked out apart from the rules the evaluation applies (sympy's
// simplified forms, written out here). Its rules sum more rounded terms
// than those of f' and f'': within a few more units in the last place.
constexpr double THIRD_ORDER_TOLERANCE = 1e-13;

struct ThirdCase {
    const char* text;
    double x;
    double d3;
};

TEST(FunctionValues, third_derivatives_match_the_closed_forms) {
    const double s = std::sin(0.7), c = std::cos(0.7), t = std::tan(0.7), th = std::tanh(0.7);
    const double r = 25.0 * 0.09;  // 25 x^2 at x = 0.3
    const double l2 = LN2 + 1.0;   // log x + 1 at x = 2
    const ThirdCase cases[] = {
        // Sums, products, quotients, signs and constant powers.
        {"x^3 - 2*x^2 + x", 1.5, 6.0},
        {"-x^3", 1.0, -6.0},
        {"x^4", -2.0, -48.0},
        {"x^2", 3.0, 0.0},
        {"x^-1", -2.0, -0.375},
        {"x^0.5", 4.0, 0.375 / 32.0},
        {"x^2.5", 1.0, 1.875},
        {"x*sin(x)", 0.7, -0.7 * c - 3.0 * s},
        {"sin(x)/x", 0.7, (-0.343 * c + 3.0 * 0.49 * s + 6.0 * 0.7 * c - 6.0 * s) / (0.7 * 0.7 * 0.7 * 0.7)},
        {"x/(1+x)", 1.0, 0.375},
        {"1/(1+25*x^2)", 0.3, -15000.0 * 0.3 * (r - 1.0) / ((r + 1.0) * (r + 1.0) * (r + 1.0) * (r + 1.0))},
        // A variable exponent.
        {"x^x", 2.0, (4.0 * l2 * l2 * l2 + 6.0 * l2 - 1.0)},
        {"2^-x", 1.0, -0.5 * LN2 * LN2 * LN2},
        // Every function once, through the chain rule (inner 2x).
        {"sin(2*x)", 0.35, -8.0 * c},
        {"cos(2*x)", 0.35, 8.0 * s},
        {"tan(2*x)", 0.35, 48.0 * t * t * t * t + 64.0 * t * t + 16.0},
        {"asin(2*x)", 0.3, 8.0 * (8.0 * 0.09 + 1.0) / std::pow(1.0 - 0.36, 2.5)},
        {"acos(2*x)", 0.3, -8.0 * (8.0 * 0.09 + 1.0) / std::pow(1.0 - 0.36, 2.5)},
        {"atan(2*x)", 0.25, 16.0 * (12.0 * 0.0625 - 1.0) / (1.25 * 1.25 * 1.25)},
        {"sinh(2*x)", 0.35, 8.0 * std::cosh(0.7)},
        {"cosh(2*x)", 0.35, 8.0 * std::sinh(0.7)},
        {"tanh(2*x)", 0.35, -48.0 * th * th * th * th + 64.0 * th * th - 16.0},
        {"exp(2*x)", 0.35, 8.0 * std::exp(0.7)},
        {"log(2*x)", 0.35, 2.0 / (0.35 * 0.35 * 0.35)},
        {"sqrt(2*x)", 0.35, 3.0 * std::sqrt(2.0) / (8.0 * std::pow(0.35, 2.5))},
        {"abs(x^3)", -1.0, -6.0},
        {"abs(x)", 0.0, 0.0},
    };
    for (const ThirdCase& k : cases) {
        const Function fn = parsed(k.text);
        const std::string what = std::string(k.text) + " at " + std::to_string(k.x);
        UndefinedPoint undefined;
        const Jet3 j = jet3(fn, k.x, undefined);
        EXPECT_NEAR(k.d3, j.d3, THIRD_ORDER_TOLERANCE * std::fmax(1.0, std::fabs(k.d3))) << what;
        // The lower orders are the second-order jet's, bit for bit.
        const Jet lower = jet(fn, k.x);
        EXPECT_EQ(lower.v, j.v) << what;
        EXPECT_EQ(lower.d1, j.d1) << what;
        EXPECT_EQ(lower.d2, j.d2) << what;
        EXPECT_EQ(j.d3, d3f(fn, k.x, undefined)) << what;
        EXPECT_FALSE(undefined.seen) << what;
    }

    // The built-in sin x: f''' = -cos x, as the typed sin(x) has it.
    const Function sine = sine_function();
    const Function typed = parsed("sin(x)");
    for (const double x : {0.0, -0.0, 0.1, 1.0, -2.5, M_PI / 2}) {
        EXPECT_EQ(-std::cos(x), d3f(sine, x)) << x;
        EXPECT_EQ(-std::cos(x), jet3(sine, x).d3) << x;
        EXPECT_EQ(std::sin(x), jet3(sine, x).v) << x;
        EXPECT_EQ(-std::cos(x), d3f(typed, x)) << x;
    }
}

TEST(FunctionValues, long_sums_and_products_need_no_nesting) {
    std::string text = "x";
    for (int k = 0; k < 50000; ++k) {
        text += k % 2 == 0 ? "+x" : "*1";
    }
    const Function fn = parsed(text);
    EXPECT_EQ(25001.0, f(fn, 1.0));
    EXPECT_EQ(25001.0, df(fn, 2.0));
}

TEST(FunctionValues, nesting_up_to_the_bound_is_accepted) {
    const std::string depth(MAX_NESTING, '(');
    const std::string close(MAX_NESTING, ')');
    EXPECT_EQ(3.0, f(parsed(depth + "x" + close), 3.0));
    EXPECT_EQ(MAX_NESTING % 2 == 0 ? 3.0 : -3.0, f(parsed(std::string(MAX_NESTING, '-') + "3"), 0.0));
    std::string tower = "x";
    for (int k = 0; k < MAX_NESTING; ++k) {
        tower += "^1";
    }
    EXPECT_EQ(2.0, f(parsed(tower), 2.0));
}

// ---- Malformed expressions ------------------------------------------------------

struct FaultCase {
    std::string text;
    ParseFault fault;
    std::size_t position;
    std::string found;
};

TEST(FunctionParse, names_the_first_fault_its_position_and_what_is_there) {
    const std::string deep_open(100000, '(');
    const std::string deep_minus = std::string(99999, '-') + "x";
    std::string tower = "x";
    while (tower.size() < 100000) {
        tower += "^x";
    }
    const std::size_t beyond = MAX_NESTING + 1;
    const FaultCase cases[] = {
        {"2x", ParseFault::expected_operator, 2, "x"},
        {"sin x", ParseFault::expected_open, 5, "x"},
        {"x**2", ParseFault::expected_operand, 3, "*"},
        {"Sin(x)", ParseFault::unknown_name, 1, "Sin"},
        {"foo(x)", ParseFault::unknown_name, 1, "foo"},
        {"sinx", ParseFault::unknown_name, 1, "sinx"},
        {"x#", ParseFault::stray_character, 2, "#"},
        {"x ^ \xC3\xA9", ParseFault::stray_character, 5, "\xC3\xA9"},  // one UTF-8 character
        {"", ParseFault::expected_operand, 1, ""},
        {"x + ", ParseFault::expected_operand, 5, ""},
        {"(x", ParseFault::expected_close, 3, ""},
        {"sin(x", ParseFault::expected_close, 6, ""},
        {"x)", ParseFault::expected_operator, 2, ")"},
        {"()", ParseFault::expected_operand, 2, ")"},
        {"sin()", ParseFault::expected_operand, 5, ")"},
        {"2e", ParseFault::expected_operator, 2, "e"},
        {"pi2", ParseFault::expected_operator, 3, "2"},
        {"1e999", ParseFault::number_out_of_range, 1, "1e999"},
        {"x + 2.5e+400 + #", ParseFault::number_out_of_range, 5, "2.5e+400"},
        {deep_open, ParseFault::too_deep, beyond, "("},
        {deep_minus, ParseFault::too_deep, beyond, "-"},
        {tower, ParseFault::too_deep, 2 * beyond, "^"},
        // The call is a level of its own; its parenthesis is not another.
        {"sin(" + deep_open, ParseFault::too_deep, beyond + 3, "("},
    };
    for (const FaultCase& k : cases) {
        Function fn = sine_function();
        ParseError error{ParseFault::none, 0, ""};
        EXPECT_FALSE(parse_function(k.text, fn, error)) << k.text.substr(0, 20);
        EXPECT_EQ(k.fault, error.fault) << k.text.substr(0, 20);
        EXPECT_EQ(k.position, error.position) << k.text.substr(0, 20);
        EXPECT_EQ(k.found, error.found) << k.text.substr(0, 20);
        EXPECT_TRUE(fn.closed_sin) << "a refused text leaves the function as it was";
    }
}

// A stray byte that starts no UTF-8 character is flagged and shown escaped;
// a whole character, however many bytes, is shown as typed.
TEST(FunctionParse, shows_a_byte_that_is_no_character_escaped) {
    struct StrayCase {
        std::string text;
        std::size_t position;
        std::string found;
        bool invalid_utf8;
        std::string shown;
    };
    const StrayCase cases[] = {
        {"x+\xFF", 3, "\xFF", true, "\\xFF"},
        {"\x80x", 1, "\x80", true, "\\x80"},                 // a continuation byte alone
        {"x*\xC3", 3, "\xC3", true, "\\xC3"},                // a lead byte cut off at the end
        {"\xC3(", 1, "\xC3", true, "\\xC3"},                 // ... or by an ASCII byte
        {"\xC0\xAF", 1, "\xC0", true, "\\xC0"},             // an overlong '/'
        {"\xE0\x80\xAF", 1, "\xE0", true, "\\xE0"},        // an overlong '/' in three bytes
        {"\xED\xA0\x80", 1, "\xED", true, "\\xED"},        // a surrogate
        {"\xF4\x90\x80\x80", 1, "\xF4", true, "\\xF4"},   // beyond U+10FFFF
        {"x \xC3\xA9", 3, "\xC3\xA9", false, "\xC3\xA9"},  // e acute
        {"\xE2\x82\xAC", 1, "\xE2\x82\xAC", false, "\xE2\x82\xAC"},              // euro sign
        {"\xF0\x9F\x98\x80", 1, "\xF0\x9F\x98\x80", false, "\xF0\x9F\x98\x80"},  // U+1F600
        {"x#", 2, "#", false, "#"},
    };
    for (const StrayCase& k : cases) {
        Function fn = sine_function();
        ParseError error{ParseFault::none, 0, ""};
        EXPECT_FALSE(parse_function(k.text, fn, error)) << k.shown;
        EXPECT_EQ(ParseFault::stray_character, error.fault) << k.shown;
        EXPECT_EQ(k.position, error.position) << k.shown;
        EXPECT_EQ(k.found, error.found) << k.shown;
        EXPECT_EQ(k.invalid_utf8, error.invalid_utf8) << k.shown;
        EXPECT_EQ(k.shown, shown_token(error));
    }
}

TEST(FunctionParse, numbers_read_to_the_nearest_double) {
    struct NumberCase {
        const char* text;
        double value;
    };
    const std::string many_digits = "0." + std::string(1000, '0') + "1e1001";
    const std::string long_mantissa = "1." + std::string(2000, '0') + "1";
    const NumberCase cases[] = {
        {"0.1", 0.1},
        {"1e-3", 1e-3},
        {"2.5E+4", 2.5e4},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"4.9e-324", 4.9e-324},
        {"1e-400", 0.0},  // below the doubles: zero, as the grid arguments read it
        {"000123.4500e-2", 1.2345},
        {many_digits.c_str(), 1.0},
        {long_mantissa.c_str(), 1.0},
    };
    for (const NumberCase& k : cases) {
        EXPECT_EQ(k.value, f(parsed(k.text), 0.0)) << k.text;
    }
    Function fn = sine_function();
    ParseError error{ParseFault::none, 0, ""};
    EXPECT_FALSE(parse_function("1.8e308", fn, error));
    EXPECT_EQ(ParseFault::number_out_of_range, error.fault);
}

// ---- Where the function is not finite ------------------------------------------------

TEST(FunctionUndefined, records_the_smallest_x_and_then_the_lowest_order) {
    const Function fn = parsed("log(x)");
    UndefinedPoint undefined;
    f(fn, 3.0, undefined);
    EXPECT_FALSE(undefined.seen);
    f(fn, -1.0, undefined);
    f(fn, -2.0, undefined);
    f(fn, -1.5, undefined);
    EXPECT_TRUE(undefined.seen);
    EXPECT_EQ(-2.0, undefined.x);
    EXPECT_EQ(0, undefined.order);
    d2f(fn, -3.0, undefined);
    df(fn, -3.0, undefined);
    EXPECT_EQ(-3.0, undefined.x);
    EXPECT_EQ(1, undefined.order);
    jet(fn, -3.0, undefined);
    EXPECT_EQ(0, undefined.order);

    // Only the order asked is judged: sqrt is finite at 0, its slope is not.
    const Function root = parsed("sqrt(x)");
    UndefinedPoint at_root;
    f(root, 0.0, at_root);
    EXPECT_FALSE(at_root.seen);
    df(root, 0.0, at_root);
    EXPECT_TRUE(at_root.seen);
    EXPECT_EQ(1, at_root.order);
}

TEST(FunctionUndefined, merging_gives_the_same_record_in_any_order) {
    const Function fn = parsed("1/x");
    UndefinedPoint a, b, c, d;
    f(fn, 0.0, a);    // +0, order 0
    df(fn, -0.0, b);  // -0 is the same point as +0: the lower order wins
    d2f(fn, 5.0, c);
    f(fn, -0.0, d);   // the same point and order: +0 is kept
    const UndefinedPoint none{false, 0.0, 0};
    UndefinedPoint forward = none, backward = none;
    for (const UndefinedPoint* part : {&a, &b, &c, &d}) {
        merge_undefined(forward, *part);
    }
    for (const UndefinedPoint* part : {&d, &c, &b, &a}) {
        merge_undefined(backward, *part);
    }
    merge_undefined(backward, none);
    for (const UndefinedPoint& merged : {forward, backward}) {
        EXPECT_TRUE(merged.seen);
        EXPECT_EQ(0.0, merged.x);
        EXPECT_FALSE(std::signbit(merged.x));
        EXPECT_EQ(0, merged.order);
    }
}

// An undefined argument stays undefined through operations that would
// otherwise hide it: pow(NaN, 0) = 1, pow(1, NaN) = 1, sign(NaN), and
// derivative formulas that need no value (log' = 1/u).
TEST(FunctionUndefined, nothing_hides_an_undefined_argument) {
    for (const char* text : {"log(x)^0", "1^log(x)", "abs(log(x))", "log(x)", "(x-2)^x"}) {
        const Function fn = parsed(text);
        const Jet j = jet(fn, -1.0);
        EXPECT_TRUE(std::isnan(j.v)) << text;
        EXPECT_TRUE(std::isnan(j.d1)) << text;
        EXPECT_TRUE(std::isnan(j.d2)) << text;
        EXPECT_TRUE(std::isnan(f(fn, -1.0))) << text;
    }
}

// Where some operation is undefined or overflows, even if a later one would
// bring the value back, and where the chain rule meets an infinite factor
// beside an argument whose derivative is exactly 0: 0 where the limit is 0
// whatever the argument's higher derivatives, undefined where it is not
// (infinite, or not decided by f' and f'' of the argument). Each row names
// the order first recorded at x, or DEFINED, and the figures below it; the
// figures from that order on are NaN or infinite.
TEST(FunctionUndefined, finds_hidden_faults_and_follows_the_chain_rule_at_branch_points) {
    constexpr int DEFINED = 3;
    constexpr double NAN_ = std::numeric_limits<double>::quiet_NaN();
    struct PointCase {
        const char* text;
        double x;
        int order;    // the order recorded, or DEFINED
        bool beyond;  // undefined only because values leave the doubles
        double v, d1, d2;
    };
    const double e4 = std::exp(-4.0);
    const double t = std::tan(M_PI / 2);  // the double nearest the pole
    const PointCase cases[] = {
        // Values brought back after a division by zero or an overflow.
        {"atan(1/(x-0.75))", 0.75, 0, false, NAN_, NAN_, NAN_},
        {"atan(1/(x-0.75))", 0.5, DEFINED, false, std::atan(-4.0), -16.0 / 17, -128.0 / 289},
        {"exp(-1/(x-0.75))", 0.75, 0, false, NAN_, NAN_, NAN_},
        {"exp(-1/(x-0.75))", 1.0, DEFINED, false, e4, 16 * e4, 128 * e4},
        {"atan(1/(x-0.5))", 0.5, 0, false, NAN_, NAN_, NAN_},
        {"tanh(log(x))", 0.0, 0, false, NAN_, NAN_, NAN_},  // tanh(-inf) = -1
        {"1/exp(x)", 800.0, 0, true, NAN_, NAN_, NAN_},
        {"2^-exp(x)", 800.0, 0, true, NAN_, NAN_, NAN_},
        {"atan(exp(x))", 800.0, 0, true, NAN_, NAN_, NAN_},
        // Plain domain faults and their neighbours.
        {"log(x-1)", 1.0, 0, false, NAN_, NAN_, NAN_},
        {"log(x-1)", 2.0, DEFINED, false, 0.0, 1.0, -1.0},
        {"1/x", 0.0, 0, false, NAN_, NAN_, NAN_},
        {"1/x", -0.5, DEFINED, false, -2.0, -4.0, -16.0},
        {"x^-1", 0.0, 0, false, NAN_, NAN_, NAN_},
        {"(x-1)^0.5", 0.5, 0, false, NAN_, NAN_, NAN_},
        {"(x-1)^0.5", 1.0, 1, false, 0.0, NAN_, NAN_},
        {"(x-1)^0.5", 2.0, DEFINED, false, 1.0, 0.5, -0.25},
        {"sqrt(x)", 0.0, 1, false, 0.0, NAN_, NAN_},
        {"sqrt(x)", 0.25, DEFINED, false, 0.5, 1.0, -2.0},
        // An infinite factor beside u' = 0.
        {"sqrt(x^4)", 0.0, 2, false, 0.0, 0.0, NAN_},  // x^4 or x^3 under sqrt: f'' not decided
        {"sqrt(x^4)", -1.0, DEFINED, false, 1.0, -2.0, 2.0},
        {"(x^2)^1.5", 0.0, DEFINED, false, 0.0, 0.0, 0.0},  // |x|^3
        {"(x^2)^1.5", -1.0, DEFINED, false, 1.0, -3.0, 6.0},
        {"abs(x)^3", 0.0, DEFINED, false, 0.0, 0.0, 0.0},
        {"(x^4)^0.75", 0.0, DEFINED, false, 0.0, 0.0, 0.0},  // |x|^3 again
        {"x^2.5", 0.0, DEFINED, false, 0.0, 0.0, 0.0},
        {"(x^2.5)^0.8", 0.0, 1, false, 0.0, NAN_, NAN_},  // x^2.5 has no Taylor expansion at 0
        {"sqrt(x^2)", 0.0, 2, false, 0.0, 0.0, NAN_},        // |x|: slope 0 as abs has it
        {"asin(1-x^2)", 0.0, 2, false, M_PI / 2, 0.0, NAN_},  // a kink too
        {"(x^2)^0.25", 0.0, 1, false, 0.0, NAN_, NAN_},       // |x|^(1/2): a cusp
        {"sqrt(abs(x))", 0.0, 1, false, 0.0, NAN_, NAN_},     // a cusp: abs's 0 is no true slope
        {"sqrt(-x^2)", 0.0, 1, false, 0.0, NAN_, NAN_},       // defined at 0 alone
        {"(x^3)^(1/3)", 0.0, 1, false, 0.0, NAN_, NAN_},      // x for x >= 0, not a kink
        {"sqrt(x*sqrt(x))", 0.0, 1, false, 0.0, NAN_, NAN_},  // u' = inf * 0: not decided
        // No double is a pole of tan.
        {"tan(x)", M_PI / 2, DEFINED, false, t, 1 + t * t, 2 * t * (1 + t * t)},
    };
    for (const PointCase& k : cases) {
        const std::string what = std::string(k.text) + " at " + std::to_string(k.x);
        const Function fn = parsed(k.text);
        UndefinedPoint undefined;
        const Jet j = jet(fn, k.x, undefined);
        const double figures[] = {j.v, j.d1, j.d2};
        const double expected[] = {k.v, k.d1, k.d2};
        for (int order = 0; order < 3; ++order) {
            if (order < k.order) {
                expect_close(expected[order], figures[order], what + " order " + std::to_string(order));
            } else {
                EXPECT_FALSE(std::isfinite(figures[order])) << what << " order " << order;
            }
        }
        // The single evaluations agree, in finite figures and in the record.
        UndefinedPoint single_record;
        const double singles[] = {f(fn, k.x, single_record), df(fn, k.x, single_record),
                                  d2f(fn, k.x, single_record)};
        for (int order = 0; order < 3; ++order) {
            EXPECT_EQ(std::isfinite(figures[order]), std::isfinite(singles[order])) << what;
            if (order < k.order) {
                EXPECT_EQ(figures[order], singles[order]) << what;
            }
        }
        if (k.order == DEFINED) {
            EXPECT_FALSE(undefined.seen) << what;
            EXPECT_FALSE(single_record.seen) << what;
            continue;
        }
        for (const UndefinedPoint& record : {undefined, single_record}) {
            EXPECT_TRUE(record.seen) << what;
            EXPECT_EQ(k.x, record.x) << what;
            EXPECT_EQ(k.order, record.order) << what;
        }
        EXPECT_EQ(k.beyond, overflows_at(fn, k.x, k.order)) << what;
    }
}

// The third derivative where the chain rule meets an infinite factor beside
// u' = 0: 0 where the limit is 0 whatever u's higher derivatives, undefined
// where it is not. Each row gives f''' (NaN: undefined) with f, f' and f''
// as the second-order jet has them; an undefined f''' alone is recorded by
// jet3 as order 3, and by jet not at all.
TEST(FunctionUndefined, third_derivative_at_branch_points_is_zero_only_where_its_limit_is) {
    constexpr double NAN_ = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* text;
        double x;
        double d3;
        bool beyond;  // undefined only because values leave the doubles
    };
    const Case cases[] = {
        {"(x^2)^1.5", 0.0, 0.0, false},   // |x|^3, as abs(x)^3
        {"abs(x)^3", 0.0, 0.0, false},
        {"(x^4)^0.75", 0.0, 0.0, false},  // |x|^3 again, x^4 or flatter under it
        {"(x^2)^2.5", 0.0, 0.0, false},   // |x|^5
        {"(x^3)^1.5", 0.0, 0.0, false},   // x^4.5 on one side
        {"x^3.5", 0.0, 0.0, false},
        {"x^2.5", 0.0, NAN_, false},          // f''' = 1.875 x^-0.5
        {"(x^2)^1.25", 0.0, NAN_, false},     // |x|^2.5
        {"(x^3)^0.9", 0.0, NAN_, false},      // x^2.7 on one side
        {"abs(x)^2.5", 0.0, NAN_, false},     // abs's kink: no Taylor expansion under the power
        {"(x-1)^2.5", 1.0, NAN_, false},
        {"exp(x^2)", 26.45, NAN_, true},      // f'' finite, f''' beyond the doubles
    };
    for (const Case& k : cases) {
        const std::string what = std::string(k.text) + " at " + std::to_string(k.x);
        const Function fn = parsed(k.text);
        UndefinedPoint undefined;
        const Jet lower = jet(fn, k.x, undefined);
        EXPECT_TRUE(std::isfinite(lower.v) && std::isfinite(lower.d1) && std::isfinite(lower.d2))
            << what << ": a case for the third order alone";
        EXPECT_FALSE(undefined.seen) << what;
        const Jet3 j = jet3(fn, k.x, undefined);
        EXPECT_EQ(lower.v, j.v) << what;
        EXPECT_EQ(lower.d1, j.d1) << what;
        EXPECT_EQ(lower.d2, j.d2) << what;
        if (std::isnan(k.d3)) {
            EXPECT_FALSE(std::isfinite(j.d3)) << what;
            EXPECT_TRUE(undefined.seen) << what;
            EXPECT_EQ(3, undefined.order) << what;
            EXPECT_EQ(k.beyond, overflows_at(fn, k.x, 3)) << what;
        } else {
            EXPECT_EQ(k.d3, j.d3) << what;
            EXPECT_FALSE(undefined.seen) << what;
        }
    }
    // Where a lower order is undefined, jet3 records that one.
    const Function root = parsed("sqrt(x)");
    UndefinedPoint at_root;
    EXPECT_FALSE(std::isfinite(jet3(root, 0.0, at_root).d3));
    EXPECT_EQ(1, at_root.order);
    EXPECT_FALSE(overflows_at(root, 0.0, 3));
}

TEST(FunctionUndefined, overflow_is_told_from_a_point_outside_the_domain) {
    struct Case {
        const char* text;
        double x;
        int order;
        bool overflows;
    };
    const Case cases[] = {
        {"exp(x)", 800.0, 0, true},
        {"x^400", 1e10, 0, true},
        {"cosh(x)", 1000.0, 0, true},
        {"exp(x)-exp(x)", 800.0, 0, true},  // inf - inf
        {"1/exp(-x)", 800.0, 0, true},      // exp(-800) is not a zero
        {"1/x", 1e-310, 0, true},
        {"sin(exp(x))", 800.0, 0, true},
        {"atan(exp(x))", 800.0, 1, true},
        {"exp(x^2)", 26.5, 2, true},        // f and f' finite, f'' not
        {"log(x)", 0.0, 0, false},
        {"log(x)", -1.0, 0, false},
        {"log(-exp(x))", 800.0, 0, false},  // -inf is still below 0
        {"1/x", 0.0, 0, false},
        {"1/(x-x)", 3.0, 0, false},
        {"sqrt(x)", -1.0, 0, false},
        {"sqrt(x)", 0.0, 1, false},
        {"sqrt(x)", 0.0, 2, false},
        {"asin(x)", 2.0, 0, false},
        {"asin(x)", 1.0, 1, false},
        {"acos(x)", -1.0, 2, false},
        {"x^-1", 0.0, 0, false},
        {"x^0.5", 0.0, 1, false},
        {"x^1.5", 0.0, 2, false},
        {"x^0.5", -1.0, 0, false},
        {"x^x", 0.0, 0, false},
        {"(-8)^x", 1.0, 0, false},
        {"x^x", -1.0, 1, false},
    };
    for (const Case& k : cases) {
        const Function fn = parsed(k.text);
        const Jet j = jet(fn, k.x);
        const double component = k.order == 0 ? j.v : (k.order == 1 ? j.d1 : j.d2);
        EXPECT_FALSE(std::isfinite(component)) << k.text << " order " << k.order;
        EXPECT_EQ(k.overflows, overflows_at(fn, k.x, k.order)) << k.text << " order " << k.order;
    }
    // Finite where asked: nothing overflows.
    EXPECT_FALSE(overflows_at(parsed("exp(x)"), 1.0, 2));
    EXPECT_FALSE(overflows_at(sine_function(), 1.0, 0));
}

}  // namespace
