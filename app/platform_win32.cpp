// Console services on Windows: CharToOemA converts the texts from the ANSI
// code page to the console's OEM code page, _getch waits for the key.
// Neither the code page nor the console mode is changed. The picture file
// is replaced through a temporary file beside it where it is a plain file,
// and written where it stands otherwise (a device, a pipe, a linked file).
#include "platform.h"

#include <windows.h>

#include <conio.h>

#include <cstring>
#include <string>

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

namespace {

FileFault fault_of(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return FileFault::no_folder;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return FileFault::no_permission;
    case ERROR_WRITE_PROTECT:
        return FileFault::read_only;
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_BAD_UNIT:
        return FileFault::no_device;
    case ERROR_IO_DEVICE:
    case ERROR_CRC:
        return FileFault::io_error;
    case ERROR_CANT_RESOLVE_FILENAME:
        return FileFault::link_loop;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return FileFault::no_space;
    case ERROR_FILENAME_EXCED_RANGE:
        return FileFault::name_too_long;
    case ERROR_NO_DATA:
    case ERROR_BROKEN_PIPE:
    case ERROR_PIPE_NOT_CONNECTED:
        return FileFault::no_reader;
    default:
        return FileFault::other;
    }
}

// The folder that holds `path`'s last name, for GetTempFileNameA.
std::string folder_of(const char* path) {
    const std::string name(path);
    const std::size_t cut = name.find_last_of("/\\");
    if (cut == std::string::npos) {
        return name.size() >= 2 && name[1] == ':' ? name.substr(0, 2) : std::string(".");
    }
    const bool root = cut == 0 || (cut == 2 && name[1] == ':');
    return name.substr(0, root ? cut + 1 : cut);
}

// A new file of a short name of its own ("splXXXX.tmp") made in the folder
// of `path`; false, with the fault, when the folder takes none.
bool make_temporary(const char* path, char (&name)[MAX_PATH], FileFault& fault) {
    if (GetTempFileNameA(folder_of(path).c_str(), "spl", 0, name) == 0) {
        fault = fault_of(GetLastError());
        if (fault == FileFault::no_permission) {
            fault = FileFault::folder_closed;
        }
        return false;
    }
    return true;
}

FileFault write_all(HANDLE file, const char* data, std::size_t size) {
    while (size > 0) {
        const DWORD part = size > 0x100000 ? 0x100000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file, data, part, &written, nullptr)) {
            return fault_of(GetLastError());
        }
        if (written == 0) {
            return FileFault::other;
        }
        data += written;
        size -= written;
    }
    return FileFault::none;
}

// What stands at `path`. `file` is left open for writing where it exists
// and is not to be replaced (a device, a pipe, a linked file); else closed.
enum class Kind { missing, replaced, written_in_place };

FileFault open_target(const char* path, Kind& kind, HANDLE& file) {
    file = INVALID_HANDLE_VALUE;
    if (path[0] == '\0') {
        return FileFault::empty_name;
    }
    const HANDLE opened = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) {
            kind = Kind::missing;
            return FileFault::none;
        }
        const DWORD attributes = GetFileAttributesA(path);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return FileFault::is_folder;
        }
        return fault_of(error);
    }
    // A device or a pipe, a file with other hard links, or one reached
    // through a link is written where it is; only a plain file is replaced.
    BY_HANDLE_FILE_INFORMATION information;
    const DWORD attributes = GetFileAttributesA(path);
    const bool plain = GetFileType(opened) == FILE_TYPE_DISK &&
                       GetFileInformationByHandle(opened, &information) &&
                       information.nNumberOfLinks == 1 && attributes != INVALID_FILE_ATTRIBUTES &&
                       (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    if (plain) {
        CloseHandle(opened);
        kind = Kind::replaced;
        return FileFault::none;
    }
    kind = Kind::written_in_place;
    file = opened;
    return FileFault::none;
}

}  // namespace

FileFault check_picture_target(const char* path) {
    Kind kind = Kind::missing;
    HANDLE file = INVALID_HANDLE_VALUE;
    const FileFault fault = open_target(path, kind, file);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    }
    if (fault != FileFault::none || kind == Kind::written_in_place) {
        return fault;
    }
    char name[MAX_PATH];
    FileFault folder = FileFault::none;
    if (!make_temporary(path, name, folder)) {
        return folder;
    }
    DeleteFileA(name);
    return FileFault::none;
}

FileFault write_picture_target(const char* path, const char* data, std::size_t size) {
    Kind kind = Kind::missing;
    HANDLE file = INVALID_HANDLE_VALUE;
    FileFault fault = open_target(path, kind, file);
    if (fault != FileFault::none) {
        return fault;
    }
    if (kind == Kind::written_in_place) {
        fault = write_all(file, data, size);
        if (fault == FileFault::none && GetFileType(file) == FILE_TYPE_DISK && !SetEndOfFile(file)) {
            fault = fault_of(GetLastError());
        }
        CloseHandle(file);
        return fault;
    }
    char name[MAX_PATH];
    if (!make_temporary(path, name, fault)) {
        return fault;
    }
    file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        fault = fault_of(GetLastError());
    } else {
        fault = write_all(file, data, size);
        if (fault == FileFault::none && !FlushFileBuffers(file)) {
            fault = fault_of(GetLastError());
        }
        CloseHandle(file);
    }
    // ReplaceFileA keeps the old file's attributes and permissions.
    if (fault == FileFault::none && kind == Kind::replaced &&
        !ReplaceFileA(path, name, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) &&
        !MoveFileExA(name, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        fault = fault_of(GetLastError());
    }
    if (fault == FileFault::none && kind == Kind::missing &&
        !MoveFileExA(name, path, MOVEFILE_WRITE_THROUGH)) {
        fault = fault_of(GetLastError());
    }
    if (fault != FileFault::none) {
        DeleteFileA(name);
    }
    return fault;
}

// Windows has no file-size signal: a write past a quota simply fails.
void prepare_process_limits() {}

void wait_for_key_press() { _getch(); }
