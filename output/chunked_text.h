// Text made in a large buffer and handed on in big chunks, with numbers in
// the shortest form that reads back as the same double. Nothing here knows
// where the chunks go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

// Takes one chunk of a file's text; false once the destination has failed,
// after which it is not called again.
using ChunkSink = std::function<bool(const char* data, std::size_t size)>;

// The longest text write_shortest makes: "-2.2250738585072014e-308" is 24.
constexpr std::size_t SHORTEST_TEXT_SIZE = 32;

// Writes the shortest decimal that reads back (by from_chars or strtod) as
// x itself, in the classic form whatever the locale: a full stop, an
// exponent where it is shorter ("1e-05", "1.7976931348623157e+308"), -0 as
// "-0". Requires a finite x and SHORTEST_TEXT_SIZE bytes at `out`; returns
// the end of the text (no terminator).
char* write_shortest(char* out, double x);

// Text gathered until CHUNKED_TEXT_SIZE bytes are near full, then given to
// the sink in one call. Once the sink fails every later write is dropped.
constexpr std::size_t CHUNKED_TEXT_SIZE = std::size_t{1} << 20;

class ChunkedText {
public:
    explicit ChunkedText(const ChunkSink& sink);

    // A text of n bytes (n at most CHUNKED_TEXT_SIZE), or a zero-terminated one.
    void text(const char* data, std::size_t n);
    void text(const char* s);
    void number(double x);  // by write_shortest
    void count(std::uint64_t n);

    // Hands on what is gathered, then `data` as one chunk of its own.
    void pass(const char* data, std::size_t n);

    // Hands on what is left; true when the sink took every chunk.
    bool finish();
    bool failed() const { return failed_; }

private:
    // Makes room for n more bytes, handing on the chunk so far if need be.
    char* room(std::size_t n);

    const ChunkSink& sink_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
};
