// The two console services the program needs from its platform. One
// implementation per platform: platform_posix.cpp here, and one over
// CharToOemA and _getch where those exist.
#pragma once

#include <cstddef>

// Converts the zero-terminated Windows-1251 `text` into the console's
// character set, writing at most `size` bytes to `out`, zero terminator
// included (requires size >= 1). Text that does not fit is cut at a whole
// character.
void convert_for_console(const char* text, char* out, std::size_t size);

// Waits for one new key press, without echo and without Enter, and leaves
// the console as it was. On POSIX systems, where standard input is not a
// terminal, reads one character of input instead, and end of input ends the
// wait at once; on Windows the key is read from the console itself.
void wait_for_key_press();
