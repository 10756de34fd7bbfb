#include "node_file.h"

#include "decimal.h"
#include "line_reader.h"
#include "text_lines.h"

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool fail(NodesError& err, NodesFault fault, std::size_t line, std::string_view piece = {}) {
    err.fault = fault;
    err.line = line;
    err.piece.assign(piece);
    return false;
}

}  // namespace

bool read_nodes(LineReader& lines, std::vector<double>& x, NodesError& err) {
    x.clear();
    err = NodesError{};
    std::size_t previous_line = 0;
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
            return fail(err, NodesFault::line_too_long, line_number);
        }
        // A zero byte makes the file no text, whatever else it holds
        // (UTF-16, a binary): refused at the line of the first.
        if (bytes.substr(0, line.next).find('\0') != std::string_view::npos) {
            return fail(err, NodesFault::not_text, line_number);
        }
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
            double node = 0.0;
            switch (read_decimal(piece, node)) {
            case NumberFault::none:
                break;
            case NumberFault::not_a_number:
                return fail(err, NodesFault::not_a_number, line_number, piece);
            case NumberFault::beyond_doubles:
                return fail(err, NodesFault::beyond_doubles, line_number, piece);
            }
            if (!x.empty() && !(node > x.back())) {
                err.previous_line = previous_line;
                return fail(err, NodesFault::not_increasing, line_number, piece);
            }
            x.push_back(node);
            previous_line = line_number;
            i = end;
        }
        lines.let_go(line.next);
    }
    if (x.size() < 2) {
        err.count = x.size();
        return fail(err, NodesFault::too_few_nodes, 0);
    }
    return true;
}

bool read_nodes(std::string_view bytes, std::vector<double>& x, NodesError& err) {
    LineReader lines(bytes);
    return read_nodes(lines, x, err);
}
