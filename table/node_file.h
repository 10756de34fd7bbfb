// A file of nodes: numbers, read as the grid values are, separated by
// blanks (spaces, tabs) and line ends (LF or CR LF); '#' starts a comment
// that runs to the end of its line. A UTF-8 byte-order mark is skipped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class NodesFault {
    none,
    not_a_number,    // a piece that does not read as a number
    beyond_doubles,  // a number larger in magnitude than the largest double
    not_increasing,  // a node not greater than the one before it
    too_few_nodes,   // fewer than 2 nodes
    line_too_long,   // a line longer than LONGEST_LINE_BYTES
    not_text,        // a zero byte: no text at all (line: the first one's)
};

// The first fault of a node file, as far as it names one.
struct NodesError {
    NodesFault fault = NodesFault::none;
    std::size_t line = 0;           // 1-based line of the fault; 0 for too_few_nodes
    std::size_t previous_line = 0;  // not_increasing: the line of the node before
    std::string piece;              // the piece as written (not for too_few_nodes, line_too_long)
    std::size_t count = 0;          // too_few_nodes: the nodes found
};

class LineReader;

// Reads the nodes of a node file, line by line from `lines`, into x: at
// least 2, finite, strictly increasing, as many as the file holds, in time
// linear in its size. False with the first fault in err; x then holds the
// nodes before it, and nothing after that line has been read. A read that
// failed (lines.fault()) ends the nodes where it failed.
bool read_nodes(LineReader& lines, std::vector<double>& x, NodesError& err);

// The same for a node file's bytes in memory.
bool read_nodes(std::string_view bytes, std::vector<double>& x, NodesError& err);
