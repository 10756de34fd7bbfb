// What a signal that ends the program (Ctrl-C and the like) cleans up
// first: the progress line on standard error erased, and on POSIX systems a
// temporary output file removed. It knows neither the messages nor what the
// files hold. One implementation per platform: interrupts_posix.cpp, and
// interrupts_win32.cpp over the console's control handlers.
#pragma once

#include <cstddef>

// The longest text that erase_on_ending_signal keeps.
constexpr std::size_t PROGRESS_ERASE_MOST = 64;

// From now on, until nothing_to_erase_on_ending_signal, a signal that ends
// the program at the user's word (Ctrl-C, Ctrl-\, a hang-up, a kill; on
// Windows Ctrl-C, Ctrl-Break and the console's closing) or a pipe's reader
// leaving first writes the `size` bytes of `erase` (ASCII, at most
// PROGRESS_ERASE_MOST) to standard error, as they are, and then ends the
// program as that signal would have: the exit status shows it. Signals the
// program was started with ignored, or handled by someone else, are left
// so.
void erase_on_ending_signal(const char* erase, std::size_t size);

// No line to erase any more.
void nothing_to_erase_on_ending_signal();

#if defined(_WIN32)

// Writes the text given to erase_on_ending_signal, while there is one, to
// standard error now: for a writer that ends the program itself after a
// Ctrl-C it took over.
void write_pending_erase();

#else

#include <signal.h>

#include <string>

// Holds the interrupts back while it lives, so that a temporary file is
// never made, nor a progress line shown, without the handler knowing it.
class InterruptsHeld {
public:
    InterruptsHeld();
    ~InterruptsHeld();
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
    sigset_t before_;
};

// From now on an interrupt removes `name` (at most 31 bytes) in the open
// folder `folder` before the program ends, the progress line erased first.
// Called with the interrupts held back.
void remove_on_interrupt(int folder, const std::string& name);

// The temporary file is renamed or removed: nothing to remove any more.
void nothing_to_remove_on_interrupt();

#endif
