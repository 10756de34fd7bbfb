// Texts for the standard streams on Windows. The texts are read from
// Windows-1251 (the program's own) or from the system's ANSI code page
// (arguments), whatever the system's pages are, and go out as characters to
// a console, or encoded for a file or a pipe: in the console's or the
// system's OEM code page where that page holds Cyrillic (866 on a Russian
// system, as CharToOemA would give), else in UTF-8. Neither the code page
// nor the console mode is changed.
#include "console_text.h"

#include <windows.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

constexpr UINT PROGRAM_CODE_PAGE = 1251;

// Appends `text` in code page `page` to `out` as UTF-16.
void append_wide(UINT page, std::string_view text, std::wstring& out) {
    // Texts are short; an argument is shown shortened. Longer ones go in parts
    // at line feeds, which no code page splits.
    while (!text.empty()) {
        std::size_t part = text.size();
        if (part > 0x100000) {
            part = text.rfind('\n', 0x100000);
            part = part == std::string_view::npos ? 0x100000 : part + 1;
        }
        const int length = static_cast<int>(part);
        const int wide_length = MultiByteToWideChar(page, 0, text.data(), length, nullptr, 0);
        if (wide_length > 0) {
            const std::size_t at = out.size();
            out.resize(at + static_cast<std::size_t>(wide_length));
            MultiByteToWideChar(page, 0, text.data(), length, &out[at], wide_length);
        }
        text.remove_prefix(part);
    }
}

// Appends UTF-16 `wide` to `out` in code page `page`; a character the page
// lacks takes the page's nearest or default character, as CharToOemA does.
void append_encoded(UINT page, const std::wstring& wide, std::string& out) {
    if (wide.empty()) {
        return;
    }
    const int wide_length = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(page, 0, wide.data(), wide_length, nullptr, 0, nullptr, nullptr);
    if (length > 0) {
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(length));
        WideCharToMultiByte(page, 0, wide.data(), wide_length, &out[at], length, nullptr, nullptr);
    }
}

// True when code page `page` has a byte of its own for every Cyrillic letter.
bool holds_cyrillic(UINT page) {
    if (page == CP_UTF8) {
        return true;
    }
    std::wstring letters;
    for (wchar_t letter = 0x410; letter <= 0x44F; ++letter) {
        letters += letter;
    }
    letters += L"\u0401\u0451";  // Ё ё
    BOOL defaulted = FALSE;
    const int length = WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, letters.data(),
                                           static_cast<int>(letters.size()), nullptr, 0, nullptr,
                                           &defaulted);
    return length > 0 && !defaulted;
}

// The code page of text written to a file or a pipe: the console's, where
// the program has one, else the system's OEM page, where it holds Cyrillic;
// otherwise UTF-8.
UINT redirected_code_page() {
    UINT page = GetConsoleOutputCP();
    if (page == 0) {
        page = GetOEMCP();
    }
    return holds_cyrillic(page) ? page : CP_UTF8;
}

HANDLE handle_of(StandardStream stream) {
    return GetStdHandle(stream == StandardStream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

// True when `stream` is a console, written in characters.
bool is_console(StandardStream stream) {
    static const bool output = [] {
        DWORD mode = 0;
        return GetConsoleMode(handle_of(StandardStream::output), &mode) != 0;
    }();
    static const bool error = [] {
        DWORD mode = 0;
        return GetConsoleMode(handle_of(StandardStream::error), &mode) != 0;
    }();
    return stream == StandardStream::output ? output : error;
}

bool output_lost = false;

// The user's own characters from `from` on made safe to show: a C1 control
// character (U+0080..U+009F), which a terminal may take as a command
// (U+009B as ESC [), becomes '?'. Such characters come from a byte that
// the ANSI code page does not use (0x98 in 1251, 0x81 in 1252) or from
// UTF-8; Windows-1251's own 0x80..0x9F are letters and signs, and stay.
void hide_c1_controls(std::wstring& text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] >= 0x80 && text[i] <= 0x9F) {
            text[i] = L'?';
        }
    }
}

}  // namespace

void append_for_console(StandardStream stream, std::string_view text, TextOrigin origin,
                        ConsoleText& out) {
    const UINT page = origin == TextOrigin::program ? PROGRAM_CODE_PAGE : CP_ACP;
    if (is_console(stream)) {
        const std::size_t before = out.wide.size();
        append_wide(page, text, out.wide);
        if (origin == TextOrigin::user) {
            hide_c1_controls(out.wide, before);
        }
        return;
    }
    static const UINT target = redirected_code_page();
    std::wstring wide;
    append_wide(page, text, wide);
    if (origin == TextOrigin::user) {
        hide_c1_controls(wide, 0);
    }
    append_encoded(target, wide, out.bytes);
}

void write_console_text(StandardStream stream, const ConsoleText& text) {
    if (text.wide.empty()) {
        std::ostream& out = stream == StandardStream::output ? std::cout : std::cerr;
        out.write(text.bytes.data(), static_cast<std::streamsize>(text.bytes.size()));
        return;
    }
    // What printf and the streams hold goes first; then the characters.
    std::cout.flush();
    std::fflush(stdout);
    std::cerr.flush();
    std::fflush(stderr);
    const HANDLE console = handle_of(stream);
    const wchar_t* next = text.wide.data();
    std::size_t left = text.wide.size();
    while (left > 0) {
        const DWORD part = left > 8192 ? 8192 : static_cast<DWORD>(left);
        DWORD written = 0;
        if (!WriteConsoleW(console, next, part, &written, nullptr) || written == 0) {
            output_lost = output_lost || stream == StandardStream::output;
            return;
        }
        next += written;
        left -= written;
    }
}

bool console_output_failed() { return output_lost; }
