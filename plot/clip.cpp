#include "clip.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "scene.h"
#include "xml_text.h"

namespace plot_detail {

namespace {

// The parameters t0 <= t1 in [0, 1] between which the segment's line lies
// in the box (Liang-Barsky); false when a side parallel to it already
// leaves it out. The segment meets the box where t0 <= t1.
bool box_parameters(const PlotSegment& s, const Box& b, double& t0, double& t1) {
    t0 = 0;
    t1 = 1;
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {s.x1 - b.left, b.right - s.x1, s.y1 - b.top, b.bottom - s.y1};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) {
                return false;
            }
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
    }
    return true;
}

// Room kept between a reference label and its line, and the clear space
// around it that placements are ranked by (more is better, up to the last).
constexpr double LABEL_GAP = 3;
constexpr double CLEARANCES[] = {10, 7, 4, 2};
constexpr double LABEL_STEP = 4;  // pixels between the places tried along a line

// True when the segment meets the box.
bool segment_meets(const PlotSegment& s, const Box& b) {
    double t0 = 0, t1 = 0;
    return box_parameters(s, b, t0, t1) && t0 <= t1;
}

}  // namespace

// The part of the segment inside the box, of some length; false when none.
bool clip_to(PlotSegment& s, const Box& b) {
    double t0 = 0, t1 = 0;
    if (!box_parameters(s, b, t0, t1) || !(t0 < t1)) {
        return false;
    }
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    s = {s.x1 + t0 * dx, s.y1 + t0 * dy, s.x1 + t1 * dx, s.y1 + t1 * dy};
    return true;
}

Box place_label(const PlotSegment& line, double width, double height, const Box& area,
                double preferred, const std::vector<PlotSegment>& lines, const std::vector<Box>& marks) {
    const double dx = line.x2 - line.x1, dy = line.y2 - line.y1;
    const double length = std::hypot(dx, dy);
    const double ux = dx / length, uy = dy / length;
    const double nx = -uy, ny = ux;  // a unit normal
    const double extent = std::fabs(nx) * width / 2 + std::fabs(ny) * height / 2;
    const Box inner = area.grown(-2);
    Box best{0, 0, 0, 0};
    int best_rank = -1;
    double best_distance = INFINITY;
    for (double s = 0; s <= length; s += LABEL_STEP) {
        for (const double side : {-1.0, 1.0}) {
            const double cx = line.x1 + ux * s + side * nx * (extent + LABEL_GAP);
            const double cy = line.y1 + uy * s + side * ny * (extent + LABEL_GAP);
            const Box box{cx - width / 2, cy - height / 2, cx + width / 2, cy + height / 2};
            if (box.left < inner.left || box.right > inner.right || box.top < inner.top ||
                box.bottom > inner.bottom) {
                continue;
            }
            int rank = -1;
            for (int k = 0; k < static_cast<int>(std::size(CLEARANCES)); ++k) {
                const Box grown = box.grown(CLEARANCES[k]);
                bool clear = true;
                for (const PlotSegment& other : lines) {
                    clear = clear && !segment_meets(other, grown);
                }
                for (const Box& mark : marks) {
                    clear = clear && !mark.meets(grown);
                }
                if (clear) {
                    rank = static_cast<int>(std::size(CLEARANCES)) - k;
                    break;
                }
            }
            const double distance = std::fabs(cx - preferred);
            if (rank > best_rank || (rank == best_rank && distance < best_distance)) {
                best = box;
                best_rank = rank;
                best_distance = distance;
            }
        }
    }
    return best;
}

void put_clip(std::string& svg, const char* id, double left, double top, double bottom) {
    svg += std::string("<clipPath id=\"") + id + "\"><rect x=\"" + coordinate(left) + "\" y=\"" + coordinate(top) +
           "\" width=\"" + coordinate(RIGHT - left) + "\" height=\"" + coordinate(bottom - top) +
           "\"/></clipPath>\n";
}

}  // namespace plot_detail
