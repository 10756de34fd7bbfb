/*
 * Measures a line of text without a font at hand, by adding up advance widths kept in tables.
 * text_width walks the UTF-8 bytes, next_code turns them into code points and reports how many
 * bytes it used, and advance looks up the width of each. Malformed bytes and characters without an
 * entry still count, at a full em, so no input stops the measurement.
 */
#include "text_metrics.h"

#include <cstddef>

namespace {

// Advance widths of DejaVu Sans Book and Bold in thousandths of an em, read
// from the fonts' horizontal metrics.
// Book and Bold: U+0020..U+007E, then U+0410..U+044F.
constexpr unsigned short REGULAR_ASCII[95] = {
    318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361, 318, 337,
    636, 636, 636, 636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531,
    1000, 684, 686, 698, 770, 632, 575, 775, 752, 295, 295, 656, 557, 863, 748, 787,
    603, 787, 695, 635, 611, 732, 684, 989, 685, 611, 685, 390, 337, 390, 838, 500,
    500, 613, 635, 550, 635, 615, 352, 635, 634, 278, 278, 579, 278, 974, 634, 612,
    635, 635, 411, 521, 392, 634, 592, 818, 592, 592, 525, 636, 337, 636, 838,
};
constexpr unsigned short REGULAR_CYRILLIC[64] = {
    684, 686, 686, 610, 781, 632, 1077, 641, 748, 748, 710, 752, 863, 752, 787, 752,
    603, 698, 611, 609, 861, 685, 776, 686, 1069, 1094, 833, 882, 686, 698, 1080, 695,
    613, 617, 589, 525, 691, 615, 901, 532, 650, 650, 604, 639, 754, 654, 612, 654,
    635, 550, 583, 592, 855, 592, 681, 591, 915, 942, 707, 790, 589, 549, 842, 602,
};
constexpr unsigned short BOLD_ASCII[95] = {
    348, 456, 521, 838, 696, 1002, 872, 306, 457, 457, 523, 838, 380, 415, 380, 365,
    696, 696, 696, 696, 696, 696, 696, 696, 696, 696, 400, 400, 838, 838, 838, 580,
    1000, 774, 762, 734, 830, 683, 683, 821, 837, 372, 372, 775, 637, 995, 837, 850,
    733, 850, 770, 720, 682, 812, 774, 1103, 771, 724, 725, 457, 365, 457, 838, 500,
    500, 675, 716, 593, 716, 678, 435, 716, 712, 343, 343, 665, 343, 1042, 712, 687,
    716, 716, 493, 595, 478, 712, 652, 924, 645, 652, 582, 712, 365, 712, 838,
};
constexpr unsigned short BOLD_CYRILLIC[64] = {
    774, 762, 762, 637, 891, 683, 1224, 710, 837, 837, 817, 831, 995, 837, 850, 837,
    733, 734, 682, 771, 992, 771, 928, 808, 1235, 1326, 939, 1036, 762, 734, 1174, 770,
    675, 698, 633, 522, 808, 678, 995, 581, 701, 701, 679, 732, 817, 691, 687, 691,
    716, 593, 580, 652, 992, 645, 741, 687, 1062, 1105, 751, 904, 632, 593, 972, 642,
};

// One character outside the two contiguous ranges, with its widths in thousandths of an em like
// the tables above.
struct Advance {
    char32_t code;
    unsigned short regular;
    unsigned short bold;
};

// The other characters the picture's texts use.
constexpr Advance OTHERS[] = {
    {0x0401, 632, 683},  {0x0451, 615, 678},  {0x2014, 1000, 1000}, {0x2013, 500, 500},
    {0x2212, 838, 838},  {0x2026, 1000, 1000}, {0x2074, 401, 438},  {0x00B3, 401, 438},
    {0x00B2, 401, 438},  {0x00B7, 318, 380},  {0x00D7, 838, 838},   {0x00AB, 612, 646},
    {0x00BB, 612, 646},  {0x25B2, 769, 769},  {0x2264, 838, 838},   {0x2265, 838, 838},
};

constexpr unsigned short FULL_EM = 1000;

// The range tables are indexed by the distance from their first character: A is 0x41 - 0x20 = 33,
// which gives 684 regular and 774 bold. The few others are searched one by one.
unsigned short advance(char32_t code, bool bold) {
    if (code >= 0x20 && code <= 0x7E) {
        return (bold ? BOLD_ASCII : REGULAR_ASCII)[code - 0x20];
    }
    if (code >= 0x410 && code <= 0x44F) {
        return (bold ? BOLD_CYRILLIC : REGULAR_CYRILLIC)[code - 0x410];
    }
    for (const Advance& other : OTHERS) {
        if (other.code == code) {
            return bold ? other.bold : other.regular;
        }
    }
    return FULL_EM;
}

// The code point that starts at text[at] and its length in bytes; a byte
// that does not start a well-formed sequence is taken alone, as U+FFFD.
char32_t next_code(const std::string& text, std::size_t at, std::size_t& length) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for ASCII in the test
    // below; the cast prevents that.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // Set before any return, so that a malformed sequence moves the caller on by one byte.
    length = 1;
    if (lead < 0x80) {
        return lead;
    }
    // The number of continuation bytes the lead announces. A stray continuation byte, 0x80 to
    // 0xBF, gives 0 and is rejected next, as is a sequence cut off by the end of the text.
    const std::size_t count = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (count == 0 || at + count >= text.size()) {
        return 0xFFFD;
    }
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
    // continuation bytes. For E2 81 B4 the code grows from 0x2 to 0x81 to 0x2074, the superscript
    // four.
    char32_t code = lead & (0x3F >> count);
    for (std::size_t k = 1; k <= count; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        code = (code << 6) | (byte(at + k) & 0x3F);
    }
    // Claimed only once all continuation bytes have passed, so a bad one is looked at again as a
    // start of its own.
    length = count + 1;
    return code;
}

}  // namespace

double text_width(const std::string& text, double size, bool bold) {
    // Whole thousandths add up exactly, and rounding enters only in the final division.
    unsigned long thousandths = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 1;
        thousandths += advance(next_code(text, at, length), bold);
        at += length;
    }
    // For "h⁴" in regular at size 12: 634 + 401 = 1035 thousandths, so 12.42 pixels.
    return static_cast<double>(thousandths) / 1000.0 * size;
}
