// The picture's numbers and texts as they go into the document: numbers
// and coordinates, XML escapes, the characters of a name the user gave, and
// the templates' {name} places filled in.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace plot_detail {

// `value` with `decimals` digits after the point.
std::string number(double value, int decimals = 2);

// A coordinate of a text or a frame: two decimals at most, no trailing zeros.
std::string coordinate(double value);

// A value as the program prints it: six significant digits, shortest form.
std::string as_printed(double value);

// `text` with &, < and > escaped for an XML document.
std::string xml_text(const std::string& text);

// The characters of a name the user gave (a file's), each a string: UTF-8
// characters as they are, control characters and bytes that are not UTF-8
// as \xNN, which an SVG document can hold.
std::vector<std::string> shown_characters(const std::string& name);

// The first `most` characters and an ellipsis, or all of them.
std::string head_of(const std::vector<std::string>& characters, std::size_t most);

// An ellipsis and the last `most` characters (a file's own name is at its
// end), or all of them.
std::string tail_of(const std::vector<std::string>& characters, std::size_t most);

// `pattern` with each {name} of `values` replaced by its value.
std::string fill(const char* pattern, const std::vector<std::pair<const char*, std::string>>& values);

}  // namespace plot_detail
