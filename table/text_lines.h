// What the readers of node files and tables take as a line.
#pragma once

#include <cstddef>
#include <string_view>

// The longest line the readers take, in bytes, its line end not counted:
// 1 MiB. A longer line is a fault of its own, wherever it stands.
constexpr std::size_t LONGEST_LINE_BYTES = std::size_t{1} << 20;

// One line of a text: [begin, content_end) is its content, without the LF
// that ends it nor a CR before that LF (or before the end of the text);
// `next` is where the following line begins, the text's size after the last.
struct TextLine {
    std::size_t begin;
    std::size_t content_end;
    std::size_t next;
};

// The line that begins at `begin` (< text.size()).
inline TextLine line_at(std::string_view text, std::size_t begin) {
    const std::size_t feed = text.find('\n', begin);
    const std::size_t end = feed == std::string_view::npos ? text.size() : feed;
    const std::size_t next = feed == std::string_view::npos ? text.size() : feed + 1;
    const bool carriage_return = end > begin && text[end - 1] == '\r';
    return {begin, carriage_return ? end - 1 : end, next};
}

// Where the text begins after a UTF-8 byte-order mark, if it has one.
inline std::size_t after_byte_order_mark(std::string_view text) {
    return text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

// True where `line` of `text`, its line end included, holds a zero byte: a
// file with one is no text, whatever else it holds (UTF-16, a binary).
inline bool holds_zero_byte(std::string_view text, const TextLine& line) {
    return text.substr(line.begin, line.next - line.begin).find('\0') != std::string_view::npos;
}
