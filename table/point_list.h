// Points typed on the command line: a list "0.5,1.25,2", a range
// "A:B:COUNT" of evenly spaced points, and a span "A:B" between two ends.
// Every number is read as [+|-] digits [. digits] [e [+|-] digits], with a
// full stop only: a comma separates the points of a list, so "0,5" is the
// two points 0 and 5. Nothing else may stand in the text, not even a blank.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The most points a range may have: 10^8, some 800 MB as doubles.
constexpr std::size_t MOST_RANGE_POINTS = 100'000'000;

// Why a text is not a list, a range or a span.
enum class PointTextFault {
    none,
    empty,            // a list without a single character
    not_a_number,     // a point or an end that is not a finite number
    bad_form,         // a range without exactly two colons, a span without one
    bad_count,        // COUNT not a whole number from 1 to MOST_RANGE_POINTS
    step_not_finite,  // (B - A)/(COUNT - 1) beyond the doubles
};

// The first fault of a text: `piece` is the point, the end or the count it
// names, as written (empty for `empty`, bad_form and step_not_finite).
struct PointTextError {
    PointTextFault fault = PointTextFault::none;
    std::string piece;
};

// COUNT points from a to b, both included: point k is a + k*step with
// step = (b - a)/(count - 1), the first a and the last b themselves; a
// single point is a.
struct PointRange {
    double a = 0.0;
    double b = 0.0;
    std::size_t count = 1;
    double step = 0.0;  // 0 for a single point
};

// Reads a comma list of points into `points`, in the order written,
// repeats kept. False with the first fault in `err` and `points` unchanged.
bool read_point_list(std::string_view text, std::vector<double>& points, PointTextError& err);

// Reads "A:B:COUNT" into `range`: A and B finite numbers (A > B too, for
// points that fall), COUNT digits only. False with the first fault in `err`
// and `range` unchanged.
bool read_point_range(std::string_view text, PointRange& range, PointTextError& err);

// Point k (k < range.count) of `range`.
double range_point(const PointRange& range, std::size_t k);

// Reads "A:B", two finite numbers, into a and b (a > b too). False with the
// first fault in `err`, a and b unchanged.
bool read_point_span(std::string_view text, double& a, double& b, PointTextError& err);
