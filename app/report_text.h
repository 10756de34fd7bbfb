// The report's text: its numbers made with std::to_chars exactly as the
// output stream and printf write them, gathered in a large buffer and
// handed to the standard output stream in large writes, in program order
// with the messages written between them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "messages.h"
#include "progress.h"

// The most bytes a number takes in either form below: "%.2f" of the
// largest double has 309 digits before the point, a sign and three more.
constexpr std::size_t REPORT_NUMBER_MOST = 320;

// Writes x as the output stream writes a double in its default state
// (general notation, six significant digits: printf's "%g" in the "C"
// locale; 0.479426, 1e-05, -0, inf) to `out` and returns the end.
char* write_general(char* out, double x);

// Writes x as printf's "% 6.2f" does (a blank before a value without a
// minus sign, two decimals, at least six characters, blanks in front:
// "  0.50", " -0.00" for -0.0, "-123.40", "   nan") and returns the end.
char* write_fixed_field(char* out, double x);

// Text for standard output, gathered and written in large pieces: what it
// holds goes out before any message that it writes itself, so that the
// report keeps the order in which it was made.
class ReportText {
public:
    ReportText();
    ~ReportText();
    ReportText(const ReportText&) = delete;
    ReportText& operator=(const ReportText&) = delete;

    ReportText& text(const char* data, std::size_t size) {
        std::memcpy(room(size), data, size);
        used_ += size;
        return *this;
    }
    template <std::size_t N>
    ReportText& text(const char (&literal)[N]) {
        return text(literal, N - 1);
    }

    // A number in the stream's default form; one equal to the number
    // formatted last is not formatted again (at an inner node F and the
    // splines are one double, the errors 0).
    ReportText& general(double x);

    // A coefficient's field of the matrices, as "% 6.2f".
    ReportText& fixed_field(double x);

    // Message `id` (one without placeholders) as print_text writes it, in
    // its place among the text.
    ReportText& message(Message id);

    // Hands everything gathered to the standard output stream.
    void flush();

private:
    char* room(std::size_t size) {
        if (used_ + size > buffer_.size()) {
            make_room(size);
        }
        return &buffer_[used_];
    }
    void make_room(std::size_t size);
    std::string buffer_;
    std::size_t used_ = 0;
    std::uint64_t last_bits_ = 0;  // the number formatted last, and its text
    char last_text_[REPORT_NUMBER_MOST];
    std::size_t last_size_ = 0;
};
