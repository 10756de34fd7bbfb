// Clipping: the part of a segment inside a box, a label placed beside a
// line in the clearest space, and the clip paths of the panels' areas.
#pragma once

#include <string>
#include <vector>

#include "svg_plot.h"

namespace plot_detail {

struct Box {
    double left, top, right, bottom;
    Box grown(double d) const { return {left - d, top - d, right + d, bottom + d}; }
    bool meets(const Box& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

// The part of the segment inside the box, of some length; false when none.
bool clip_to(PlotSegment& s, const Box& b);

// Places a reference label beside its line (inside the panel `area`): of
// the places along the line, on either side of it, the one with the most
// clear space from every line, marker and label already placed, and of
// those the nearest to `preferred` (a pixel x). Returns the label's box.
Box place_label(const PlotSegment& line, double width, double height, const Box& area,
                double preferred, const std::vector<PlotSegment>& lines, const std::vector<Box>& marks);

// Adds to `svg` the clip path `id` of a panel's area: from `left` to the
// panels' right edge, from `top` to `bottom`.
void put_clip(std::string& svg, const char* id, double left, double top, double bottom);

}  // namespace plot_detail
