// Output files on Windows: a plain file is replaced through a temporary
// file beside it, anything else (a device, a pipe, a linked file) is
// written where it stands.
#include "output_target.h"
#include "interrupts.h"

#include <windows.h>

#include <cstring>
#include <string>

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

// Set by the console's Ctrl-C handler while a temporary file is written:
// the writer then removes the file and ends the program as Ctrl-C would
// have, between two chunks.
volatile LONG interrupted = 0;

BOOL WINAPI note_interrupt(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        InterlockedExchange(&interrupted, 1);
        return TRUE;
    }
    return FALSE;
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

// After a Ctrl-C: the temporary file closed and removed, and the program
// ended as Ctrl-C ends it.
void end_if_interrupted(HANDLE file, const char* temporary) {
    if (InterlockedCompareExchange(&interrupted, 0, 0) != 0) {
        CloseHandle(file);
        DeleteFileA(temporary);
        write_pending_erase();
        ExitProcess(STATUS_CONTROL_C_EXIT);
    }
}

// Writes what `produce` makes to `file`; the first fault met. With
// `temporary`, a Ctrl-C between two chunks removes that file and ends the
// program.
FileFault write_produced(HANDLE file, const ContentProducer& produce, const char* temporary) {
    FileFault fault = FileFault::none;
    produce([&](const char* data, std::size_t size) {
        if (temporary != nullptr) {
            end_if_interrupted(file, temporary);
        }
        if (fault == FileFault::none) {
            fault = write_all(file, data, size);
        }
        return fault == FileFault::none;
    });
    return fault;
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

// A file or folder by its identity: the volume's serial number and the
// file's index on it, the same by every name and link that reaches it.
struct FileIdentity {
    DWORD volume = 0;
    DWORD index_high = 0;
    DWORD index_low = 0;
    bool operator==(const FileIdentity& other) const {
        return volume == other.volume && index_high == other.index_high &&
               index_low == other.index_low;
    }
};

// What stands at `path`, its links followed: a regular file (with its
// identity), a folder (the same), something else, or nothing.
enum class Standing { missing, regular, folder, other };

Standing identify(const char* path, FileIdentity& identity) {
    // No right to read or write is asked: only the file's information.
    const HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_FILE_NOT_FOUND ? Standing::missing : Standing::other;
    }
    BY_HANDLE_FILE_INFORMATION information;
    Standing standing = Standing::other;
    if (GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &information)) {
        identity = {information.dwVolumeSerialNumber, information.nFileIndexHigh,
                    information.nFileIndexLow};
        standing = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Standing::folder
                                                                                  : Standing::regular;
    }
    CloseHandle(file);
    return standing;
}

// Appends `name`, in the system's ANSI code page, to `out` as UTF-16.
void append_wide_name(const char* name, std::wstring& out) {
    const int length = static_cast<int>(std::strlen(name));
    if (length == 0) {
        return;
    }
    const int wide_length = MultiByteToWideChar(CP_ACP, 0, name, length, nullptr, 0);
    if (wide_length > 0) {
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(wide_length));
        MultiByteToWideChar(CP_ACP, 0, name, length, &out[at], wide_length);
    }
}

// The folder of a name not yet made, by its identity, and the name's last
// part in upper case (names differ on Windows by more than case only).
bool new_file_place(const char* path, FileIdentity& folder, std::wstring& leaf) {
    char full[MAX_PATH];
    char* last = nullptr;
    const DWORD length = GetFullPathNameA(path, MAX_PATH, full, &last);
    if (length == 0 || length >= MAX_PATH || last == nullptr || last == full) {
        return false;
    }
    append_wide_name(last, leaf);
    CharUpperBuffW(&leaf[0], static_cast<DWORD>(leaf.size()));
    // The folder keeps its separator where it is a drive's root ("C:\").
    const bool root = last - full == 3 && full[1] == ':';
    const std::string folder_name(full, static_cast<std::size_t>(last - full - (root ? 0 : 1)));
    return identify(folder_name.c_str(), folder) == Standing::folder;
}

}  // namespace

bool same_regular_file(const char* a, const char* b) {
    FileIdentity first;
    FileIdentity second;
    const Standing standing = identify(a, first);
    if (standing != identify(b, second)) {
        return false;
    }
    if (standing == Standing::regular) {
        return first == second;
    }
    std::wstring first_leaf;
    std::wstring second_leaf;
    return standing == Standing::missing && new_file_place(a, first, first_leaf) &&
           new_file_place(b, second, second_leaf) && first == second && first_leaf == second_leaf;
}

FileFault check_output_target(const char* path) {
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

FileFault write_output_target(const char* path, const ContentProducer& produce) {
    Kind kind = Kind::missing;
    HANDLE file = INVALID_HANDLE_VALUE;
    FileFault fault = open_target(path, kind, file);
    if (fault != FileFault::none) {
        return fault;
    }
    if (kind == Kind::written_in_place) {
        fault = write_produced(file, produce, nullptr);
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
        SetConsoleCtrlHandler(note_interrupt, TRUE);
        try {
            fault = write_produced(file, produce, name);
        } catch (...) {
            // The content could not be made (memory ran out): no file is left.
            SetConsoleCtrlHandler(note_interrupt, FALSE);
            CloseHandle(file);
            DeleteFileA(name);
            throw;
        }
        SetConsoleCtrlHandler(note_interrupt, FALSE);
        end_if_interrupted(file, name);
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

