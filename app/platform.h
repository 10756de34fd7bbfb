// The console services the program needs from its platform. One
// implementation per platform: platform_posix.cpp, and platform_win32.cpp
// over CharToOemA and _getch.
#pragma once

#include <cstddef>
#include <cstdio>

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

// Creates the file `name` for writing in binary, only if nothing stands
// under that name yet. Returns nullptr when it cannot, with `exists` telling
// whether that was because the name was taken.
std::FILE* create_new_file(const char* name, bool& exists);

// Puts the file `from` in the place of `to`, replacing a file there.
bool replace_file(const char* from, const char* to);

// True when `name` names an existing folder.
bool is_directory(const char* name);

// Waits for one new key press, without echo and without Enter, and leaves
// the console as it was. On POSIX systems, where standard input is not a
// terminal, reads one character of input instead, and end of input ends the
// wait at once; on Windows the key is read from the console itself.
void wait_for_key_press();
