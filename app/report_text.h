// The report's text: its numbers made with std::to_chars exactly as the
// output stream and printf write them, gathered in a large buffer and
// handed to the standard output stream in large writes, in program order
// with the messages written between them; its long sections made by
// several threads side by side, the same bytes whatever their number.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "messages.h"
#include "progress.h"
#include "row_blocks.h"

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

// Rows of one block of a long section.
constexpr std::size_t REPORT_BLOCK_ROWS = 4096;

// Text for standard output, gathered and written in large pieces: what it
// holds goes out before any message that it writes itself, so that the
// report keeps the order in which it was made. A block (to_output false)
// only gathers, for a thread that makes rows beside others.
class ReportText {
public:
    explicit ReportText(bool to_output = true);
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
    // A name held as a pointer (a spline's label).
    ReportText& name(const char* s) { return text(s, std::strlen(s)); }

    // A number in the stream's default form; one equal to the number
    // formatted last is not formatted again (at an inner node F and the
    // splines are one double, the errors 0).
    ReportText& general(double x);

    // A coefficient's field of the matrices, as "% 6.2f".
    ReportText& fixed_field(double x);

    // Message `id` (one without placeholders) as print_text writes it, in
    // its place among the text. A block takes only a message whose bytes
    // output_bytes gives.
    ReportText& message(Message id);

    // Rows 0 .. count-1, each by a row made by make_row() and called as
    // row(text, k), text a ReportText; with `side_by_side` and more than one
    // of `workers`, made in blocks by threads of their own, each with its
    // row, then written in order. `progress` is told of the rows done,
    // counted from `done` of `total`.
    template <class MakeRow>
    void rows(std::size_t count, int workers, bool side_by_side, const MakeRow& make_row,
              const Progress& progress, std::size_t done, std::size_t total);

    // Hands everything gathered to the standard output stream.
    void flush();

    const char* data() const { return buffer_.data(); }
    std::size_t size() const { return used_; }
    void clear() { used_ = 0; }

private:
    char* room(std::size_t size) {
        if (used_ + size > buffer_.size()) {
            make_room(size);
        }
        return &buffer_[used_];
    }
    void make_room(std::size_t size);
    void pass(const char* data, std::size_t size);  // flushes, then writes `data`

    bool to_output_;
    std::string buffer_;
    std::size_t used_ = 0;
    std::uint64_t last_bits_ = 0;  // the number formatted last, and its text
    char last_text_[REPORT_NUMBER_MOST];
    std::size_t last_size_ = 0;
};

template <class MakeRow>
void ReportText::rows(std::size_t count, int workers, bool side_by_side, const MakeRow& make_row,
                      const Progress& progress, std::size_t done, std::size_t total) {
    const std::size_t blocks = (count + REPORT_BLOCK_ROWS - 1) / REPORT_BLOCK_ROWS;
    const std::size_t threads =
        side_by_side ? std::min<std::size_t>(static_cast<std::size_t>(workers > 1 ? workers : 1), blocks) : 1;
    if (threads <= 1) {
        auto row = make_row();
        for (std::size_t k = 0; k < count; ++k) {
            if ((done + k) % PROGRESS_STRIDE == 0) {
                progress.advance(done + k, total);
            }
            row(*this, k);
        }
        return;
    }
    std::vector<std::unique_ptr<ReportText>> texts;
    std::vector<decltype(make_row())> row_of;
    texts.reserve(threads);
    row_of.reserve(threads);
    for (std::size_t t = 0; t < threads; ++t) {
        texts.push_back(std::make_unique<ReportText>(false));
        row_of.push_back(make_row());
    }
    for (std::size_t first = 0; first < count; first += threads * REPORT_BLOCK_ROWS) {
        {
            Round round(threads);
            for (std::size_t t = 0; t < threads; ++t) {
                const std::size_t begin = std::min(count, first + t * REPORT_BLOCK_ROWS);
                const std::size_t end = std::min(count, begin + REPORT_BLOCK_ROWS);
                round.start([&row = row_of[t], &text = *texts[t], begin, end] {
                    text.clear();
                    for (std::size_t k = begin; k < end; ++k) {
                        row(text, k);
                    }
                });
            }
        }
        for (const std::unique_ptr<ReportText>& text : texts) {
            pass(text->data(), text->size());
        }
        progress.advance(done + std::min(count, first + threads * REPORT_BLOCK_ROWS), total);
    }
}
