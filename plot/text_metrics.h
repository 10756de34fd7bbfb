// How much room a text of the picture takes: widths from the advance widths
// of DejaVu Sans, the first font the picture asks for. Arial and Liberation
// Sans, which stand in where it is missing, are narrower, so that a box
// measured here holds the text in any of them.
#pragma once

#include <string>

// Vertical extent of a line of text, in units of the font size, from the
// baseline: capitals, accents and superscripts reach TEXT_ASCENT above it,
// descenders TEXT_DESCENT below.
constexpr double TEXT_ASCENT = 0.80;
constexpr double TEXT_DESCENT = 0.24;

// Width in pixels of the UTF-8 `text` at font `size`, regular or bold.
// Characters outside the table count as a full em, which no glyph of the
// fonts in use exceeds. Bytes that are not UTF-8 count one em each.
double text_width(const std::string& text, double size, bool bold = false);
