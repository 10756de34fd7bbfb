/*
 * Tests a builder's input and its computed coefficients, and on the first fault throws with a
 * message built from the small text helpers. Malformed input ends in bad_data, numbers outside the
 * double range in beyond_doubles, so the exception type tells the two apart. Nothing is kept
 * between calls, but order matters: nodes are checked before widths are formed from them, and
 * pieces before their scales are measured, since the later steps index, dereference and divide
 * without testing again.
 */
#include "checks.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace splines::detail {

std::string number_text(double x) {
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so 32 always suffice and the error code needs no test.
    char text[32];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, x);
    // to_chars writes no terminating null; the length has to come from end.ptr.
    return std::string(text, end.ptr);
}

void bad_data(const char* call, const std::string& what) {
    throw std::invalid_argument(std::string("splines::") + call + ": " + what);
}

void beyond_doubles(const char* call, const std::string& what) {
    throw std::range_error(std::string("splines::") + call + ": " + what);
}

std::string indexed(const char* name, std::size_t i) {
    return std::string(name) + "[" + std::to_string(i) + "]";
}

void check_degree(const char* call, int degree) {
    if (degree < 0 || degree > 3) {
        bad_data(call, "the degree " + std::to_string(degree) + " lies outside 0 to 3");
    }
}

void check_nodes(const char* call, const std::vector<double>& x) {
    if (x.size() < 2) {
        bad_data(call, "fewer than 2 nodes (" + std::to_string(x.size()) + ")");
    }
    // Must precede the order test: the nodes 0, 1, infinity do increase, and only this call
    // refuses them.
    check_finite(call, "x", x.data(), x.size());
    for (std::size_t i = 0; i + 1 < x.size(); ++i) {
        if (!(x[i + 1] > x[i])) {
            bad_data(call, "x must strictly increase, but " + indexed("x", i + 1) + " = " +
                               number_text(x[i + 1]) + " is not greater than " + indexed("x", i) +
                               " = " + number_text(x[i]));
        }
    }
}

void check_values(const char* call, const char* name, const std::vector<double>& x,
                  const std::vector<double>& values) {
    if (values.size() != x.size()) {
        bad_data(call, std::string("x and ") + name + " differ in size (" + std::to_string(x.size()) +
                           " and " + std::to_string(values.size()) + ")");
    }
    check_finite(call, name, values.data(), values.size());
}

std::vector<double> widths_of(const char* call, const std::vector<double>& x) {
    // The size is unsigned, so an empty x would wrap round to a huge count; check_nodes has to run
    // first.
    std::vector<double> w(x.size() - 1);
    for (std::size_t i = 0; i < w.size(); ++i) {
        w[i] = x[i + 1] - x[i];
        // Finite nodes can still lie too far apart: -1e308 and 1e308 give 2e308, which becomes
        // infinity.
        if (!std::isfinite(w[i])) {
            beyond_doubles(call, "the width " + indexed("x", i + 1) + " - " + indexed("x", i) +
                                     " leaves the doubles");
        }
    }
    return w;
}

void check_pieces(const char* call, const PieceValues& pieces) {
    if (pieces.nodes == nullptr) {
        bad_data(call, "no nodes");
    }
    check_nodes(call, *pieces.nodes);
    const std::size_t n = pieces.nodes->size() - 1;
    if (pieces.widths == nullptr || pieces.left == nullptr || pieces.right == nullptr) {
        bad_data(call, "no widths or end values");
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // widths. The widths are not compared with the node differences.
        if (!(pieces.widths[i] > 0) || !std::isfinite(pieces.widths[i])) {
            bad_data(call, indexed("widths", i) + " = " + number_text(pieces.widths[i]) +
                               " is not a finite number above 0");
        }
    }
    check_finite(call, "left", pieces.left, n);
    check_finite(call, "right", pieces.right, n);
    if (pieces.ahead != nullptr) {
        // Starts at 1 because ahead[i] belongs to inner node i, and piece 0 has none on its left;
        // ahead[0] is never read.
        for (std::size_t i = 1; i < n; ++i) {
            if (!std::isfinite(pieces.ahead[i])) {
                bad_data(call, indexed("ahead", i) + " is not finite");
            }
        }
    }
}

