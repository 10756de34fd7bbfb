// The lines of a text, taken as a reader asks for them: from a file or
// standard input, read a block at a time, or from bytes already in memory.
// Only the lines taken and not yet let go are held, so a reader that stops
// at line L has held no more than the lines up to L.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "input_bytes.h"

class LineReader {
public:
    // Reads `file`, open for reading, as lines are asked for; the file is
    // not closed here. A line longer than LONGEST_LINE_BYTES (text_lines.h)
    // is kept only so far as shows it too long, and ends the input there.
    explicit LineReader(std::FILE* file);

    // The lines of `bytes`, which the caller keeps for the reader's life.
    explicit LineReader(std::string_view bytes);

    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The lines taken and not let go, each with its LF (the input's last
    // may have none). Valid until the next call of holds or let_go.
    std::string_view text() const;

    // True when text() reaches past `position`, taking lines as needed;
    // false at the end of the input, or where a read failed (fault()).
    bool holds(std::size_t position);

    // Lets the text before `position` go: text() begins there from now on.
    void let_go(std::size_t position);

    // Why the input stopped before its end, or InputFault::none.
    InputFault fault() const { return fault_; }

private:
    // Takes one more line onto the text; false at the end of the input.
    bool take_line();
    // Reads the next block of the file; false at its end or on a fault.
    bool read_block();

    std::FILE* file_;
    std::string_view bytes_;  // the text, for bytes in memory
    std::string kept_;        // the text, for a file
    std::vector<char> block_;  // the file's last block read; [block_at_, block_end_) not yet taken
    std::size_t block_at_ = 0;
    std::size_t block_end_ = 0;
    bool ended_ = false;
    InputFault fault_ = InputFault::none;
};
