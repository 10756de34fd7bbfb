/*
 * Each write gets its place from room, fills it and then advances used_; bytes still gathered at
 * the end reach the sink only if finish is called.
 */
#include "chunked_text.h"

#include <charconv>
#include <cstring>

char* write_shortest(char* out, double x) {
    // Without a format to_chars gives the shortest text that round-trips,
    // fixed or scientific, whichever is shorter; it never consults a locale.
    return std::to_chars(out, out + SHORTEST_TEXT_SIZE, x).ptr;
}

ChunkedText::ChunkedText(const ChunkSink& sink)
    : sink_(sink), buffer_(new char[CHUNKED_TEXT_SIZE]) {}

char* ChunkedText::room(std::size_t n) {
    if (used_ + n > CHUNKED_TEXT_SIZE) {
        if (!failed_ && used_ > 0 && !sink_(buffer_.get(), used_)) {
            failed_ = true;
        }
        // Emptied even after a failure, so that dropped writes still land inside the buffer.
        used_ = 0;
    }
    return buffer_.get() + used_;
}

void ChunkedText::text(const char* data, std::size_t n) {
    char* at = room(n);
    std::memcpy(at, data, n);
    used_ += n;
}

void ChunkedText::text(const char* s) { text(s, std::strlen(s)); }

void ChunkedText::number(double x) {
    // Asks for all 32 bytes but counts only those written: with 1048570 used, even "0" hands the
    // chunk on first.
    char* at = room(SHORTEST_TEXT_SIZE);
    used_ += static_cast<std::size_t>(write_shortest(at, x) - at);
}

void ChunkedText::count(std::uint64_t n) {
    char* at = room(SHORTEST_TEXT_SIZE);
    used_ += static_cast<std::size_t>(std::to_chars(at, at + SHORTEST_TEXT_SIZE, n).ptr - at);
}

void ChunkedText::pass(const char* data, std::size_t n) {
    // Gathered text goes first to keep the order; data skips the buffer, so n may exceed
    // CHUNKED_TEXT_SIZE.
    finish();
    if (!failed_ && n > 0 && !sink_(data, n)) {
        failed_ = true;
    }
}

bool ChunkedText::finish() {
    if (!failed_ && used_ > 0 && !sink_(buffer_.get(), used_)) {
        failed_ = true;
    }
    used_ = 0;
    return !failed_;
}
