// Texts made ready for the standard streams: converted into the character
// set that the stream's reader takes, the user's own made safe to show, and
// written in the order they were made. One implementation per platform:
// console_text_posix.cpp (the locale's character set, by iconv), and
// console_text_win32.cpp over the Windows code-page and console functions.
#pragma once

#include <string>
#include <string_view>

// The two standard streams that texts go to.
enum class StandardStream { output, error };

// Where a text to be shown comes from.
enum class TextOrigin {
    program,  // the program's own: held in Windows-1251, ASCII included
    user,     // the user's own (an argument), in the set the system hands it in
};

// A text made ready for one standard stream: the bytes of the character set
// that the stream's reader takes, or, on Windows for a stream that is a
// console, its characters as UTF-16 (wide). Texts of any length.
struct ConsoleText {
    std::string bytes;
    std::wstring wide;
};

// Appends `text`, which comes from `origin`, to `out`, converted for
// `stream`. Texts appended one after another read as one.
void append_for_console(StandardStream stream, std::string_view text, TextOrigin origin,
                        ConsoleText& out);

// Writes `text`, made by append_for_console for the same stream, to
// `stream`, after everything written to either standard stream before.
void write_console_text(StandardStream stream, const ConsoleText& text);

// True when a text written straight to a console as standard output was
// lost (the output stream does not see that write, so cannot tell).
bool console_output_failed();
