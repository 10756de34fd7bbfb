/*
 * Thins long runs of sampled points to what the pixel columns can show, then turns the kept points
 * into an SVG path cut at a value range. CurveReducer keeps up to four points a column and
 * BandReducer a least and a largest value. Both share curve_column, and both turn a non-finite
 * value into a mark that the next entry starts a new piece. clip_curve honours those marks through
 * Clipper, which walks the vertices in pairs and, given an exact function, evaluates it again near
 * the range's edges to find where the curve crosses.
 */
#include "curves.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

// The result is clamped before the cast, so an offset equal to the span lands in the last column.
// The negated test also sends NaN to column 0, and a span of zero puts everything there.
int curve_column(double offset, double span) {
    const double share = span > 0 ? offset / span : 0.0;
    const double column = std::floor(share * CURVE_COLUMNS);
    if (!(column >= 0)) {
        return 0;
    }
    return column >= CURVE_COLUMNS - 1 ? CURVE_COLUMNS - 1 : static_cast<int>(column);
}

std::string pixel_pair(double px, double py) {
    char text[80];
    std::snprintf(text, sizeof text, "%.2f,%.2f", px, py);
    return text;
}

// ---- Reduction -------------------------------------------------------------

CurveReducer::CurveReducer(bool whole, double span) : whole_(whole), span_(span) {}

// Points must come in drawing order: a column is written out as soon as a point falls in a
// different one.
void CurveReducer::add(double x, double v) {
    if (!std::isfinite(v)) {
        if (open_) {
            flush();
        }
        next_starts_ = true;
        gap_seen_ = true;
        return;
    }
    if (whole_) {
        vertices_.push_back({x, v, next_starts_});
        next_starts_ = false;
        return;
    }
    const int column = curve_column(x, span_);
    if (open_ && column != column_) {
        flush();
    }
    // The running number restores the order of arrival in flush and shows when two kept roles are
    // the same point.
    const Kept point{x, v, count_++};
    if (!open_) {
        open_ = true;
        column_ = column;
        first_ = least_ = largest_ = last_ = point;
        return;
    }
    if (v < least_.v) {
        least_ = point;
    }
    if (v > largest_.v) {
        largest_ = point;
    }
    last_ = point;
}

// Writes the open column's first, least, largest and last points in order of arrival, each once.
// Values 1, 2, 3 give two vertices, since the first is also the least and the last also the
// largest; 3, 1, 5, 4 give four.
void CurveReducer::flush() {
    Kept kept[] = {first_, least_, largest_, last_};
    std::sort(std::begin(kept), std::end(kept),
              [](const Kept& a, const Kept& b) { return a.order < b.order; });
    for (std::size_t k = 0; k < 4; ++k) {
        if (k > 0 && kept[k].order == kept[k - 1].order) {
            continue;
        }
        vertices_.push_back({kept[k].x, kept[k].v, next_starts_});
        next_starts_ = false;
    }
    open_ = false;
}

// The last column is still open when the points end, so it is written here. The reference is to
// the reducer's own vector and lasts no longer than the reducer.
const std::vector<CurveVertex>& CurveReducer::finish() {
    if (open_) {
        flush();
    }
    return vertices_;
}

// Merges only into the newest entry, and not across a gap, so one column can have two entries
// where a gap falls inside it.
void BandReducer::touch(int column, double least, double largest) {
    if (!columns_.empty() && !next_starts_ && columns_.back().column == column) {
        BandColumn& last = columns_.back();
        last.least = std::min(last.least, least);
        last.largest = std::max(last.largest, largest);
        return;
    }
    columns_.push_back({column, least, largest, next_starts_});
    next_starts_ = false;
}

