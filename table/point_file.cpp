/*
 * Collects one number per line in input order, with each_piece doing the splitting and the lambda
 * accepting or refusing each piece. A failed read ends the walk like a normal end, so callers must
 * consult lines.fault() even after true.
 */
#include "point_file.h"

#include "decimal.h"
#include "line_reader.h"
#include "number_lines.h"

namespace {

bool fail(PointsError& err, PointsFault fault, std::size_t line, std::string_view piece = {}) {
    err.fault = fault;
    err.line = line;
    err.piece.assign(piece);
    return false;
}

}  // namespace

bool read_points(LineReader& lines, std::vector<double>& points, PointsError& err) {
    points.clear();
    err = PointsError{};
    std::size_t line = 0;
    // Zero bytes are not looked for: one in a comment passes, one elsewhere stays in its piece.
    const NumberLinesStop stop =
        each_piece(lines, false, line, [&](std::string_view piece, std::size_t at, bool first) {
            // Checked before the number is read, so "0, 5" stores 0 from "0," and then refuses "5"
            // as a second piece.
            if (!first) {
                return fail(err, PointsFault::two_on_a_line, at, piece);
            }
            double point = 0.0;
            // With the comma allowed, "1,234" reads as 1.234, while "1,234.5" is not a number.
            switch (read_decimal(piece, point, true)) {
            case NumberFault::none:
                break;
            case NumberFault::not_a_number:
                return fail(err, PointsFault::not_a_number, at, piece);
            case NumberFault::beyond_doubles:
                return fail(err, PointsFault::beyond_doubles, at, piece);
            }
            points.push_back(point);
            return true;
        });
    switch (stop) {
    case NumberLinesStop::end:
        break;
    case NumberLinesStop::line_too_long:
        return fail(err, PointsFault::line_too_long, line);
    case NumberLinesStop::not_text:  // not looked for in a point file
    case NumberLinesStop::refused:   // err says why
        return false;
    }
    if (points.empty()) {
        return fail(err, PointsFault::no_points, 0);
    }
    return true;
}

bool read_points(std::string_view bytes, std::vector<double>& points, PointsError& err) {
    LineReader lines(bytes);
    return read_points(lines, points, err);
}
