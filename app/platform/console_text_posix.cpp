// Texts for the standard streams on POSIX systems, converted into the
// character set that the user's locale names for the terminal (UTF-8 by the
// program itself, any other set with iconv); the user's own shown safely.
#include "console_text.h"
#include "text.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr char SOURCE_CHARSET[] = "CP1251";
const iconv_t NO_CONVERTER = reinterpret_cast<iconv_t>(-1);

// The locale name that LC_CTYPE takes from the environment: LC_ALL, then
// LC_CTYPE, then LANG, the first one set and not empty; "C" for none.
const char* ctype_locale_name() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* const value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "C";
}

// True for a locale name whose texts go out in UTF-8 whatever the locale
// holds: C and POSIX (plain ASCII cannot hold the texts) and a name whose
// character set is UTF-8 in any spelling (utf8, UTF-8). Either way no
// converter is needed, nor the locale's data.
bool written_in_utf8(const char* name) {
    if (std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0) {
        return true;
    }
    const char* charset = std::strchr(name, '.');
    if (charset == nullptr) {
        return false;
    }
    std::string normalised;
    for (++charset; *charset != '\0' && *charset != '@'; ++charset) {
        if (*charset != '-' && *charset != '_') {
            normalised += static_cast<char>(std::tolower(static_cast<unsigned char>(*charset)));
        }
    }
    return normalised == "utf8";
}

// The character set of LC_CTYPE as the C library resolves it from LC_ALL,
// LC_CTYPE and LANG, found without touching the process's own locale (so
// numbers keep their full stop). Empty where the program writes UTF-8
// itself: for a UTF-8 locale, and for one whose set cannot hold the texts
// (plain ASCII) or that does not exist. Found once; the locale cannot
// change while the program runs.
const std::string& locale_charset() {
    static const std::string charset = [] {
        if (written_in_utf8(ctype_locale_name())) {
            return std::string();
        }
        const locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
        if (user == static_cast<locale_t>(0)) {
            return std::string();
        }
        std::string name = nl_langinfo_l(CODESET, user);
        freelocale(user);
        return name == "UTF-8" || name == "ANSI_X3.4-1968" ? std::string() : name;
    }();
    return charset;
}

// Opens a converter from the program's texts to the locale's character
// set; none where the program writes UTF-8 itself.
iconv_t open_locale_converter() {
    const std::string& charset = locale_charset();
    return charset.empty() ? NO_CONVERTER : iconv_open(charset.c_str(), SOURCE_CHARSET);
}

// ---- The user's own text -----------------------------------------------------

// A C1 control character (U+0080..U+009F): a terminal may take one as a
// command (U+009B as ESC [), so none is shown as it stands.
bool is_c1_control(unsigned long code) { return code >= 0x80 && code <= 0x9F; }

// The length of the well-formed UTF-8 character at text[i] (not ASCII) and
// its code point; 0 where no well-formed character begins there (a stray
// continuation byte, an overlong form, a surrogate, a cut sequence).
std::size_t utf8_character(std::string_view text, std::size_t i, unsigned long& code) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The second byte's range narrows after E0, ED, F0 and F4.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    if (length == 0 || i + length > text.size()) {
        return 0;
    }
    code = lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
            return 0;
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    return length;
}

// Appends the user's UTF-8 `text` as a UTF-8 terminal should show it: a
// C1 control character, or a byte that begins no well-formed character
// (raw 0x80..0x9F among them), as '?'.
void append_shown_utf8(std::string_view text, std::string& out) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            out += text[i++];
            continue;
        }
        unsigned long code = 0;
        const std::size_t length = utf8_character(text, i, code);
        if (length == 0 || is_c1_control(code)) {
            out += '?';
            i += length == 0 ? 1 : length;
            continue;
        }
        out.append(text, i, length);
        i += length;
    }
}

// Appends the user's `text`, in the locale's character set, decoded by
// `cd` (to UTF-32LE) one character at a time: a character that decodes to
// a C1 control, and a byte that the set does not read, as '?'; every other
// character as it stands (in Windows-1251 and KOI8-R the bytes 0x80..0x9F
// are letters, signs and lines).
void append_shown_in_charset(iconv_t cd, std::string_view text, std::string& out) {
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    while (in_left > 0) {
        unsigned char code[4];
        char* next = reinterpret_cast<char*>(code);
        std::size_t room = sizeof code;
        const char* const begin = in;
        const bool whole = iconv(cd, &in, &in_left, &next, &room) != static_cast<std::size_t>(-1);
        const auto taken = static_cast<std::size_t>(in - begin);
        if (room == 0) {  // one character
            const unsigned long point = code[0] | (code[1] << 8) | (code[2] << 16) |
                                        (static_cast<unsigned long>(code[3]) << 24);
            if (is_c1_control(point)) {
                out += '?';
            } else {
                out.append(begin, taken);
            }
            continue;
        }
        if (whole || taken > 0) {  // bytes that only shift the set's state
            out.append(begin, taken);
            continue;
        }
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        out += '?';
        ++in;
        --in_left;
    }
}

// Appends the user's own `text` made safe to show: see the two above.
void append_user_text(std::string_view text, std::string& out) {
    static const iconv_t decoder = locale_charset().empty()
                                       ? NO_CONVERTER
                                       : iconv_open("UTF-32LE", locale_charset().c_str());
    if (decoder == NO_CONVERTER) {
        append_shown_utf8(text, out);
        return;
    }
    append_shown_in_charset(decoder, text, out);
}

// Appends `text` converted by `cd` to `out`, in pieces of any count. False
// when a character has no place in the target set; what was appended is
// then to be dropped. The converter is kept between texts; one that stopped
// early is put back to its initial state.
bool convert_with(iconv_t cd, std::string_view text, std::string& out) {
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    char piece[256];
    while (true) {
        char* next = piece;
        std::size_t out_left = sizeof piece;
        const bool whole = iconv(cd, &in, &in_left, &next, &out_left) != static_cast<std::size_t>(-1);
        const int error = errno;
        out.append(piece, static_cast<std::size_t>(next - piece));
        if (whole) {
            return true;
        }
        if (error != E2BIG) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);  // forget the half-converted character
            return false;
        }
    }
}

}  // namespace

void append_for_console(StandardStream, std::string_view text, TextOrigin origin, ConsoleText& out) {
    // Arguments arrive in the locale's own character set, the console's.
    if (origin == TextOrigin::user) {
        append_user_text(text, out.bytes);
        return;
    }
    // The converter is opened on first use and kept for the run; the locale
    // cannot change while the program runs. A UTF-8 console, and any whose
    // set cannot hold the texts, gets UTF-8 written by the program itself.
    static const iconv_t locale_converter = open_locale_converter();
    const std::size_t before = out.bytes.size();
    if (locale_converter != NO_CONVERTER && convert_with(locale_converter, text, out.bytes)) {
        return;
    }
    out.bytes.resize(before);
    append_utf8_from_cp1251(text, out.bytes);
}

// The output stream writes through the C stream's buffer (the two are
// synchronised), and std::cerr is tied to std::cout: the order holds.
void write_console_text(StandardStream stream, const ConsoleText& text) {
    std::ostream& out = stream == StandardStream::output ? std::cout : std::cerr;
    out.write(text.bytes.data(), static_cast<std::streamsize>(text.bytes.size()));
}

// Every text goes through the output stream, which sees its own failures.
bool console_output_failed() { return false; }
