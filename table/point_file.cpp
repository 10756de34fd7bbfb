#include "point_file.h"

#include "decimal.h"
#include "line_reader.h"
#include "text_lines.h"

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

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
    std::size_t line_number = 0;
    if (lines.holds(0)) {
        lines.let_go(after_byte_order_mark(lines.text()));
    }
    // One line at a time is held, and let go once read.
    while (lines.holds(0)) {
        const std::string_view bytes = lines.text();
        const TextLine line = line_at(bytes, 0);
        ++line_number;
        if (line.content_end - line.begin > LONGEST_LINE_BYTES) {
            return fail(err, PointsFault::line_too_long, line_number);
        }
        bool read_on_line = false;
        for (std::size_t i = line.begin; i < line.content_end && bytes[i] != '#';) {
            if (is_blank(bytes[i])) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < line.content_end && !is_blank(bytes[end]) && bytes[end] != '#') {
                ++end;
            }
            const std::string_view piece = bytes.substr(i, end - i);
            if (read_on_line) {
                return fail(err, PointsFault::two_on_a_line, line_number, piece);
            }
            double point = 0.0;
            switch (read_decimal(piece, point, true)) {
            case NumberFault::none:
                break;
            case NumberFault::not_a_number:
                return fail(err, PointsFault::not_a_number, line_number, piece);
            case NumberFault::beyond_doubles:
                return fail(err, PointsFault::beyond_doubles, line_number, piece);
            }
            points.push_back(point);
            read_on_line = true;
            i = end;
        }
        lines.let_go(line.next);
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
