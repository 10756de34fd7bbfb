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

// Standard output takes what is gathered; a piece longer than the buffer
// makes it grow.
void ReportText::make_room(std::size_t size) {
    flush();
    if (size > buffer_.size()) {
        buffer_.resize(size);
    }
}

ReportText& ReportText::general(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    if (last_size_ == 0 || bits != last_bits_) {
        last_bits_ = bits;
        last_size_ = static_cast<std::size_t>(write_general(last_text_, x) - last_text_);
    }
    return text(last_text_, last_size_);
}

ReportText& ReportText::fixed_field(double x) {
    char* const at = room(REPORT_NUMBER_MOST);
    used_ += static_cast<std::size_t>(write_fixed_field(at, x) - at);
    return *this;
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
