// A function of x typed by the user, or the program's own sin x: its value
// and its exact first, second and third derivatives. A typed expression is
// parsed once into a postfix program that is run over a small fixed stack,
// of plain doubles for the value alone, of (value, f', f'', f''') jets for
// the derivatives.
//
// Grammar (blanks, i.e. spaces and tabs, may stand between any two tokens):
//   expression = term { ('+' | '-') term }
//   term       = unary { ('*' | '/') unary }
//   unary      = ('-' | '+') unary | power
//   power      = primary [ '^' unary ]            right-associative: 2^3^2 = 2^9
//   primary    = number | 'x' | 'pi' | 'e' | '(' expression ')'
//              | name '(' expression ')'
//   name       = sin cos tan asin acos atan sinh cosh tanh exp log sqrt abs
//   number     = digits [ '.' [digits] ] [ exponent ] | '.' digits [ exponent ]
//   exponent   = ('e' | 'E') [ '+' | '-' ] digits
// Names are lower case; log is the natural logarithm. "-x^2" is -(x^2), and
// a sign may open any operand: 2^-x, 2*-x, x--1, +x. A name is a run of
// letters, so "sinx" and "Sin" are unknown names and "2x", "x2" and "pi2" lack
// an operator. A number is read as the grid arguments are (full stop, no
// grouping): 1e999 is refused, 1e-400 is 0; "2e" is the number 2 followed by
// the constant e, which lacks an operator between them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The value of an expression and its first two derivatives at one point.
struct Jet {
    double v;
    double d1;
    double d2;
};

// The same with the third derivative.
struct Jet3 {
    double v;
    double d1;
    double d2;
    double d3;
};

// The operations of a postfix program. Binary ones take the top of the stack
// as their right operand b and the value below it as a; unary ones replace
// the top u.
enum class Op : std::uint8_t {
    constant,        // pushes Instruction::value
    variable,        // pushes x
    add,             // a + b
    subtract,        // a - b
    multiply,        // a * b
    divide,          // a / b
    power_constant,  // a^b, b does not depend on x: no logarithm of a enters
    power,           // a^b, b depends on x: exp(b ln a), undefined where a <= 0
    negate,          // -u
    sin,
    cos,
    tan,
    asin,
    acos,
    atan,
    sinh,
    cosh,
    tanh,
    exp,
    log,
    sqrt,
    abs,
};

// One step of the postfix program: an operation, and the constant that
// Op::constant pushes (unused by the other operations).
struct Instruction {
    Op op;
    double value;
};

// The smallest x at which an evaluation came out NaN or infinite, and which
// of f (order 0), f' (1), f'' (2) or f''' (3) it was. Between equal x the lower order
// is kept, and -0 counts as smaller than +0, so that the record does not
// depend on the order of the evaluations. The caller owns it and passes it
// to the evaluations it wants recorded: one per thread, merged afterwards.
struct UndefinedPoint {
    bool seen = false;
    double x = 0.0;
    int order = 0;
};

// A function of x: either the program's own sin x with its closed-form
// derivatives cos x, -sin x and -cos x, or a parsed expression run as a
// postfix program.
struct Function {
    std::string text;                  // as typed; empty for the built-in sin x
    bool closed_sin;                   // true for the built-in sin x
    std::vector<Instruction> program;  // postfix, when !closed_sin
    int stack_depth;                   // the largest stack the program needs
};

// The built-in sin x: closed_sin = true, no program, no text.
Function sine_function();

// f, f', f'' and f''' at x. For closed_sin they are exactly std::sin(x),
// std::cos(x), -std::sin(x) and -std::cos(x). Otherwise `fn` must come from
// parse_function; a result is NaN where some operation on the way makes a
// value that is not finite (even one that a later operation brings back, as
// in atan(1/0)), and NaN or infinite where a derivative is undefined or
// overflows. Where the value is NaN the derivatives are NaN too. A figure is
// the same whichever call gives it: jet3(fn, x).d1 == jet(fn, x).d1 ==
// df(fn, x). Pure: nothing is written anywhere.
double f(const Function& fn, double x);  // value only, no derivative work
double df(const Function& fn, double x);
double d2f(const Function& fn, double x);
double d3f(const Function& fn, double x);
Jet jet(const Function& fn, double x);  // f, f', f'' at once; jet(fn, x).v == f(fn, x)
Jet3 jet3(const Function& fn, double x);  // all four at once

