// Console services on Windows: CharToOemA converts the texts from the ANSI
// code page to the console's OEM code page, _getch waits for the key.
// Neither the code page nor the console mode is changed.
#include "platform.h"

#include <windows.h>

#include <conio.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

void convert_for_console(const char* text, char* out, std::size_t size) {
    // The conversion is one byte per byte. CharToOemA takes no length, so a
    // text too long for the buffer goes through the bounded form instead.
    const std::size_t length = std::strlen(text);
    if (length < size) {
        CharToOemA(text, out);
        return;
    }
    CharToOemBuffA(text, out, static_cast<DWORD>(size - 1));
    out[size - 1] = '\0';
}

// Arguments arrive in the ANSI code page, like the program's own texts.
void convert_argument_for_console(const char* text, char* out, std::size_t size) {
    convert_for_console(text, out, size);
}

// A closed standard handle does not pass to the program's own files here.
void guard_standard_streams() {}

std::FILE* create_new_file(const char* name, bool& exists) {
    const int fd = _open(name, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    exists = fd < 0 && errno == EEXIST;
    if (fd < 0) {
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, "wb");
    if (file == nullptr) {
        _close(fd);
        std::remove(name);
    }
    return file;
}

// rename does not replace an existing file on Windows; MoveFileEx does.
bool replace_file(const char* from, const char* to) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0;
}

bool is_directory(const char* name) {
    const DWORD attributes = GetFileAttributesA(name);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void wait_for_key_press() { _getch(); }
