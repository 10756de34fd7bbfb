// The parser: recursive descent over the grammar in function.h, emitting the
// postfix program as it goes. Recursion happens only where the text nests, and
// nesting is bounded by MAX_NESTING, so no input can exhaust the stack; sums
// and products of any length are loops.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "function.h"
#include "program.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double E = 2.71828182845904523536;

enum class TokenKind { end, number, name, plus, minus, star, slash, caret, open, close, stray };

struct Token {
    TokenKind kind;
    std::size_t start;   // byte index in the text
    std::size_t length;  // 0 at the end of the text
};

struct NamedFunction {
    const char* name;
    Op op;
};

constexpr NamedFunction FUNCTIONS[] = {
    {"sin", Op::sin},     {"cos", Op::cos},   {"tan", Op::tan},   {"asin", Op::asin},
    {"acos", Op::acos},   {"atan", Op::atan}, {"sinh", Op::sinh}, {"cosh", Op::cosh},
    {"tanh", Op::tanh},   {"exp", Op::exp},   {"log", Op::log},   {"sqrt", Op::sqrt},
    {"abs", Op::abs},
};

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_continuation(unsigned char c) {
    return (c & 0xC0u) == 0x80u;
}

// Length of the stray character at `i`: the whole UTF-8 sequence when the
// bytes there form one, else one byte. A sequence is a lead byte and its
// continuation bytes, with the second byte narrowed where the lead alone
// would allow an overlong form (E0, F0), a surrogate (ED) or a code point
// beyond U+10FFFF (F4).
std::size_t stray_length(const std::string& text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    unsigned char second_low = 0x80;
    unsigned char second_high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        second_low = lead == 0xE0 ? 0xA0 : 0x80;
        second_high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        second_low = lead == 0xF0 ? 0x90 : 0x80;
        second_high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= text.size() || !is_continuation(static_cast<unsigned char>(text[i + k]))) {
            return 1;
        }
    }
    if (length > 1) {
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < second_low || second > second_high) {
            return 1;
        }
    }
    return length;
}

// Significant digits kept when a number is converted: more than the 767 that
// can decide how a decimal rounds to a double; a longer mantissa keeps these
// and one sticky digit for whatever follows.
constexpr std::size_t KEPT_DIGITS = 780;

// Reads a number token, whose form the scanner has checked (digits, an
// optional '.' and digits, an optional exponent), as the double nearest to it,
// as the grid arguments are read: false when that is beyond the doubles, 0 or
// a subnormal when it is below them. The token is rewritten as plain digits
// and a decimal exponent, "DIGITSeEXP" with no decimal point, which
// std::strtod reads alike in every C locale, and no longer than strtod's
// exponent and digit handling needs on any platform.
bool convert_number(const std::string& text, std::size_t start, std::size_t length,
                    double& value) {
    std::string digits;
    long long exponent = 0;  // of the last digit in `digits`
    std::size_t i = start;
    const std::size_t end = start + length;
    bool fraction = false;
    for (; i < end && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            fraction = true;
            continue;
        }
        if (!digits.empty() || text[i] != '0') {
            digits.push_back(text[i]);
        }
        if (fraction) {
            --exponent;
        }
    }
    if (i < end) {
        ++i;  // the 'e'
        bool minus = false;
        if (text[i] == '+' || text[i] == '-') {
            minus = text[i] == '-';
            ++i;
        }
        // Saturated far beyond any exponent a double can take, and far
        // below what the count of digits could make up for.
        constexpr long long SATURATED = 1000000000000LL;
        long long written = 0;
        for (; i < end; ++i) {
            written = std::min(SATURATED, written * 10 + (text[i] - '0'));
        }
        exponent += minus ? -written : written;
    }
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    if (digits.empty()) {
        value = 0.0;
        return true;
    }
    // The value lies in [10^(magnitude - 1), 10^magnitude).
    const long long magnitude = static_cast<long long>(digits.size()) + exponent;
    if (magnitude > 400) {
        return false;
    }
    if (magnitude < -400) {
        value = 0.0;
        return true;
    }
    if (digits.size() > KEPT_DIGITS) {
        exponent += static_cast<long long>(digits.size() - KEPT_DIGITS) - 1;
        digits.resize(KEPT_DIGITS);
        digits.push_back('1');
    }
    const std::string canonical = digits + 'e' + std::to_string(exponent);
    char* stop = nullptr;
    value = std::strtod(canonical.c_str(), &stop);
    return stop == canonical.c_str() + canonical.size() && std::isfinite(value);
}

