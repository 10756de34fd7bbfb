// Message texts are written in the sources as readable UTF-8 and held by the
// program in Windows-1251, the code page the console conversion starts from.
// The conversion is made while compiling (messages.cpp): a character that
// the code page lacks stops the build instead of reaching the console as
// garbage.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text_detail {

// The characters beyond ASCII and А..я that the texts may use, with their
// Windows-1251 bytes; the conversion to the console reads the same table.
struct Cp1251Char {
    unsigned long code;
    unsigned char byte;
};
inline constexpr Cp1251Char CP1251_OTHERS[] = {
    {0x401, 0xA8},   // Ё
    {0x451, 0xB8},   // ё
    {0xA0, 0xA0},    // no-break space
    {0xAB, 0xAB},    // «
    {0xBB, 0xBB},    // »
    {0xB0, 0xB0},    // °
    {0xB1, 0xB1},    // ±
    {0xB7, 0xB7},    // ·
    {0x2013, 0x96},  // –
    {0x2014, 0x97},  // —
    {0x2026, 0x85},  // …
    {0x2116, 0xB9},  // №
};

// The Windows-1251 byte of a Unicode code point that is not ASCII.
constexpr char cp1251_byte(unsigned long code) {
    if (code >= 0x410 && code <= 0x44F) {  // А..я
        return static_cast<char>(0xC0 + (code - 0x410));
    }
    for (const Cp1251Char& other : CP1251_OTHERS) {
        if (other.code == code) {
            return static_cast<char>(other.byte);
        }
    }
    throw "a message text holds a character that Windows-1251 lacks";
}

}  // namespace text_detail

// Converts the zero-terminated UTF-8 `utf8` to Windows-1251 into `out`,
// zero terminator included, and returns the count of bytes written before
// the terminator. `out` needs no more room than the UTF-8 text and its
// terminator. Meant for constant evaluation, where a malformed sequence or
// a character outside the code page is a compile error.
constexpr std::size_t cp1251_from_utf8(const char* utf8, char* out) {
    std::size_t o = 0;
    for (std::size_t i = 0; utf8[i] != '\0';) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out[o++] = utf8[i++];
            continue;
        }
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0) {
            throw "a message text is not valid UTF-8";
        }
        unsigned long code = lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {  // the terminator included
                throw "a message text is not valid UTF-8";
            }
            code = (code << 6) | (next & 0x3Fu);
        }
        out[o++] = text_detail::cp1251_byte(code);
        i += length;
    }
    out[o] = '\0';
    return o;
}

// The Unicode code point of a byte of a text held in Windows-1251, or 0 for
// a byte above 0x7F that no text uses.
constexpr unsigned long cp1251_code_point(unsigned char byte) {
    if (byte < 0x80) {
        return byte;
    }
    if (byte >= 0xC0) {
        return 0x410 + (byte - 0xC0ul);
    }
    for (const text_detail::Cp1251Char& other : text_detail::CP1251_OTHERS) {
        if (other.byte == byte) {
            return other.code;
        }
    }
    return 0;
}

// Writes the UTF-8 form of the Windows-1251 `byte` to out[0..2] and returns
// its length; a byte no text uses becomes '?'.
inline std::size_t utf8_of_cp1251(unsigned char byte, char (&out)[3]) {
    unsigned long code = cp1251_code_point(byte);
    code = code == 0 ? '?' : code;
    if (code < 0x80) {
        out[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = static_cast<char>(0xC0 | (code >> 6));
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | (code >> 12));
    out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (code & 0x3F));
    return 3;
}

// Appends the Windows-1251 `text` to `out` as UTF-8, in room made once
// for three bytes a character. For a console that takes UTF-8 this is the
// whole conversion.
inline void append_utf8_from_cp1251(std::string_view text, std::string& out) {
    const std::size_t before = out.size();
    out.resize(before + 3 * text.size());
    char* next = &out[before];
    for (const char byte : text) {
        if (static_cast<unsigned char>(byte) < 0x80) {
            *next++ = byte;
            continue;
        }
        char utf8[3];
        const std::size_t n = utf8_of_cp1251(static_cast<unsigned char>(byte), utf8);
        for (std::size_t k = 0; k < n; ++k) {
            *next++ = utf8[k];
        }
    }
    out.resize(static_cast<std::size_t>(next - out.data()));
}