void BandReducer::add(double x, double e) {
    if (!std::isfinite(e)) {
        next_starts_ = true;
        gap_seen_ = true;
        have_previous_ = false;
        return;
    }
    largest_ = std::max(largest_, e);
    // Zero stands for no positive value seen yet; zero and negative values don't count towards the
    // smallest.
    if (e > 0 && (smallest_ == 0 || e < smallest_)) {
        smallest_ = e;
    }
    const int column = curve_column(x, span_);
    const int first = have_previous_ ? curve_column(previous_x_, span_) : column;
    if (first == column) {
        touch(column, e, e);
    } else {
        // The straight piece from the previous point crosses the columns
        // first .. column: in each, its values at the column's edges.
        const double a = previous_x_, ea = previous_e_;
        // Reached only when the two points lie in different columns, so x - a is not zero.
        const auto at = [&](double edge) { return ea + (e - ea) * ((edge - a) / (x - a)); };
        // Expects x not to decrease. In column widths, a piece from 0.5 to 2.5 rising from 10 to
        // 30 gives 10 to 15, 15 to 25 and 25 to 30 in columns 0, 1 and 2.
        for (int c = first; c <= column; ++c) {
            const double from = c == first ? a : span_ * c / CURVE_COLUMNS;
            const double to = c == column ? x : span_ * (c + 1) / CURVE_COLUMNS;
            const double e_from = c == first ? ea : at(from);
            const double e_to = c == column ? e : at(to);
            touch(c, std::min(e_from, e_to), std::max(e_from, e_to));
        }
    }
    previous_x_ = x;
    previous_e_ = e;
    have_previous_ = true;
}

// ---- Clipping --------------------------------------------------------------

namespace {

// Halvings of a segment before its crossing counts as found: far below a
// pixel, and a bound on the evaluations a crossing costs.
constexpr int MOST_HALVINGS = 64;

struct Point {
    double x, v;
};

// Holds references to the window and the function, so both must outlive it. It serves one run,
// which moves the result out.
class Clipper {
public:
    Clipper(const ValueWindow& window, const std::function<double(double)>& exact)
        : w_(window), exact_(exact) {}

    ClippedCurve run(const std::vector<CurveVertex>& vertices) {
        Point previous{0, 0};
        bool have_previous = false;
        for (const CurveVertex& vertex : vertices) {
            const Point p{vertex.x, vertex.v};
            // No line is drawn from the previous point here. A piece that starts outside the range
            // draws nothing until a later segment enters it.
            if (vertex.starts || !have_previous) {
                pen_ = false;
                if (inside(p.v)) {
                    move_to(p);
                }
            } else {
                segment(previous, p);
            }
            previous = p;
            have_previous = true;
        }
        return std::move(out_);
    }

private:
    bool inside(double v) const { return v >= w_.lo && v <= w_.hi; }
    bool above(double v) const { return v > w_.hi; }

    std::string pixels(const Point& p) const {
        return pixel_pair(w_.left + p.x / w_.span * (w_.right - w_.left),
                          w_.bottom + (p.v - w_.lo) / (w_.hi - w_.lo) * (w_.top - w_.bottom));
    }
    void move_to(const Point& p) {
        out_.path += (out_.path.empty() ? "M" : " M") + pixels(p);
        pen_ = true;
    }
    // A bare pair after an M is read by SVG as a line, so a move_to must come first in each piece.
    void line_to(const Point& p) { out_.path += " " + pixels(p); }

    // Where the straight segment a-b meets the edge on b's side (top when
    // `top`), and a cut there.
    Point crossing(const Point& a, const Point& b, bool top) {
        // Halved, so that values of either sign near the largest double
        // give a finite difference.
        const double level = top ? w_.hi : w_.lo;
        // The ends lie on different sides of the level, so the divisor is not zero. From 2 to 6
        // with the level at 4, the share is (2 - 1) / (3 - 1) = 0.5.
        const double share = (level * 0.5 - a.v * 0.5) / (b.v * 0.5 - a.v * 0.5);
        const Point c{a.x + (b.x - a.x) * share, level};
        const double px = w_.left + c.x / w_.span * (w_.right - w_.left);
        // One cut is kept for each whole pixel and edge: 12.7 gives 25 at the top and 24 at the
        // bottom. The crossing itself is returned either way.
        const long long key = static_cast<long long>(std::floor(px)) * 2 + (top ? 1 : 0);
        if (cut_columns_.insert(key).second) {
            out_.cuts.push_back({px, top});
        }
        return c;
    }