class Parser {
public:
    explicit Parser(const std::string& text) : text_(text) {}

    bool parse(Function& fn, ParseError& error) {
        advance();
        if (!expression() || !at_end()) {
            error = std::move(error_);
            return false;
        }
        fn.text = text_;
        fn.closed_sin = false;
        fn.program = std::move(program_);
        fn.stack_depth = stack_depth_;
        return true;
    }

private:
    // ---- Scanner ------------------------------------------------------------

    // Moves to the next token, skipping blanks (space and tab).
    void advance() {
        std::size_t i = next_;
        while (i < text_.size() && (text_[i] == ' ' || text_[i] == '\t')) {
            ++i;
        }
        const std::size_t start = i;
        if (i == text_.size()) {
            token_ = {TokenKind::end, start, 0};
            next_ = i;
            return;
        }
        const char c = text_[i];
        TokenKind kind = TokenKind::stray;
        if (is_digit(c) || (c == '.' && i + 1 < text_.size() && is_digit(text_[i + 1]))) {
            kind = TokenKind::number;
            i = scan_number(i);
        } else if (is_letter(c)) {
            kind = TokenKind::name;
            while (i < text_.size() && is_letter(text_[i])) {
                ++i;
            }
        } else {
            switch (c) {
            case '+': kind = TokenKind::plus; break;
            case '-': kind = TokenKind::minus; break;
            case '*': kind = TokenKind::star; break;
            case '/': kind = TokenKind::slash; break;
            case '^': kind = TokenKind::caret; break;
            case '(': kind = TokenKind::open; break;
            case ')': kind = TokenKind::close; break;
            default: break;
            }
            i += kind == TokenKind::stray ? stray_length(text_, i) : 1;
        }
        token_ = {kind, start, i - start};
        next_ = i;
    }

    // The end of the number starting at `i`: digits, an optional '.' and
    // digits, then an exponent only when digits follow the 'e' (and its sign):
    // "2e" is the number 2 followed by the name e.
    std::size_t scan_number(std::size_t i) const {
        const std::size_t n = text_.size();
        while (i < n && is_digit(text_[i])) {
            ++i;
        }
        if (i < n && text_[i] == '.') {
            ++i;
            while (i < n && is_digit(text_[i])) {
                ++i;
            }
        }
        if (i < n && (text_[i] == 'e' || text_[i] == 'E')) {
            std::size_t j = i + 1;
            if (j < n && (text_[j] == '+' || text_[j] == '-')) {
                ++j;
            }
            if (j < n && is_digit(text_[j])) {
                i = j;
                while (i < n && is_digit(text_[i])) {
                    ++i;
                }
            }
        }
        return i;
    }

    std::string spelling(const Token& token) const {
        return text_.substr(token.start, token.length);
    }
    bool is_name(const char* name) const {
        return token_.kind == TokenKind::name && token_.length == std::strlen(name) &&
               text_.compare(token_.start, token_.length, name) == 0;
    }

    // ---- Faults -------------------------------------------------------------

    // Records `fault` at `token`; always false, so that callers can return it.
    bool fail(ParseFault fault, const Token& token) {
        error_ = {fault, token.start + 1, spelling(token)};
        error_.invalid_utf8 = token.kind == TokenKind::stray && token.length == 1 &&
                              static_cast<unsigned char>(text_[token.start]) >= 0x80;
        return false;
    }
    // The current token is not what was expected: a stray character is named
    // as such, anything else as `fault`.
    bool unexpected(ParseFault fault) {
        return fail(token_.kind == TokenKind::stray ? ParseFault::stray_character : fault, token_);
    }