// The same figures, and a result of a parsed expression that is not finite
// noted in `undefined` by the rule of UndefinedPoint (jet, jet3: the lowest
// order that is not finite among those returned). The built-in sin x notes
// nothing.
double f(const Function& fn, double x, UndefinedPoint& undefined);
double df(const Function& fn, double x, UndefinedPoint& undefined);
double d2f(const Function& fn, double x, UndefinedPoint& undefined);
double d3f(const Function& fn, double x, UndefinedPoint& undefined);
Jet jet(const Function& fn, double x, UndefinedPoint& undefined);
Jet3 jet3(const Function& fn, double x, UndefinedPoint& undefined);

// Joins the record `from` into `into` by the rule of UndefinedPoint.
void merge_undefined(UndefinedPoint& into, const UndefinedPoint& from);

// Why f (order 0), f' (1), f'' (2) or f''' (3) is not finite at x: true
// when it is only because values leave the range of doubles (exp(800),
// x^400 at 1e10, 1/exp(-800), 1/exp(800)), false when some operation meets
// a point outside its domain (log of u <= 0, division by 0, sqrt of u < 0,
// asin or acos beyond [-1, 1], 0 to a negative power, a base <= 0 under an
// exponent that depends on x, and for the derivatives sqrt, asin, acos and
// u^c where they lose a derivative and the chain rule cannot give one:
// sqrt(x) at 0). Decided by re-running the program with a check of each
// operation's arguments, in plain arithmetic, so every platform gives the
// same answer. False too where the result is finite after all.
bool overflows_at(const Function& fn, double x, int order);

enum class ParseFault {
    none,
    expected_operand,     // a number, x, pi, e, a function, '(' or a unary sign was expected
    expected_operator,    // an operator, ')' or the end was expected (e.g. "2x": found 'x')
    expected_open,        // a function name not followed by '(' ("sin x")
    expected_close,       // '(' never closed
    unknown_name,         // a name that is not x, pi, e or one of the functions ("Sin", "foo")
    stray_character,      // a character no token starts with ('#', '$', a non-ASCII byte ...)
    number_out_of_range,  // "1e999": not a finite double
    too_deep,             // nesting beyond MAX_NESTING
};

// Where and why a text is not an expression. `found` is the offending token as
// typed, empty at the end of the text; for a stray non-ASCII character it is the
// whole UTF-8 sequence when the bytes form one, else the single byte, and then
// `invalid_utf8` is set.
struct ParseError {
    ParseFault fault;
    std::size_t position;  // 1-based position of the offending token (byte index + 1)
    std::string found;
    bool invalid_utf8 = false;  // `found` is one byte that starts no UTF-8 character
};

// `error.found` as a message may show it: as typed, except that a byte that
// starts no UTF-8 character is written as \x and two upper-case hex digits
// ("\xFF"), so that no broken character reaches the terminal.
std::string shown_token(const ParseError& error);

// The deepest nesting accepted. Every construct that nests counts one level
// while it is open: a parenthesis, a function call, a unary sign, the exponent
// of '^'. A typed formula needs a handful; 100 keeps the parser's recursion a
// few hundred small frames deep and bounds the evaluation stack below.
constexpr int MAX_NESTING = 100;

// The largest evaluation stack a parsed program may need. Each nesting level
// holds at most three pending values (a sum's left operand, a product's left
// operand and a power's base) and the innermost at most three, so
// 3 * (MAX_NESTING + 1) suffices; the parser also refuses, as too_deep, any
// program that would need more.
constexpr int MAX_STACK_DEPTH = 3 * (MAX_NESTING + 1);

// Parses `text` into `fn` (closed_sin = false, text kept). Subexpressions that
// do not depend on x are folded into constants when their value is finite.
// False, with `error` set and `fn` untouched, when the text is not an
// expression of the grammar; the first fault from the left is reported.
bool parse_function(const std::string& text, Function& fn, ParseError& error);
