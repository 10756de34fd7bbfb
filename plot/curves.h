// Curves with more points than the panel has pixels: reduced per column of
// the x axis to what a pixel can show, cut where they leave the value range,
// and broken where a value is not finite.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Columns of the x axis that curves are reduced to: about one per pixel of
// the panels' width.
constexpr int CURVE_COLUMNS = 788;

// The column of x on [0, span) split into CURVE_COLUMNS; x = span falls in
// the last one.
int curve_column(double offset, double span);

// A point of a curve as it is drawn; `starts` opens a new stretch, after a
// gap or at the first point.
struct CurveVertex {
    double x;  // offset from the first node
    double v;
    bool starts;
};

// Takes a curve's points left to right. Kept whole when `whole`; otherwise,
// per column, the first, the least, the largest and the last point in their
// order, which draw the same pixels as all of them. A value that is not
// finite ends the stretch: the next finite point starts another.
class CurveReducer {
public:
    CurveReducer(bool whole, double span);
    void add(double x, double v);
    // Ends the last column; call once after the last point.
    const std::vector<CurveVertex>& finish();
    bool had_gap() const { return gap_seen_; }

private:
    struct Kept {
        double x, v;
        std::size_t order;
    };
    void flush();

    bool whole_;
    double span_;
    std::vector<CurveVertex> vertices_;
    bool open_ = false;  // a column is being gathered
    bool next_starts_ = true;
    bool gap_seen_ = false;
    int column_ = -1;
    std::size_t count_ = 0;
    Kept first_{}, least_{}, largest_{}, last_{};
};

// The least and the largest value of a curve in one column; `starts` opens
// a new stretch after a gap.
struct BandColumn {
    int column;
    double least;
    double largest;
    bool starts;
};

// Takes the non-negative values of a curve (errors) left to right and keeps
// per column the least and the largest of the curve drawn straight from
// point to point, so that a column holding only a node, where the error is
// exactly zero, still shows the level beside it. A value that is not finite
// breaks the band, as in CurveReducer.
class BandReducer {
public:
    explicit BandReducer(double span) : span_(span) {}
    void add(double x, double e);
    const std::vector<BandColumn>& columns() const { return columns_; }
    double largest() const { return largest_; }
    double smallest_above_zero() const { return smallest_; }
    bool had_gap() const { return gap_seen_; }

private:
    void touch(int column, double least, double largest);

    double span_;
    std::vector<BandColumn> columns_;
    bool next_starts_ = true;
    bool gap_seen_ = false;
    bool have_previous_ = false;
    double previous_x_ = 0.0;
    double previous_e_ = 0.0;
    double largest_ = 0.0;
    double smallest_ = 0.0;  // 0 until a value above zero is seen
};

// A place where a curve meets the frame on its way out of the range (or
// back in): the curve goes on beyond it.
struct CurveCut {
    double px;
    bool top;
};

// A curve in pixels, cut to the panel's value range.
struct ClippedCurve {
    std::string path;  // SVG path data: "M" starts each stretch
    std::vector<CurveCut> cuts;
    bool broken = false;  // a stretch ended where the function is not finite
};

// The value range [lo, hi] of a panel and its pixels.
struct ValueWindow {
    double lo, hi;                 // values
    double top, bottom;            // pixels of hi and lo
    double left, right;            // pixels of x offsets 0 and span
    double span;
};

// Cuts `vertices` to the window. Where a segment leaves or enters the range,
// `exact` (when given) is the curve's value at any x, which locates the
// crossing by bisection, tells a pole (no crossing: a jump) from a steep
// curve, and finds a stretch inside between two points outside on opposite
// sides; without it the segment is taken as straight. Each crossing adds a
// cut, at most one per curve, edge and pixel column.
ClippedCurve clip_curve(const std::vector<CurveVertex>& vertices, const ValueWindow& window,
                        const std::function<double(double)>& exact);

// "x,y" with two decimals, as every coordinate of the picture is written.
std::string pixel_pair(double px, double py);