    // True at the end of the text; otherwise the fault of an operand followed
    // by something that neither continues nor ends the expression.
    bool at_end() {
        return token_.kind == TokenKind::end || unexpected(ParseFault::expected_operator);
    }
    // Consumes the ')' that closes a parenthesis or a function's argument.
    bool close() {
        if (token_.kind == TokenKind::close) {
            advance();
            return true;
        }
        return unexpected(token_.kind == TokenKind::end ? ParseFault::expected_close
                                                        : ParseFault::expected_operator);
    }

    // Opens one level of nesting at `token`, refusing the one beyond MAX_NESTING.
    bool enter(const Token& token) {
        if (depth_ == MAX_NESTING) {
            return fail(ParseFault::too_deep, token);
        }
        ++depth_;
        return true;
    }
    void leave() { --depth_; }

    // ---- Emission -----------------------------------------------------------
    // depends_ mirrors the evaluation stack: whether each value depends on x.

    bool push(Instruction instruction, bool depends) {
        if (depends_.size() == static_cast<std::size_t>(MAX_STACK_DEPTH)) {
            return fail(ParseFault::too_deep, token_);  // not reached: see MAX_STACK_DEPTH
        }
        program_.push_back(instruction);
        depends_.push_back(depends);
        stack_depth_ = std::max(stack_depth_, static_cast<int>(depends_.size()));
        return true;
    }

    // Emits `op` over the top `arity` values. When none depends on x and each
    // is a single constant, the operation is done now, by the evaluator itself,
    // and replaces them by its value, provided that value is a normal double
    // (or an exact 0 from a 0 operand).
    void apply(Op op, std::size_t arity) {
        const std::size_t n = program_.size();
        bool depends = false;
        bool constants = true;
        for (std::size_t k = 1; k <= arity; ++k) {
            depends = depends || depends_[depends_.size() - k];
            constants = constants && program_[n - k].op == Op::constant;
        }
        depends_.resize(depends_.size() - arity);
        depends_.push_back(depends);
        if (!depends && constants) {
            Instruction folded[3] = {program_[n - arity], program_[n - 1], {op, 0.0}};
            if (arity == 1) {
                folded[1] = folded[2];
            }
            const double value = run_values(folded, folded + arity + 1, 0.0);
            // A result below the normal doubles (exp(-800) is 0) stays an
            // operation: the check of where a value leaves the doubles must
            // see that it vanished, not take it for a true 0. An exact 0
            // from a 0 operand (0*5) may fold.
            bool zero_operand = false;
            for (std::size_t k = 1; k <= arity; ++k) {
                zero_operand = zero_operand || program_[n - k].value == 0.0;
            }
            if (std::isnormal(value) || (value == 0.0 && zero_operand)) {
                program_.resize(n - arity);
                program_.push_back({Op::constant, value});
                return;
            }
        }
        program_.push_back({op, 0.0});
    }

    // ---- Grammar ------------------------------------------------------------

    // A left-associative level: operand { (first | second) operand }, each
    // operator applied as soon as its right operand is read.
    bool binary_level(bool (Parser::*operand)(), TokenKind first, Op first_op, TokenKind second,
                      Op second_op) {
        if (!(this->*operand)()) {
            return false;
        }
        while (token_.kind == first || token_.kind == second) {
            const Op op = token_.kind == first ? first_op : second_op;
            advance();
            if (!(this->*operand)()) {
                return false;
            }
            apply(op, 2);
        }
        return true;
    }

    // expression = term { ('+' | '-') term }
    bool expression() {
        return binary_level(&Parser::term, TokenKind::plus, Op::add, TokenKind::minus, Op::subtract);
    }

