// The pieces of a file of numbers: blanks (spaces, tabs) between them, '#'
// starting a comment that runs to the end of its line, LF or CR LF line
// ends, a UTF-8 byte-order mark skipped. The node file and the point file
// both read their numbers so; each says what a piece means to it.
#pragma once

#include <cstddef>
#include <string_view>

#include "line_reader.h"
#include "text_lines.h"

// Why the walk over the pieces stopped before the end of the input.
enum class NumberLinesStop {
    end,            // every line was read
    line_too_long,  // the line `line` is longer than LONGEST_LINE_BYTES
    not_text,       // the line `line` holds a zero byte (when asked to look)
    refused,        // the caller's `piece` said no
};

// Calls piece(text, line, first) for every piece of every line as `lines`
// gives them, `first` telling whether it is the first piece of its line;
// one line at a time is held and let go once read. A line with a zero byte
// stops the walk where `zero_bytes_refused`. Stops at the first refusal;
// `line` is then the 1-based line it stopped at.
template <class Piece>
NumberLinesStop each_piece(LineReader& lines, bool zero_bytes_refused, std::size_t& line,
                           Piece&& piece) {
    const auto is_blank = [](char c) { return c == ' ' || c == '\t'; };
    line = 0;
    if (lines.holds(0)) {
        lines.let_go(after_byte_order_mark(lines.text()));
    }
    while (lines.holds(0)) {
        const std::string_view bytes = lines.text();
        const TextLine text_line = line_at(bytes, 0);
        ++line;
        if (text_line.content_end - text_line.begin > LONGEST_LINE_BYTES) {
            return NumberLinesStop::line_too_long;
        }
        if (zero_bytes_refused && holds_zero_byte(bytes, text_line)) {
            return NumberLinesStop::not_text;
        }
        bool first = true;
        for (std::size_t i = text_line.begin; i < text_line.content_end && bytes[i] != '#';) {
            if (is_blank(bytes[i])) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < text_line.content_end && !is_blank(bytes[end]) && bytes[end] != '#') {
                ++end;
            }
            if (!piece(bytes.substr(i, end - i), line, first)) {
                return NumberLinesStop::refused;
            }
            first = false;
            i = end;
        }
        lines.let_go(text_line.next);
    }
    return NumberLinesStop::end;
}
