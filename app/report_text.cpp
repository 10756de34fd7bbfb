#include "report_text.h"

#include <charconv>
#include <cmath>
#include <iostream>

#include "console.h"

namespace {

// Bytes gathered before they are handed on.
constexpr std::size_t REPORT_BUFFER_BYTES = std::size_t{1} << 20;

// The width of a coefficient's field.
constexpr std::size_t FIXED_FIELD_WIDTH = 6;

// "00", "01", .. "99", two characters each.
struct DigitPairs {
    char text[200];
    constexpr DigitPairs() : text() {
        for (int i = 0; i < 100; ++i) {
            text[2 * i] = static_cast<char>('0' + i / 10);
            text[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
    }
};
constexpr DigitPairs DIGIT_PAIRS;

void put_pair(char* out, unsigned pair) { std::memcpy(out, DIGIT_PAIRS.text + 2 * pair, 2); }

// Writes the decimal digits of n (at least one) and returns the end.
char* write_unsigned(char* out, std::uint64_t n) {
    char digits[20];
    char* first = digits + sizeof digits;
    while (n >= 100) {
        first -= 2;
        put_pair(first, static_cast<unsigned>(n % 100));
        n /= 100;
    }
    if (n >= 10) {
        first -= 2;
        put_pair(first, static_cast<unsigned>(n));
    } else {
        *--first = static_cast<char>('0' + n);
    }
    const std::size_t size = static_cast<std::size_t>(digits + sizeof digits - first);
    std::memcpy(out, first, size);
    return out + size;
}

// The parts of a double's bits.
struct DoubleBits {
    bool negative;
    int biased_exponent;         // 0 for zero and the subnormals, 2047 past the finite
    std::uint64_t significand;  // with the leading 1 of a normal double
};

DoubleBits bits_of(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased != 0) {
        significand |= std::uint64_t{1} << 52;
    }
    return {(bits >> 63) != 0, biased, significand};
}

// 10^p for |p| <= 22, each correctly rounded: 10^p itself is exact up to
// 10^22, and 10^-p is one division of two exact doubles.
constexpr int EXACT_POWER_MOST = 22;
struct PowersOfTen {
    double at[2 * EXACT_POWER_MOST + 1];
    constexpr PowersOfTen() : at() {
        double power = 1.0;
        for (int p = 0; p <= EXACT_POWER_MOST; ++p) {
            at[EXACT_POWER_MOST + p] = power;
            at[EXACT_POWER_MOST - p] = 1.0 / power;
            power *= 10.0;
        }
    }
};
constexpr PowersOfTen POWERS_OF_TEN;

// a * 10^p for |p| <= 2 * EXACT_POWER_MOST, with at most three roundings.
double scaled(double a, int p) {
    if (p > EXACT_POWER_MOST) {
        return a * POWERS_OF_TEN.at[2 * EXACT_POWER_MOST] * POWERS_OF_TEN.at[p];
    }
    if (p < -EXACT_POWER_MOST) {
        return a * POWERS_OF_TEN.at[0] * POWERS_OF_TEN.at[2 * EXACT_POWER_MOST + p];
    }
    return a * POWERS_OF_TEN.at[EXACT_POWER_MOST + p];
}

// The magnitudes the quick "%g" takes: a scale 10^(5-k) within
// 2 * EXACT_POWER_MOST.
constexpr double GENERAL_QUICK_LEAST = 1e-30;
constexpr double GENERAL_QUICK_BEYOND = 1e30;

// How close to a half y = |x| * 10^(5-k) must come for its rounding to be
// decided exactly: at most four roundings (two powers, two products) of a
// y below 10^6 are off by less than 4 * 2^-53 * 10^6, about 4.4e-10.
constexpr double HALF_MARGIN = 1e-8;

// a * b as hi + lo exactly (Dekker's product: plain IEEE doubles rounded
// to nearest, no fused multiply-add), for a product far from the ends of
// the doubles.
void exact_product(double a, double b, double& hi, double& lo) {
    constexpr double SPLITTER = 134217729.0;  // 2^27 + 1
    hi = a * b;
    double t = SPLITTER * a;
    const double a_hi = t - (t - a);
    const double a_lo = a - a_hi;
    t = SPLITTER * b;
    const double b_hi = t - (t - b);
    const double b_lo = b - b_hi;
    lo = ((a_hi * b_hi - hi) + a_hi * b_lo + a_lo * b_hi) + a_lo * b_lo;
}

// The sign of a * 10^p - (whole + 1/2), exactly, where 10^|p| is exact;
// false beyond that. Each side is a double product made exact as hi + lo;
// the difference of two doubles this close is exact, and a sum of two
// doubles has the sign of its exact value.
bool sign_beside_half(double a, int p, std::uint32_t whole, double& sign) {
    const double half = whole + 0.5;
    double hi = 0.0;
    double lo = 0.0;
    if (p >= 0 && p <= EXACT_POWER_MOST) {
        exact_product(a, POWERS_OF_TEN.at[EXACT_POWER_MOST + p], hi, lo);
        sign = (hi - half) + lo;
        return true;
    }
    if (p < 0 && p >= -EXACT_POWER_MOST) {
        exact_product(half, POWERS_OF_TEN.at[EXACT_POWER_MOST - p], hi, lo);
        sign = (a - hi) - lo;  // a - (whole + 1/2) * 10^-p
        return true;
    }
    return false;
}

// x to six significant digits, x = ±N * 10^(k-5) with N of six digits, as
// "%g" rounds it (to nearest, a half to even: the correctly rounded
// decimal); false beyond the quick magnitudes, and where a value within
// HALF_MARGIN of a half cannot be decided exactly, for std::to_chars to
// decide.
bool six_digits(double a, int binary_exponent, std::uint32_t& N, int& k) {
    if (!(a >= GENERAL_QUICK_LEAST && a < GENERAL_QUICK_BEYOND)) {
        return false;
    }
    // 2^e <= a < 2^(e+1), so k is floor(e log10 2) or one more; 78913 / 2^18
    // is log10 2 closely enough for that floor wherever |e| < 1650.
    const int e_log = binary_exponent * 78913;
    k = e_log >= 0 ? e_log / (1 << 18) : -((-e_log + (1 << 18) - 1) / (1 << 18));
    double y = scaled(a, 5 - k);
    if (y >= 1e6) {
        ++k;
        y = scaled(a, 5 - k);
    }
    const std::uint32_t whole = static_cast<std::uint32_t>(y);  // y is below 10^6
    const double fraction = y - whole;                          // exact
    bool up = fraction > 0.5;
    if (std::fabs(fraction - 0.5) < HALF_MARGIN) {
        double sign = 0.0;
        if (!sign_beside_half(a, 5 - k, whole, sign)) {
            return false;
        }
        up = sign > 0 || (sign == 0 && whole % 2 == 1);
    }
    N = whole + (up ? 1u : 0u);
    if (N == 1000000) {
        N = 100000;
        ++k;
    }
    return N >= 100000 && N < 1000000;
}

}  // namespace

// printf's "%g" at precision 6: the value rounded to six significant
// digits, k its decimal exponent; written as fixed with 5 - k decimals
// where -4 <= k < 6, else as d.ddddde±kk; trailing zeros of the fraction
// and a bare point dropped. std::to_chars with a precision is specified as
// printf in the "C" locale (general with 6 is "%g", the stream's default,
// which no locale reaches): it decides what the quick path leaves open.
char* write_general(char* out, double x) {
    const DoubleBits bits = bits_of(x);
    if (bits.biased_exponent != 0x7ff && bits.significand == 0) {
        if (bits.negative) {
            *out++ = '-';
        }
        *out++ = '0';
        return out;
    }
    std::uint32_t N = 0;
    int k = 0;
    if (bits.biased_exponent == 0x7ff || !six_digits(std::fabs(x), bits.biased_exponent - 1023, N, k)) {
        return std::to_chars(out, out + REPORT_NUMBER_MOST, x, std::chars_format::general, 6).ptr;
    }
    // The six digits, then zeros: every copy below is of a fixed size, and
    // what lies past the end is left for the next text to overwrite.
    char d[16] = {};
    put_pair(d, N / 10000);
    put_pair(d + 2, N / 100 % 100);
    put_pair(d + 4, N % 100);
    int digits = 6;  // significant ones, the trailing zeros dropped
    while (d[digits - 1] == '0') {
        --digits;
    }
    if (bits.negative) {
        *out++ = '-';
    }
    if (k < -4 || k >= 6) {
        *out++ = d[0];
        if (digits > 1) {
            *out = '.';
            std::memcpy(out + 1, d + 1, 8);
            out += digits;
        }
        *out++ = 'e';
        *out++ = k < 0 ? '-' : '+';
        put_pair(out, static_cast<unsigned>(k < 0 ? -k : k));  // two digits in the quick range
        return out + 2;
    }
    if (k >= 0) {
        const int whole = k + 1;
        std::memcpy(out, d, 8);
        if (digits <= whole) {
            return out + whole;
        }
        out[whole] = '.';
        std::memcpy(out + whole + 1, d + whole, 8);
        return out + digits + 1;
    }
    std::memcpy(out, "0.000000", 8);  // "0." and -k - 1 zeros
    out += 1 - k;
    std::memcpy(out, d, 8);
    return out + digits;
}

// printf's "% 6.2f": |x| * 100 rounded to an integer, to nearest and a
// half to even, as printf rounds the exact value; a minus sign or a blank
// in front, blanks before that up to six characters. Below 2^53 the exact
// value is m * 2^-s, and |x| * 100 is m * 100 (below 2^60) shifted right
// by s with its remainder; beyond that (and for infinities and NaNs),
// std::to_chars (fixed with 2 is "%.2f") writes the digits. A negative zero
// keeps its sign, as printf's does ("-0.00"), and so does a NaN's ("-nan").
char* write_fixed_field(char* out, double x) {
    const DoubleBits bits = bits_of(x);
    if (bits.biased_exponent < 1023 + 53) {
        const int shift = 1075 - bits.biased_exponent;  // |x| = significand * 2^-shift
        const std::uint64_t scaled = bits.significand * 100;
        std::uint64_t hundredths = 0;
        if (bits.biased_exponent == 0 || shift > 60) {
            hundredths = 0;  // below 2^-8: less than half a hundredth
        } else if (shift == 0) {
            hundredths = scaled;
        } else {
            const std::uint64_t half = std::uint64_t{1} << (shift - 1);
            const std::uint64_t rest = scaled & ((half << 1) - 1);
            hundredths = scaled >> shift;
            if (rest > half || (rest == half && (hundredths & 1) != 0)) {
                ++hundredths;
            }
        }
        const std::uint64_t whole = hundredths / 100;
        if (whole < 10) {
            out[0] = ' ';
            out[1] = bits.negative ? '-' : ' ';
            out[2] = static_cast<char>('0' + whole);
            out += 3;
        } else {
            *out++ = bits.negative ? '-' : ' ';
            out = write_unsigned(out, whole);
        }
        *out++ = '.';
        put_pair(out, static_cast<unsigned>(hundredths % 100));
        return out + 2;
    }
    char digits[REPORT_NUMBER_MOST];
    char* const end = std::to_chars(digits, digits + sizeof digits, x, std::chars_format::fixed, 2).ptr;
    const std::size_t size = static_cast<std::size_t>(end - digits);
    const bool sign = digits[0] == '-';
    for (std::size_t shown = size + (sign ? 0 : 1); shown < FIXED_FIELD_WIDTH; ++shown) {
        *out++ = ' ';
    }
    if (!sign) {
        *out++ = ' ';
    }
    std::memcpy(out, digits, size);
    return out + size;
}

ReportText::ReportText() : buffer_(REPORT_BUFFER_BYTES, '\0') {}

ReportText::~ReportText() { flush(); }

// Standard output takes what is gathered; a row longer than the buffer
// makes it grow.
void ReportText::make_room(std::size_t most) {
    flush();
    if (most > buffer_.size()) {
        buffer_.resize(most);
    }
}

ReportText& ReportText::message(Message id) {
    if (const std::string* bytes = output_bytes(id)) {
        return text(bytes->data(), bytes->size());
    }
    flush();
    print_text(id);
    return *this;
}

// The output stream is synchronised with stdio: what printf wrote before
// is already in the C stream's buffer, ahead of these bytes.
void ReportText::flush() {
    if (used_ > 0) {
        std::cout.write(buffer_.data(), static_cast<std::streamsize>(used_));
        used_ = 0;
    }
}
