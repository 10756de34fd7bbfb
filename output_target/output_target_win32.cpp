// Console services on Windows. The texts are read from Windows-1251 (the
// program's own) or from the system's ANSI code page (arguments), whatever
// the system's pages are, and go out as characters to a console, or encoded
// for a file or a pipe: in the console's or the system's OEM code page where
// that page holds Cyrillic (866 on a Russian system, as CharToOemA would
// give), else in UTF-8. Neither the code page nor the console mode is
// changed; _getch waits for the key. The picture file is replaced through a
// temporary file beside it where it is a plain file, and written where it
// stands otherwise (a device, a pipe, a linked file).
#include "output_target.h"

#include <windows.h>

#include <conio.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

constexpr UINT PROGRAM_CODE_PAGE = 1251;

// Appends `text` in code page `page` to `out` as UTF-16.
void append_wide(UINT page, std::string_view text, std::wstring& out) {
    // Texts are short; an argument is shown shortened. Longer ones go in parts
    // at line feeds, which no code page splits.
    while (!text.empty()) {
        std::size_t part = text.size();
        if (part > 0x100000) {
            part = text.rfind('\n', 0x100000);
            part = part == std::string_view::npos ? 0x100000 : part + 1;
        }
        const int length = static_cast<int>(part);
        const int wide_length = MultiByteToWideChar(page, 0, text.data(), length, nullptr, 0);
        if (wide_length > 0) {
            const std::size_t at = out.size();
            out.resize(at + static_cast<std::size_t>(wide_length));
            MultiByteToWideChar(page, 0, text.data(), length, &out[at], wide_length);
        }
        text.remove_prefix(part);
    }
}

// Appends UTF-16 `wide` to `out` in code page `page`; a character the page
// lacks takes the page's nearest or default character, as CharToOemA does.
void append_encoded(UINT page, const std::wstring& wide, std::string& out) {
    if (wide.empty()) {
        return;
    }
    const int wide_length = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(page, 0, wide.data(), wide_length, nullptr, 0, nullptr, nullptr);
    if (length > 0) {
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(length));
        WideCharToMultiByte(page, 0, wide.data(), wide_length, &out[at], length, nullptr, nullptr);
    }
}

// True when code page `page` has a byte of its own for every Cyrillic letter.
bool holds_cyrillic(UINT page) {
    if (page == CP_UTF8) {
        return true;
    }
    std::wstring letters;
    for (wchar_t letter = 0x410; letter <= 0x44F; ++letter) {
        letters += letter;
    }
    letters += L"\u0401\u0451";  // Ё ё
    BOOL defaulted = FALSE;
    const int length = WideCharToMultiByte(page, WC_NO_BEST_FIT_CHARS, letters.data(),
                                           static_cast<int>(letters.size()), nullptr, 0, nullptr,
                                           &defaulted);
    return length > 0 && !defaulted;
}

// The code page of text written to a file or a pipe: the console's, where
// the program has one, else the system's OEM page, where it holds Cyrillic;
// otherwise UTF-8.
UINT redirected_code_page() {
    UINT page = GetConsoleOutputCP();
    if (page == 0) {
        page = GetOEMCP();
    }
    return holds_cyrillic(page) ? page : CP_UTF8;
}

HANDLE handle_of(StandardStream stream) {
    return GetStdHandle(stream == StandardStream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

// True when `stream` is a console, written in characters.
bool is_console(StandardStream stream) {
    static const bool output = [] {
        DWORD mode = 0;
        return GetConsoleMode(handle_of(StandardStream::output), &mode) != 0;
    }();
    static const bool error = [] {
        DWORD mode = 0;
        return GetConsoleMode(handle_of(StandardStream::error), &mode) != 0;
    }();
    return stream == StandardStream::output ? output : error;
}

bool output_lost = false;

// The user's own characters from `from` on made safe to show: a C1 control
// character (U+0080..U+009F), which a terminal may take as a command
// (U+009B as ESC [), becomes '?'. Such characters come from a byte that
// the ANSI code page does not use (0x98 in 1251, 0x81 in 1252) or from
// UTF-8; Windows-1251's own 0x80..0x9F are letters and signs, and stay.
void hide_c1_controls(std::wstring& text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] >= 0x80 && text[i] <= 0x9F) {
            text[i] = L'?';
        }
    }
}

