/*
 * Places the legend entries from left to right in rows, each entry a mark followed by its text.
 * The entries are first measured together to choose where the rows start, then each is cut if
 * needed, wrapped and drawn.
 */
#include "legend.h"

#include <algorithm>

#include "text_metrics.h"
#include "xml_text.h"

namespace plot_detail {

namespace {

// The 36 and 16 are the offsets at which put_legend starts the text after a mark; change both
// together, or entries overlap.
double entry_width(const LegendEntry& entry) {
    return (entry.kind == LegendEntry::stroke ? 36 : 16) + text_width(entry.text, FONT);
}

constexpr double LEGEND_GAP = 18;

}  // namespace

double put_legend(Scene& scene, std::vector<LegendEntry> entries, double left) {
    // Starting one gap below zero leaves gaps only between entries, none after the last.
    double total = -LEGEND_GAP;
    for (const LegendEntry& entry : entries) {
        total += entry_width(entry) + LEGEND_GAP;
    }
    const double page_room = WIDTH - 2 * PAGE_MARGIN;
    double row_start = left;
    if (total <= page_room) {
        // With left 92 and total 850, the row starts at 892 - 850 = 42.
        row_start = std::max(PAGE_MARGIN, std::min(left, WIDTH - PAGE_MARGIN - total));
    }
    const double row_end = WIDTH - PAGE_MARGIN;
    double x = row_start;
    double y = LEGEND_Y;
    for (LegendEntry& entry : entries) {
        // An entry longer than a row (a long typed function) is cut.
        std::vector<std::string> characters = shown_characters(entry.text);
        // At least one character stays, so the loop ends however narrow the row is.
        std::size_t keep = characters.size();
        while (entry_width(entry) > row_end - row_start && keep > 1) {
            entry.text = head_of(characters, --keep);
        }
        // The first entry of a row never wraps, which would leave an empty row above it.
        if (x > row_start && x + entry_width(entry) > row_end) {
            x = row_start;
            y += LEGEND_ROW;
        }
        if (entry.kind == LegendEntry::stroke) {
            put_stroke(scene, entry.style, x, x + 30, y - 4);
            if (entry.with_marker) {
                put_row_marker(scene, entry.style, x + 15, y - 4, "legend-row");
            }
            put_text(scene, x + 36, y, entry.text);
        } else {
            if (entry.kind == LegendEntry::node) {
                put_node(scene, x + 6, y - 4, "legend-node");
            } else if (entry.kind == LegendEntry::node_tick) {
                put_node_tick(scene, x + 6, y - 11, "legend-node-tick");
            } else if (entry.kind == LegendEntry::at_point) {
                put_row_marker(scene, entry.style, x + 6, y - 4, "legend-at-point");
            } else {
                put_sample(scene, x + 6, y - 1, "legend-sample");
            }
            put_text(scene, x + 16, y, entry.text);
        }
        x += entry_width(entry) + LEGEND_GAP;
    }
    return y;
}

}  // namespace plot_detail
