#include "decimal.h"

#include <charconv>
#include <limits>
#include <string>
#include <system_error>

namespace {

// Numbers with a decimal comma up to this length are copied with a point on
// the stack; longer ones, which tables hardly hold, on the heap.
constexpr std::size_t SHORT_NUMBER = 64;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Exponents beyond this many decades cannot change which side of 1 a
// number of at most a few million digits lies on; larger ones are held at it.
constexpr long long EXPONENT_HELD_AT = 1'000'000'000'000'000LL;

// The unsigned decimal text[0..n), known to be of the form, that
// std::from_chars found outside the doubles: true when it lies beyond the
// largest double, false when below the smallest subnormal. The decade of
// its first nonzero digit, E (the digit's place plus the exponent), tells
// them apart: the overflows have E >= 308, the underflows E <= -324.
bool lies_above_one(std::string_view text, std::size_t integer_digits, std::size_t mantissa_end) {
    long long place = 0;
    bool found = false;
    for (std::size_t i = 0; i < mantissa_end && !found; ++i) {
        if (is_digit(text[i]) && text[i] != '0') {
            place = i < integer_digits ? static_cast<long long>(integer_digits - 1 - i)
                                       : -static_cast<long long>(i - integer_digits);
            found = true;
        }
    }
    long long exponent = 0;
    std::size_t i = mantissa_end + 1;  // past the 'e'
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    for (; i < text.size(); ++i) {
        if (exponent < EXPONENT_HELD_AT) {
            exponent = exponent * 10 + (text[i] - '0');
        }
    }
    return place + (negative ? -exponent : exponent) >= 0;
}

}  // namespace

NumberFault read_decimal(std::string_view text, double& value, bool decimal_comma) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    const bool negative = n > 0 && text[0] == '-';
    if (n > 0 && (text[0] == '+' || text[0] == '-')) {
        ++i;
    }
    const std::size_t start = i;
    while (i < n && is_digit(text[i])) {
        ++i;
    }
    const std::size_t integer_digits = i - start;
    std::size_t point = n;
    std::size_t fraction_digits = 0;
    if (i < n && (text[i] == '.' || (decimal_comma && text[i] == ','))) {
        point = i++;
        const std::size_t fraction = i;
        while (i < n && is_digit(text[i])) {
            ++i;
        }
        fraction_digits = i - fraction;
    }
    if (integer_digits + fraction_digits == 0) {
        return NumberFault::not_a_number;
    }
    const std::size_t mantissa_end = i;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        const std::size_t exponent = i;
        while (i < n && is_digit(text[i])) {
            ++i;
        }
        if (i == exponent) {
            return NumberFault::not_a_number;
        }
    }
    if (i != n) {
        return NumberFault::not_a_number;
    }

    // std::from_chars takes neither a leading '+' nor a ','; the sign is put
    // back after reading, which rounds alike either way.
    std::string_view digits = text.substr(start);
    char short_copy[SHORT_NUMBER];
    std::string long_copy;
    if (point < n && text[point] == ',') {
        char* copy = short_copy;
        if (digits.size() > sizeof short_copy) {
            long_copy.resize(digits.size());
            copy = &long_copy[0];
        }
        digits.copy(copy, digits.size());
        copy[point - start] = '.';
        digits = std::string_view(copy, digits.size());
    }
    double magnitude = 0.0;
    const std::from_chars_result read =
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (read.ec == std::errc::result_out_of_range) {
        if (lies_above_one(digits, integer_digits, mantissa_end - start)) {
            value = negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
            return NumberFault::beyond_doubles;
        }
        magnitude = 0.0;
    } else if (read.ec != std::errc() || read.ptr != digits.data() + digits.size()) {
        return NumberFault::not_a_number;  // not reached for a text of the form
    }
    value = negative ? -magnitude : magnitude;
    return NumberFault::none;
}
