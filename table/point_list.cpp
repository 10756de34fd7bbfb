/*
 * Turns typed points into numbers: the readers cut the text at commas or colons, pass each number
 * to one shared decimal check and stop at the first fault. Each reader clears the error record
 * first, works on locals and writes the caller's output only after its last check, which is how a
 * failed read leaves that output unchanged. A range is kept as ends, count and step, and its
 * points are formed one at a time from these.
 */
#include "point_list.h"

#include <cmath>

#include "decimal.h"

namespace {

// Returns false so that a reader can record a fault and leave in one statement; the piece is
// copied, so the record does not depend on the text's lifetime.
bool fail(PointTextError& err, PointTextFault fault, std::string_view piece = {}) {
    err.fault = fault;
    err.piece.assign(piece);
    return false;
}

// One finite number with a full stop; `err` names it otherwise.
bool read_point(std::string_view piece, double& value, PointTextError& err) {
    if (read_decimal(piece, value) != NumberFault::none) {
        return fail(err, PointTextFault::not_a_number, piece);
    }
    return true;
}

// The pieces of `text` between `separator`s, at most `most` of them; false
// when there are more.
bool split(std::string_view text, char separator, std::string_view* pieces, std::size_t most,
           std::size_t& count) {
    count = 0;
    for (std::size_t begin = 0;;) {
        const std::size_t end = text.find(separator, begin);
        // Tested before the store, so a fourth piece of "1:2:3:4" is refused instead of written
        // past an array of three. An empty text still yields one empty piece.
        if (count == most) {
            return false;
        }
        pieces[count++] = text.substr(begin, end == std::string_view::npos ? end : end - begin);
        if (end == std::string_view::npos) {
            return true;
        }
        begin = end + 1;
    }
}

// COUNT: digits only, from 1 to MOST_RANGE_POINTS, leading zeros allowed.
bool read_count(std::string_view piece, std::size_t& count) {
    if (piece.empty()) {
        return false;
    }
    std::size_t n = 0;
    for (const char c : piece) {
        if (c < '0' || c > '9') {
            return false;
        }
        n = n * 10 + static_cast<std::size_t>(c - '0');
        // Checked after each digit, so n is at most 10^8 before the next multiplication and a long
        // run of digits cannot wrap round.
        if (n > MOST_RANGE_POINTS) {
            return false;
        }
    }
    count = n;
    return n >= 1;
}

}  // namespace

bool read_point_list(std::string_view text, std::vector<double>& points, PointTextError& err) {
    err = PointTextError{};
    if (text.empty()) {
        return fail(err, PointTextFault::empty);
    }
    std::vector<double> read;
    for (std::size_t begin = 0;;) {
        const std::size_t end = text.find(',', begin);
        const std::string_view piece =
            text.substr(begin, end == std::string_view::npos ? end : end - begin);
        double point = 0.0;
        if (!read_point(piece, point, err)) {
            return false;
        }
        read.push_back(point);
        if (end == std::string_view::npos) {
            break;
        }
        begin = end + 1;
    }
    points.swap(read);
    return true;
}

bool read_point_range(std::string_view text, PointRange& range, PointTextError& err) {
    err = PointTextError{};
    std::string_view pieces[3];
    std::size_t count = 0;
    if (!split(text, ':', pieces, 3, count) || count != 3) {
        return fail(err, PointTextFault::bad_form);
    }
    PointRange read;
    if (!read_point(pieces[0], read.a, err) || !read_point(pieces[1], read.b, err)) {
        return false;
    }
    // COUNT is looked at last, so a bad end is reported before a bad count.
    if (!read_count(pieces[2], read.count)) {
        return fail(err, PointTextFault::bad_count, pieces[2]);
    }
    // A single point skips the division by zero and keeps step 0; "0:1:5" gives 1/4 = 0.25.
    if (read.count > 1) {
        // step = (B - A)/(COUNT - 1); B - A alone can leave the doubles.
        read.step = (read.b - read.a) / static_cast<double>(read.count - 1);
        if (!std::isfinite(read.step)) {
            return fail(err, PointTextFault::step_not_finite);
        }
    }
    range = read;
    return true;
}

double range_point(const PointRange& range, std::size_t k) {
    // The ends are A and B as written: A + 0*step would make a -0 start +0,
    // and A + (COUNT-1)*step can miss B by a rounding.
    if (k == 0) {
        return range.a;
    }
    // Tested after k == 0, so a single point is A, not B.
    if (k + 1 == range.count) {
        return range.b;
    }
    return range.a + static_cast<double>(k) * range.step;
}

bool read_point_span(std::string_view text, double& a, double& b, PointTextError& err) {
    err = PointTextError{};
    std::string_view pieces[2];
    std::size_t count = 0;
    if (!split(text, ':', pieces, 2, count) || count != 2) {
        return fail(err, PointTextFault::bad_form);
    }
    double left = 0.0;
    double right = 0.0;
    // Both ends must pass before either is stored, so a bad right end leaves a alone too.
    if (!read_point(pieces[0], left, err) || !read_point(pieces[1], right, err)) {
        return false;
    }
    a = left;
    b = right;
    return true;
}
