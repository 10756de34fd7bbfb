// Message texts are written in the sources as readable UTF-8 and held by the
// program in Windows-1251, the code page the console conversion starts from.
// cp1251() makes that conversion while compiling: a character that the code
// page lacks stops the build instead of reaching the console as garbage.
#pragma once

#include <cstddef>

// A zero-terminated Windows-1251 text in an array as long as its UTF-8
// source (one byte per character never needs more room than UTF-8).
template <std::size_t N>
struct Cp1251Text {
    char bytes[N];
    constexpr operator const char*() const { return bytes; }
};

namespace text_detail {

// The Windows-1251 byte of a Unicode code point that is not ASCII.
constexpr char cp1251_byte(unsigned long code) {
    if (code >= 0x410 && code <= 0x44F) {  // А..я
        return static_cast<char>(0xC0 + (code - 0x410));
    }
    switch (code) {
    case 0x401: return static_cast<char>(0xA8);   // Ё
    case 0x451: return static_cast<char>(0xB8);   // ё
    case 0xA0: return static_cast<char>(0xA0);    // no-break space
    case 0xAB: return static_cast<char>(0xAB);    // «
    case 0xBB: return static_cast<char>(0xBB);    // »
    case 0xB0: return static_cast<char>(0xB0);    // °
    case 0xB1: return static_cast<char>(0xB1);    // ±
    case 0xB7: return static_cast<char>(0xB7);    // ·
    case 0x2013: return static_cast<char>(0x96);  // –
    case 0x2014: return static_cast<char>(0x97);  // —
    case 0x2026: return static_cast<char>(0x85);  // …
    case 0x2116: return static_cast<char>(0xB9);  // №
    default: break;
    }
    throw "a message text holds a character that Windows-1251 lacks";
}

}  // namespace text_detail

// Converts the UTF-8 literal `utf8` to Windows-1251. Meant for constexpr
// variables, where a malformed sequence or a character outside the code
// page is a compile error.
template <std::size_t N>
constexpr Cp1251Text<N> cp1251(const char (&utf8)[N]) {
    Cp1251Text<N> out{};
    std::size_t o = 0;
    for (std::size_t i = 0; i + 1 < N;) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.bytes[o++] = utf8[i++];
            continue;
        }
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || i + length >= N) {
            throw "a message text is not valid UTF-8";
        }
        unsigned long code = lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                throw "a message text is not valid UTF-8";
            }
            code = (code << 6) | (next & 0x3F);
        }
        out.bytes[o++] = text_detail::cp1251_byte(code);
        i += length;
    }
    return out;
}
