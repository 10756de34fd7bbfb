// The rows of a long section of a data file made side by side by several
// threads, a block of rows each, and handed on in their order: the text is
// byte for byte what one thread makes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "chunked_text.h"
#include "progress.h"

// Rows of one block.
constexpr std::size_t BLOCK_ROWS = 4096;

// The text of one block of rows, in a buffer made large enough for it (and
// the room a number is written into after the last of them). Each on a
// cache line of its own: the threads that fill them side by side would
// otherwise slow each other down.
class alignas(64) BlockText {
public:
    explicit BlockText(std::size_t capacity) : buffer_(new char[capacity + SHORTEST_TEXT_SIZE]) {}

    void text(const char* data, std::size_t n);
    void text(const char* s);
    void number(double x);

    const char* data() const { return buffer_.get(); }
    std::size_t size() const { return used_; }
    void clear() { used_ = 0; }

private:
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};

// Rows written of a file's rows, told to `progress` now and then.
struct RowCount {
    const Progress& progress;
    std::size_t total;
    std::size_t done = 0;

    void add(std::size_t rows) {
        const std::size_t before = done / PROGRESS_STRIDE;
        done += rows;
        if (done / PROGRESS_STRIDE != before) {
            progress.advance(done, total);
        }
    }
    void end() const { progress.advance(total, total); }
};

// The threads of one round, joined when it ends, on every path.
class Round {
public:
    explicit Round(std::size_t threads) { threads_.reserve(threads); }
    ~Round() { join(); }
    Round(const Round&) = delete;
    Round& operator=(const Round&) = delete;

    // Starts `work` on a thread of its own, or runs it here where no
    // thread can be had (a process limit, or no memory for one).
    void start(const std::function<void()>& work);
    void join();

private:
    std::vector<std::thread> threads_;
};

// Writes rows 0 .. count-1 to `out` in order, row k made by row(text, k)
// with text a ChunkedText or a BlockText; no row is longer than
// `row_most` bytes. Every thread that writes rows has a row = make_row() of
// its own (which may hold what threads must not share), all made here
// before any thread starts, so that the threads allocate nothing. With
// more than one of `workers`, rounds of one block per worker are made side
// by side, then handed on in order. Stops once `out` has failed.
template <class MakeRow>
void write_rows(ChunkedText& out, std::size_t count, std::size_t row_most, int workers,
                RowCount& rows, const MakeRow& make_row) {
    const std::size_t blocks = (count + BLOCK_ROWS - 1) / BLOCK_ROWS;
    const std::size_t threads =
        std::min<std::size_t>(static_cast<std::size_t>(workers > 1 ? workers : 1), blocks);
    if (threads <= 1) {
        auto row = make_row();
        for (std::size_t k = 0; k < count && !out.failed(); ++k) {
            row(out, k);
            rows.add(1);
        }
        return;
    }
    std::vector<BlockText> texts;
    std::vector<decltype(make_row())> row_of;
    texts.reserve(threads);
    row_of.reserve(threads);
    for (std::size_t t = 0; t < threads; ++t) {
        texts.emplace_back(BLOCK_ROWS * row_most);
        row_of.push_back(make_row());
    }
    for (std::size_t first = 0; first < count && !out.failed(); first += threads * BLOCK_ROWS) {
        Round round(threads);
        for (std::size_t t = 0; t < threads; ++t) {
            const std::size_t begin = std::min(count, first + t * BLOCK_ROWS);
            const std::size_t end = std::min(count, begin + BLOCK_ROWS);
            BlockText& text = texts[t];
            round.start([&row = row_of[t], &text, begin, end] {
                text.clear();
                for (std::size_t k = begin; k < end; ++k) {
                    row(text, k);
                }
            });
        }
        round.join();
        for (std::size_t t = 0; t < threads; ++t) {
            out.pass(texts[t].data(), texts[t].size());
        }
        rows.add(std::min(count - first, threads * BLOCK_ROWS));
    }
}
