// The wait for one key at the end of a typed run. One implementation per
// platform: key_wait_posix.cpp (the terminal in non-canonical mode for one
// key) and key_wait_win32.cpp (_getch).
#pragma once

// Waits for one new key press, without echo and without Enter, and leaves
// the console as it was. On POSIX systems, where standard input is not a
// terminal, reads one character of input instead, and end of input ends the
// wait at once; on Windows the key is read from the console itself.
void wait_for_key_press();
