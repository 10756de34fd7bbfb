// A file of points to evaluate at: one number per line, read as the grid
// values are, with a full stop or a decimal comma (0.5 or 0,5); blanks
// (spaces, tabs) around it, '#' starting a comment that runs to the end of
// its line, blank lines, LF or CR LF line ends and a UTF-8 byte-order mark
// as in a node file. Unlike nodes, the points may come in any order and
// repeat.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class PointsFault {
    none,
    not_a_number,    // a piece that does not read as a number
    beyond_doubles,  // a number larger in magnitude than the largest double
    two_on_a_line,   // a second piece on a line that already holds a number
    no_points,       // not a single number in the file
    line_too_long,   // a line longer than LONGEST_LINE_BYTES
};

// The first fault of a point file.
struct PointsError {
    PointsFault fault = PointsFault::none;
    std::size_t line = 0;  // 1-based line of the fault; 0 for no_points
    std::string piece;     // the piece as written (not for no_points, line_too_long)
};

class LineReader;

// Reads the points of a point file, line by line as `lines` gives them,
// into `points`, in the order of the file, in time linear in its size.
// False with the first fault in `err`; `points` then holds the points
// before it. A refusal of line L has held no more than the lines up to L.
bool read_points(LineReader& lines, std::vector<double>& points, PointsError& err);

// The same for the bytes of a whole file in memory.
bool read_points(std::string_view bytes, std::vector<double>& points, PointsError& err);
