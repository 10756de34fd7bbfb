/*
 * Builds a strictly increasing list of doubles from the pieces each_piece cuts out of the lines.
 * The lambda judges each piece and records its fault in err itself, while a fault of a whole line
 * comes back as the stop value and is recorded after the walk.
 */
#include "node_file.h"

#include "decimal.h"
#include "line_reader.h"
#include "number_lines.h"

namespace {

// Its constant false, returned from the lambda, is what makes each_piece stop as refused. The
// piece is copied because its view dies once the reader moves on.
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
    std::size_t line = 0;
    const NumberLinesStop stop =
        each_piece(lines, true, line, [&](std::string_view piece, std::size_t at, bool) {
            double node = 0.0;
            switch (read_decimal(piece, node)) {
            case NumberFault::none:
                break;
            case NumberFault::not_a_number:
                return fail(err, NodesFault::not_a_number, at, piece);
            case NumberFault::beyond_doubles:
                return fail(err, NodesFault::beyond_doubles, at, piece);
            }
            // Equality is refused too: after 1, a piece 1.0 stops here. fail leaves previous_line
            // as set.
            if (!x.empty() && !(node > x.back())) {
                err.previous_line = previous_line;
                return fail(err, NodesFault::not_increasing, at, piece);
            }
            x.push_back(node);
            previous_line = at;
            return true;
        });
    switch (stop) {
    case NumberLinesStop::end:
        break;
    case NumberLinesStop::line_too_long:
        return fail(err, NodesFault::line_too_long, line);
    case NumberLinesStop::not_text:
        return fail(err, NodesFault::not_text, line);
    // err already holds the lambda's fault; another fail would overwrite it.
    case NumberLinesStop::refused:
        return false;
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