    // Narrows the step from a to b, one inside the range and one outside
    // it (a inside when `a_inside`), by halving with the exact curve, so
    // that both end up beside the point where it crosses the range's edge.
    void narrow(Point& a, Point& b, bool a_inside) const {
        for (int k = 0; k < MOST_HALVINGS; ++k) {
            const double m = a.x + (b.x - a.x) / 2;
            // The midpoint equals an end once no double lies between them. A NaN midpoint counts
            // as outside, so the outer end may finish non-finite, which leave and enter test for.
            if (m == a.x || m == b.x) {
                return;
            }
            const double v = exact_(m);
            (inside(v) == a_inside ? a : b) = Point{m, v};
        }
    }

    // a inside, b outside: the curve leaves.
    void leave(Point a, Point b) {
        if (exact_) {
            narrow(a, b, true);
            line_to(a);
            // The curve has no finite value just past a, so the path stops at that last inside
            // point instead of running to the edge.
            if (!std::isfinite(b.v)) {
                out_.broken = true;
                pen_ = false;
                return;
            }
        }
        line_to(crossing(a, b, above(b.v)));
        pen_ = false;
    }

    // a outside, b inside: the curve comes back; b is drawn by the caller.
    void enter(Point a, Point b) {
        if (exact_) {
            narrow(a, b, false);
            if (!std::isfinite(a.v)) {
                out_.broken = true;
                move_to(b);
                return;
            }
            move_to(crossing(b, a, above(a.v)));
            // The narrowed b is a copy close to the edge, so it is drawn here before the caller
            // goes on to the original one.
            line_to(b);
            return;
        }
        move_to(crossing(b, a, above(a.v)));
    }

    // a and b outside on opposite sides: a point inside between them, if the
    // curve passes through the range rather than jumping across it.
    bool passes_inside(Point a, Point b, Point& m) const {
        // Each midpoint replaces the end on its own side, so a and b stay on opposite sides. At a
        // jump such as a pole of the tangent, they close in without meeting an inside value, and
        // the result is false.
        for (int k = 0; k < MOST_HALVINGS; ++k) {
            const double x = a.x + (b.x - a.x) / 2;
            if (x == a.x || x == b.x) {
                return false;
            }
            const double v = exact_(x);
            if (!std::isfinite(v)) {
                return false;
            }
            if (inside(v)) {
                m = {x, v};
                return true;
            }
            (above(v) == above(a.v) ? a : b) = Point{x, v};
        }
        return false;
    }

    void segment(const Point& a, const Point& b) {
        const bool a_in = inside(a.v);
        const bool b_in = inside(b.v);
        if (a_in && b_in) {
            line_to(b);
        } else if (a_in) {
            leave(a, b);
        } else if (b_in) {
            enter(a, b);
            // Two ends outside on the same side match no branch and draw nothing.
            line_to(b);
        } else if (above(a.v) != above(b.v)) {
            if (!exact_) {
                // With no function to ask, the straight line is trusted: from 10 down to -10 over
                // a range of 0 to 5, it is drawn from a quarter of the way to the half.
                move_to(crossing(b, a, above(a.v)));
                line_to(crossing(a, b, above(b.v)));
                pen_ = false;
                return;
            }
            Point m{0, 0};
            if (passes_inside(a, b, m)) {
                enter(a, m);
                line_to(m);
                leave(m, b);
            }
        }
    }

    const ValueWindow& w_;
    const std::function<double(double)>& exact_;
    ClippedCurve out_;
    bool pen_ = false;
    std::set<long long> cut_columns_;
};

}  // namespace

// An empty function makes the crossings those of the straight segments. No vertices give an empty
// path.
ClippedCurve clip_curve(const std::vector<CurveVertex>& vertices, const ValueWindow& window,
                        const std::function<double(double)>& exact) {
    return Clipper(window, exact).run(vertices);
}
