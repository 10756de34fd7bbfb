// The console services the program needs from its platform. One
// implementation per platform: platform_posix.cpp, and platform_win32.cpp
// over CharToOemA and _getch.
#pragma once

#include <cstddef>

// Converts the zero-terminated Windows-1251 `text` into the console's
// character set, writing at most `size` bytes to `out`, zero terminator
// included (requires size >= 1). Text that does not fit is cut at a whole
// character.
void convert_for_console(const char* text, char* out, std::size_t size);

// Converts the user's own `text` (a command-line argument, in the character
// set the system hands arguments in) for the console, writing at most `size`
// bytes to `out`, zero terminator included (requires size >= 1).
void convert_argument_for_console(const char* text, char* out, std::size_t size);

// Where standard input, output or error is closed, puts a descriptor there
// that fails every transfer, so the program's own files never take their
// place and lost output is still seen as lost.
void guard_standard_streams();

// Waits for one new key press, without echo and without Enter, and leaves
// the console as it was. On POSIX systems, where standard input is not a
// terminal, reads one character of input instead, and end of input ends the
// wait at once; on Windows the key is read from the console itself.
void wait_for_key_press();
