// Interrupts on Windows: a console control handler, set once a progress
// line is first shown, erases the line and hands the event on.
#include "interrupts.h"

#include <windows.h>

#include <cstring>

namespace {

// The text that erases the progress line on the console, while there is one.
char erase_text[PROGRESS_ERASE_MOST];
volatile LONG erase_size = 0;
bool erase_handler_set = false;

// Ctrl-C, Ctrl-Break, the console closing: the line erased, then the next
// handler (in the end the system's, which ends the program) takes the event.
BOOL WINAPI erase_progress(DWORD) {
    write_pending_erase();
    return FALSE;
}

}  // namespace

void write_pending_erase() {
    const LONG size = InterlockedCompareExchange(&erase_size, 0, 0);
    if (size > 0) {
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), erase_text, static_cast<DWORD>(size), &written,
                  nullptr);
    }
}

void erase_on_ending_signal(const char* erase, std::size_t size) {
    const std::size_t kept = size < sizeof erase_text ? size : sizeof erase_text;
    std::memcpy(erase_text, erase, kept);
    InterlockedExchange(&erase_size, static_cast<LONG>(kept));
    if (!erase_handler_set) {
        erase_handler_set = SetConsoleCtrlHandler(erase_progress, TRUE) != 0;
    }
}

void nothing_to_erase_on_ending_signal() { InterlockedExchange(&erase_size, 0); }
