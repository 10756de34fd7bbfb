#include "report_text.h"

#include <charconv>
#include <iostream>

#include "console.h"

namespace {

// Bytes gathered before they are handed on.
constexpr std::size_t REPORT_BUFFER_BYTES = std::size_t{1} << 20;

// The width of a coefficient's field.
constexpr std::size_t FIXED_FIELD_WIDTH = 6;

}  // namespace

// std::to_chars with a precision is specified as printf in the "C" locale:
// general with 6 is "%g" (the stream's default), which no locale reaches.
char* write_general(char* out, double x) {
    return std::to_chars(out, out + REPORT_NUMBER_MOST, x, std::chars_format::general, 6).ptr;
}

// fixed with 2 is "%.2f"; the blank flag and the width are added here. A
// negative zero keeps its sign, as printf's does ("-0.00"), and so does a
// NaN's ("-nan").
char* write_fixed_field(char* out, double x) {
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
