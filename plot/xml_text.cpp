#include "xml_text.h"

#include <cstdio>
#include <locale>
#include <sstream>

namespace plot_detail {

std::string number(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A coordinate of a text or a frame: two decimals at most, no trailing zeros.
std::string coordinate(double value) {
    std::string text = number(value);
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

// A value as the program prints it: six significant digits, shortest form.
std::string as_printed(double value) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << value;
    return text.str();
}

std::string xml_text(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        escaped += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    }
    return escaped;
}

namespace {

// Length in bytes of the well-formed UTF-8 character at text[at] that an
// XML document may hold, or 0: no overlong form, no surrogate, nothing
// beyond U+10FFFF, not U+FFFE or U+FFFF.
std::size_t utf8_length(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const std::size_t length = lead < 0x80                  ? 1
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                                                             : 0;
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    if (length == 1) {
        return 1;
    }
    unsigned long code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(at + k) & 0x3F);
    }
    const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid = code >= least[length] && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF) &&
                       code != 0xFFFE && code != 0xFFFF;
    return valid ? length : 0;
}

}  // namespace

// The characters of a name the user gave (a file's), each a string: UTF-8
// characters as they are, control characters and bytes that are not UTF-8
// as \xNN, which an SVG document can hold.
std::vector<std::string> shown_characters(const std::string& name) {
    std::vector<std::string> characters;
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = utf8_length(name, at);
        const unsigned char byte = static_cast<unsigned char>(name[at]);
        if (length == 0 || byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            characters.emplace_back(escaped);
            ++at;
        } else {
            characters.push_back(name.substr(at, length));
            at += length;
        }
    }
    return characters;
}

// The first `most` characters and an ellipsis, or all of them.
std::string head_of(const std::vector<std::string>& characters, std::size_t most) {
    std::string text;
    for (std::size_t i = 0; i < characters.size() && i < most; ++i) {
        text += characters[i];
    }
    return characters.size() > most ? text + "…" : text;
}

// An ellipsis and the last `most` characters (a file's own name is at its
// end), or all of them.
std::string tail_of(const std::vector<std::string>& characters, std::size_t most) {
    if (characters.size() <= most) {
        return head_of(characters, most);
    }
    std::string text = "…";
    for (std::size_t i = characters.size() - most; i < characters.size(); ++i) {
        text += characters[i];
    }
    return text;
}

// `pattern` with each {name} of `values` replaced by its value.
std::string fill(const char* pattern, const std::vector<std::pair<const char*, std::string>>& values) {
    std::string text;
    for (const char* p = pattern; *p != '\0'; ++p) {
        bool replaced = false;
        if (*p == '{') {
            for (const auto& [name, value] : values) {
                const std::size_t length = std::char_traits<char>::length(name);
                if (std::char_traits<char>::compare(p + 1, name, length) == 0 && p[1 + length] == '}') {
                    text += value;
                    p += length + 1;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) {
            text += *p;
        }
    }
    return text;
}

}  // namespace plot_detail
