// The standard streams on Windows: standard output switched to binary for a
// data file, a console told by its mode.
#include "standard_streams.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

// A closed standard handle does not pass to the program's own files here.
void guard_standard_streams() {}

void pass_standard_output_bytes() {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
}

bool is_terminal(std::FILE* stream) {
    DWORD mode = 0;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}
