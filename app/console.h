// Console output shared by every stage: the message texts go out through
// print_text, converted from Windows-1251 to the console's character set.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

// Size of the stack buffer that holds one converted message, terminator included.
constexpr std::size_t MESSAGE_BUFFER_SIZE = 152;

// Converts `text` (Windows-1251, zero-terminated, at most
// MESSAGE_BUFFER_SIZE - 1 bytes) for the console and writes it to the
// standard output stream. Never writes past its buffer.
void print_text(const char* text);

// Writes a text of several lines, each at most MESSAGE_BUFFER_SIZE - 1
// bytes long with its line feed, one print_text per line.
void print_text_lines(const char* text);

// The same for a refusal, written to the standard error stream instead.
void print_error_text(const char* text);

// Writes `before`, then the user's own `argument` (as typed, in the
// system's character set, shortened, with control characters shown as '?'
// and an empty one as `""`), then `after` to the standard error stream.
// `before` and `after` are message texts as for print_text.
void print_error_with_argument(const char* before, const char* argument, const char* after);

// Writes the message text `text` to the standard error stream with its
// placeholders {1} .. {9} filled by `arguments`: numbers and names the
// program formed, or the user's own text as typed (shown as
// print_error_with_argument shows it).
void print_error_filled(const char* text, std::initializer_list<std::string> arguments);

// The same to the standard output stream.
void print_filled(const char* text, std::initializer_list<std::string> arguments);

// Flushes both standard output streams and tells whether everything written
// to standard output so far reached it.
bool standard_output_complete();

// Flushes everything written so far and waits for one key press (see
// wait_for_key_press in platform.h).
void wait_for_key();