    // term = unary { ('*' | '/') unary }
    bool term() {
        return binary_level(&Parser::unary, TokenKind::star, Op::multiply, TokenKind::slash,
                            Op::divide);
    }

    // unary = ('-' | '+') unary | power; a unary plus changes nothing.
    bool unary() {
        if (token_.kind != TokenKind::plus && token_.kind != TokenKind::minus) {
            return power();
        }
        const bool minus = token_.kind == TokenKind::minus;
        if (!enter(token_)) {
            return false;
        }
        advance();
        if (!unary()) {
            return false;
        }
        leave();
        if (minus) {
            apply(Op::negate, 1);
        }
        return true;
    }

    // power = primary [ '^' unary ]: right-associative through unary, which
    // also lets the exponent begin with a sign (2^-x).
    bool power() {
        if (!primary()) {
            return false;
        }
        if (token_.kind != TokenKind::caret) {
            return true;
        }
        if (!enter(token_)) {
            return false;
        }
        advance();
        if (!unary()) {
            return false;
        }
        leave();
        apply(depends_.back() ? Op::power : Op::power_constant, 2);
        return true;
    }

    // primary = number | x | pi | e | '(' expression ')' | name '(' expression ')'
    bool primary() {
        switch (token_.kind) {
        case TokenKind::number: {
            double value = 0.0;
            if (!convert_number(text_, token_.start, token_.length, value)) {
                return fail(ParseFault::number_out_of_range, token_);
            }
            if (!push({Op::constant, value}, false)) {
                return false;
            }
            advance();
            return true;
        }
        case TokenKind::open:
            if (!enter(token_)) {
                return false;
            }
            advance();
            if (!expression() || !close()) {
                return false;
            }
            leave();
            return true;
        case TokenKind::name:
            return named();
        case TokenKind::end:
        case TokenKind::plus:
        case TokenKind::minus:
        case TokenKind::star:
        case TokenKind::slash:
        case TokenKind::caret:
        case TokenKind::close:
        case TokenKind::stray:
            break;
        }
        return unexpected(ParseFault::expected_operand);
    }

    // x, pi, e, or a function applied to its parenthesised argument.
    bool named() {
        bool pushed = true;
        if (is_name("x")) {
            pushed = push({Op::variable, 0.0}, true);
        } else if (is_name("pi")) {
            pushed = push({Op::constant, PI}, false);
        } else if (is_name("e")) {
            pushed = push({Op::constant, E}, false);
        } else {
            for (const NamedFunction& function : FUNCTIONS) {
                if (is_name(function.name)) {
                    return call(function.op);
                }
            }
            return fail(ParseFault::unknown_name, token_);
        }
        if (!pushed) {
            return false;
        }
        advance();
        return true;
    }

    // The current token names the function `op`: '(' expression ')' follows.
    bool call(Op op) {
        if (!enter(token_)) {
            return false;
        }
        advance();
        if (token_.kind != TokenKind::open) {
            return unexpected(ParseFault::expected_open);
        }
        advance();
        if (!expression() || !close()) {
            return false;
        }
        leave();
        apply(op, 1);
        return true;
    }

    const std::string& text_;
    std::size_t next_ = 0;  // where the scanner goes on
    Token token_{TokenKind::end, 0, 0};
    int depth_ = 0;
    std::vector<Instruction> program_;
    std::vector<bool> depends_;
    int stack_depth_ = 0;
    ParseError error_{ParseFault::none, 0, std::string()};
};

}  // namespace

bool parse_function(const std::string& text, Function& fn, ParseError& error) {
    Parser parser(text);
    return parser.parse(fn, error);
}

std::string shown_token(const ParseError& error) {
    if (!error.invalid_utf8) {
        return error.found;
    }
    static const char HEX[] = "0123456789ABCDEF";
    std::string shown;
    for (const char c : error.found) {
        const auto byte = static_cast<unsigned char>(c);
        shown += "\\x";
        shown += HEX[byte >> 4];
        shown += HEX[byte & 0x0Fu];
    }
    return shown;
}
