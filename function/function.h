// (temporary stand-in until the parser lands)
#pragma once
#include <cstddef>
#include <string>
#include <vector>

struct Jet { double v; double d1; double d2; };
struct Instruction { int op; double constant; };
// The smallest x at which f (order 0), f' (1) or f'' (2) came out not finite.
struct UndefinedPoint {
    bool seen;
    double x;
    int order;
};
struct Function {
    std::string text;
    bool closed_sin;
    std::vector<Instruction> program;
    int stack_depth;
    mutable UndefinedPoint undefined;
};
Function sine_function();
void merge_undefined(UndefinedPoint& into, const UndefinedPoint& from);
double f(const Function& fn, double x);
double df(const Function& fn, double x);
double d2f(const Function& fn, double x);
Jet jet(const Function& fn, double x);
enum class ParseFault { none, expected_operand, expected_operator, expected_open, expected_close,
    unknown_name, stray_character, number_out_of_range, too_deep };
struct ParseError { ParseFault fault; std::size_t position; std::string found; };
constexpr int MAX_NESTING = 200;
// True when evaluating order `order` of fn at x overflows (rather than
// meeting a point where it is undefined).
bool overflows_at(const Function& fn, double x, int order);
bool parse_function(const std::string& text, Function& fn, ParseError& error);
