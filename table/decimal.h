// The one reader of decimal numbers for everything the program reads from
// text: grid values, node files and tables of data.
#pragma once

#include <string_view>

// How a text stands to the doubles.
enum class NumberFault {
    none,
    not_a_number,    // not of the decimal form below, or anything before or after it
    beyond_doubles,  // of the form, but larger in magnitude than the largest double
};

// Reads the whole of `text` as [+|-] digits [. [digits]] or [+|-] . digits,
// then optionally e|E [+|-] digits; nothing before or after, no blanks, no
// inf, nan or hex. Reads to the nearest double, as the classic-locale
// stream does: beyond_doubles leaves value = +-DBL_MAX, and a magnitude
// below the smallest subnormal reads as a zero of its sign. With
// decimal_comma a ',' may stand for the '.'. On not_a_number value is kept.
NumberFault read_decimal(std::string_view text, double& value, bool decimal_comma = false);
