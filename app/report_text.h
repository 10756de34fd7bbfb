// The report's text: its numbers written exactly as the output stream and
// printf write them, gathered in one large buffer and handed to the
// standard output stream in large writes, in program order with the
// messages written between them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "messages.h"

// The most bytes a number takes in either form below: "%.2f" of the
// largest double has 309 digits before the point, a sign and three more.
constexpr std::size_t REPORT_NUMBER_MOST = 320;

// Writes x as the output stream writes a double in its default state
// (general notation, six significant digits: printf's "%g" in the "C"
// locale; 0.479426, 1e-05, -0, inf) to `out`, which has room for
// REPORT_NUMBER_MOST bytes, and returns the end; bytes past the end may be
// overwritten.
char* write_general(char* out, double x);

// Writes x as printf's "% 6.2f" does (a blank before a value without a
// minus sign, two decimals, at least six characters, blanks in front:
// "  0.50", " -0.00" for -0.0, "-123.40", "   nan") to `out`, which has
// room for REPORT_NUMBER_MOST bytes, and returns the end.
char* write_fixed_field(char* out, double x);

// Text for standard output, gathered in one buffer and written in large
// pieces: what it holds goes out before any message that it cannot hold
// itself, so that the report keeps the order in which it was made. A row
// is written straight into the buffer: room(most) gives where, with at
// least `most` bytes free, and done(end) takes the row up to `end`.
class ReportText {
public:
    ReportText();
    ~ReportText();
    ReportText(const ReportText&) = delete;
    ReportText& operator=(const ReportText&) = delete;

    char* room(std::size_t most) {
        if (used_ + most > buffer_.size()) {
            make_room(most);
        }
        return &buffer_[used_];
    }
    void done(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }

    ReportText& text(const char* data, std::size_t size) {
        std::memcpy(room(size), data, size);
        used_ += size;
        return *this;
    }
    template <std::size_t N>
    ReportText& text(const char (&literal)[N]) {
        return text(literal, N - 1);
    }

    // Message `id` (one without placeholders) as print_text writes it, in
    // its place among the text.
    ReportText& message(Message id);

    // Hands everything gathered to the standard output stream.
    void flush();

private:
    void make_room(std::size_t most);

    std::string buffer_;
    std::size_t used_ = 0;
};

// Copies the `size` bytes of `data`, which has room for 16 bytes at least,
// to `out`, which has room for 16 too or `size` if more, and returns the
// end: a short text (most of the report's) as one copy of a fixed size.
inline char* put_short(char* out, const char* data, std::size_t size) {
    if (size <= 16) {
        std::memcpy(out, data, 16);
    } else {
        std::memcpy(out, data, size);
    }
    return out + size;
}

// The text of the numbers of a row, each written as write_general does;
// one equal to the number written last is copied, not formatted again (at
// an inner node F and the splines are one double, the errors 0).
class GeneralNumbers {
public:
    // Writes x at `out`, which has REPORT_NUMBER_MOST bytes of room, and
    // returns the end.
    char* write(char* out, double x) {
        std::uint64_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        if (bits != last_bits_ || last_size_ == 0) {
            last_bits_ = bits;
            last_size_ = static_cast<std::size_t>(write_general(last_text_, x) - last_text_);
        }
        return put_short(out, last_text_, last_size_);
    }

private:
    std::uint64_t last_bits_ = 0;
    std::size_t last_size_ = 0;
    char last_text_[REPORT_NUMBER_MOST] = {};
};