namespace {

// What leaves the doubles first, if anything: the order k and the piece.
struct ScaleFault {
    int order = 0;  // 0: every scale is in range
    // Means something only where order is above 0.
    std::size_t piece = 0;
    double largest = 0.0;  // max |y|
};

// max |y| / w^k for k = 1 .. degree at the narrowest and the widest piece,
// where the largest and the least of each scale lie. Dividing by w k times
// makes the geometric run max|y|, max|y|/w, ..., whose every step lies
// between its two ends: it overflows only where the scale itself lies above
// DBL_MAX, and falls below DBL_MIN only where the scale does (or max |y|,
// which then is no scale of an order).
ScaleFault scale_fault(const PieceValues& pieces, int degree) {
    const std::size_t n = pieces.nodes->size() - 1;
    ScaleFault fault;
    std::size_t narrowest = 0;
    std::size_t widest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        fault.largest = std::fmax(fault.largest, std::fabs(pieces.left[i]));
        fault.largest = std::fmax(fault.largest, std::fabs(pieces.right[i]));
        if (pieces.ahead != nullptr && i > 0) {
            fault.largest = std::fmax(fault.largest, std::fabs(pieces.ahead[i]));
        }
        narrowest = pieces.widths[i] < pieces.widths[narrowest] ? i : narrowest;
        widest = pieces.widths[i] > pieces.widths[widest] ? i : widest;
    }
    // With all values zero every scale is exactly 0, which the test against the least normal
    // double would wrongly report as a fault.
    if (fault.largest == 0) {
        return fault;
    }
    double above = fault.largest;  // max |y| / w_narrowest^k
    double below = fault.largest;  // max |y| / w_widest^k
    for (int k = 1; k <= degree; ++k) {
        above /= pieces.widths[narrowest];
        below /= pieces.widths[widest];
        // With max |y| = 1 and a narrowest width of 1e-110 the run is 1e110, 1e220, infinity:
        // order 3 is reported. Where both tests fail at one order, the narrowest piece is named.
        if (!(above <= std::numeric_limits<double>::max())) {
            fault.order = k;
            fault.piece = narrowest;
            return fault;
        }
        // With max |y| = 1e-300 and a widest width of 1e5 the run is 1e-305, 1e-310; the second is
        // below about 2.2e-308, so order 2 is reported.
        if (!(below >= std::numeric_limits<double>::min())) {
            fault.order = k;
            fault.piece = widest;
            return fault;
        }
    }
    return fault;
}

}  // namespace

void check_scales(const char* call, const PieceValues& pieces, int degree) {
    const ScaleFault fault = scale_fault(pieces, degree);
    if (fault.order > 0) {
        beyond_doubles(call, "max |y| / w^" + std::to_string(fault.order) +
                                 " leaves the normal doubles at piece " +
                                 std::to_string(fault.piece) + " (max |y| = " +
                                 number_text(fault.largest) + ", w = " +
                                 number_text(pieces.widths[fault.piece]) +
                                 "): the coefficients cannot be held in doubles");
    }
}

void check_finite(const char* call, const char* name, const double* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) {
            bad_data(call, indexed(name, i) + " is not finite");
        }
    }
}

void check_coefficients(const char* call, const std::vector<double>& a, std::size_t per_piece) {
    for (std::size_t j = 0; j < a.size(); ++j) {
        if (!std::isfinite(a[j])) {
            // Coefficients lie piece after piece, so integer division finds the piece: with 4 to a
            // piece, j = 9 belongs to piece 2.
            beyond_doubles(call, "the coefficients of piece " + std::to_string(j / per_piece) +
                                     " leave the doubles");
        }
    }
}

}  // namespace splines::detail

namespace splines {

// Returns false only for scales out of range; malformed pieces or a degree outside 0 to 3 still
// throw. Degree 0 has no scale to test and gives true.
bool scales_in_range(const PieceValues& pieces, int degree) {
    detail::check_pieces("scales_in_range", pieces);
    detail::check_degree("scales_in_range", degree);
    return detail::scale_fault(pieces, degree).order == 0;
}

}  // namespace splines