// The text that erases the progress line on the console, while there is one.
char erase_text[PROGRESS_ERASE_MOST];
volatile LONG erase_size = 0;
bool erase_handler_set = false;

void write_erase() {
    const LONG size = InterlockedCompareExchange(&erase_size, 0, 0);
    if (size > 0) {
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), erase_text, static_cast<DWORD>(size), &written,
                  nullptr);
    }
}

// Ctrl-C, Ctrl-Break, the console closing: the line erased, then the next
// handler (in the end the system's, which ends the program) takes the event.
BOOL WINAPI erase_progress(DWORD) {
    write_erase();
    return FALSE;
}

}  // namespace

void append_for_console(StandardStream stream, std::string_view text, TextOrigin origin,
                        ConsoleText& out) {
    const UINT page = origin == TextOrigin::program ? PROGRAM_CODE_PAGE : CP_ACP;
    if (is_console(stream)) {
        const std::size_t before = out.wide.size();
        append_wide(page, text, out.wide);
        if (origin == TextOrigin::user) {
            hide_c1_controls(out.wide, before);
        }
        return;
    }
    static const UINT target = redirected_code_page();
    std::wstring wide;
    append_wide(page, text, wide);
    if (origin == TextOrigin::user) {
        hide_c1_controls(wide, 0);
    }
    append_encoded(target, wide, out.bytes);
}

void write_console_text(StandardStream stream, const ConsoleText& text) {
    if (text.wide.empty()) {
        std::ostream& out = stream == StandardStream::output ? std::cout : std::cerr;
        out.write(text.bytes.data(), static_cast<std::streamsize>(text.bytes.size()));
        return;
    }
    // What printf and the streams hold goes first; then the characters.
    std::cout.flush();
    std::fflush(stdout);
    std::cerr.flush();
    std::fflush(stderr);
    const HANDLE console = handle_of(stream);
    const wchar_t* next = text.wide.data();
    std::size_t left = text.wide.size();
    while (left > 0) {
        const DWORD part = left > 8192 ? 8192 : static_cast<DWORD>(left);
        DWORD written = 0;
        if (!WriteConsoleW(console, next, part, &written, nullptr) || written == 0) {
            output_lost = output_lost || stream == StandardStream::output;
            return;
        }
        next += written;
        left -= written;
    }
}

bool console_output_failed() { return output_lost; }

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
        write_erase();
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

// The folder of a name not yet made, by its identity, and the name's last
// part in upper case (names differ on Windows by more than case only).
bool new_file_place(const char* path, FileIdentity& folder, std::wstring& leaf) {
    char full[MAX_PATH];
    char* last = nullptr;
    const DWORD length = GetFullPathNameA(path, MAX_PATH, full, &last);
    if (length == 0 || length >= MAX_PATH || last == nullptr || last == full) {
        return false;
    }
    append_wide(CP_ACP, last, leaf);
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

FileFault write_target(const char* path, const ContentProducer& produce) {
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

FileFault write_picture_target(const char* path, const char* data, std::size_t size) {
    return write_target(path, [&](const ChunkWriter& write) { write(data, size); });
}

void pass_standard_output_bytes() {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
}

bool is_terminal(std::FILE* stream) {
    DWORD mode = 0;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// Windows has no file-size signal: a write past a quota simply fails.
void prepare_process_limits() {}

void wait_for_key_press() { _getch(); }

void erase_on_ending_signal(const char* erase, std::size_t size) {
    const std::size_t kept = size < sizeof erase_text ? size : sizeof erase_text;
    std::memcpy(erase_text, erase, kept);
    InterlockedExchange(&erase_size, static_cast<LONG>(kept));
    if (!erase_handler_set) {
        erase_handler_set = SetConsoleCtrlHandler(erase_progress, TRUE) != 0;
    }
}

void nothing_to_erase_on_ending_signal() { InterlockedExchange(&erase_size, 0); }
