// The console services the program needs from its platform. One
// implementation per platform: platform_posix.cpp, and platform_win32.cpp
// over the Windows code-page and console functions and _getch.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

// The two standard streams that texts go to.
enum class StandardStream { output, error };

// Where a text to be shown comes from.
enum class TextOrigin {
    program,  // the program's own: held in Windows-1251, ASCII included
    user,     // the user's own (an argument), in the set the system hands it in
};

// A text made ready for one standard stream: the bytes of the character set
// that the stream's reader takes, or, on Windows for a stream that is a
// console, its characters as UTF-16 (wide). Texts of any length.
struct ConsoleText {
    std::string bytes;
    std::wstring wide;
};

// Appends `text`, which comes from `origin`, to `out`, converted for
// `stream`. Texts appended one after another read as one.
void append_for_console(StandardStream stream, std::string_view text, TextOrigin origin,
                        ConsoleText& out);

// Writes `text`, made by append_for_console for the same stream, to
// `stream`, after everything written to either standard stream before.
void write_console_text(StandardStream stream, const ConsoleText& text);

// True when a text written straight to a console as standard output was
// lost (the output stream does not see that write, so cannot tell).
bool console_output_failed();

// Where standard input, output or error is closed, puts a descriptor there
// that fails every transfer, so the program's own files never take their
// place and lost output is still seen as lost.
void guard_standard_streams();

// Why a file cannot be made or written.
enum class FileFault {
    none,
    other,          // a reason with no text of its own
    empty_name,
    no_folder,      // a folder on the way does not exist
    is_folder,
    no_permission,  // the user may not write the file
    folder_closed,  // the user may not make or replace a file in its folder
    no_new_files,   // the folder's file system makes no files (such as /proc)
    read_only,      // a file system mounted read-only
    no_space,
    too_large,      // past the file-size limit
    no_reader,      // a named pipe that no one reads, or whose reader has left
    no_terminal,    // the terminal device of a program that has none
    no_device,      // a device file with no device behind it
    io_error,       // the device or disk failed the transfer
    link_loop,      // symbolic links that lead round in a circle
    name_too_long,
    standard_output,  // the file or pipe that standard output goes to
};

// Checks, before anything is computed, that an output file (the picture,
// the data files) can go to `path`:
// a symbolic link is followed to its final target; a regular file (or a
// new one) must be writable and, when it is to be replaced, its folder must
// take a new file; a terminal or other device is opened once, a named pipe
// must be writable. The file or pipe that standard output goes to is
// refused. The first fault found, or FileFault::none.
FileFault check_picture_target(const char* path);

// True when the output files `a` and `b` are one regular file: one that
// exists, reached by any spelling, symbolic link or hard link, or, where
// neither exists yet, one name in one folder (the folder by its identity,
// not its spelling). A device, a pipe, a folder or a name that cannot be
// followed is never taken for the same file.
bool same_regular_file(const char* a, const char* b);

// Takes one chunk of a file's content: false once the file has failed, and
// the producer should then stop.
using ChunkWriter = std::function<bool(const char* data, std::size_t size)>;

// Makes a file's content, handing it to `write` in chunks of any size.
using ContentProducer = std::function<void(const ChunkWriter& write)>;

// Writes what `produce` makes to `path`, followed to its final target. A
// regular file with one link, or a new file, is written to a temporary file
// in its folder and renamed over the target, keeping the old file's mode,
// owner and group; a file with several links, or another user's file whose
// owner the system does not let a new file take, is overwritten in place;
// anything else is opened and written directly, and a pipe whose reader
// leaves fails the write (no_reader) without a signal. No path longer than
// `path` is formed. On failure no temporary file is left, and an interrupt
// (Ctrl-C, Ctrl-\, a hang-up, SIGTERM; Ctrl-Break on Windows) while a
// temporary file is written removes it before the program ends (SIGKILL
// cannot). The fault is the first one met.
FileFault write_target(const char* path, const ContentProducer& produce);

// write_target for content already made: `size` bytes from `data`.
FileFault write_picture_target(const char* path, const char* data, std::size_t size);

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

// True when `stream` (stdout, stderr) goes to a terminal (a console on Windows).
bool is_terminal(std::FILE* stream);

// Makes standard output pass every byte as written, for a data file that
// takes the report's place there: on Windows no CR goes before each LF.
// Nothing to do on POSIX systems.
void pass_standard_output_bytes();

// Makes a write past the file-size limit fail (EFBIG) like any other failed
// write instead of ending the program by a signal, and has the memory of a
// large array given back to the system when it is freed (below). Called once
// at the start.
void prepare_process_limits();

// Waits for one new key press, without echo and without Enter, and leaves
// the console as it was. On POSIX systems, where standard input is not a
// terminal, reads one character of input instead, and end of input ends the
// wait at once; on Windows the key is read from the console itself.
void wait_for_key_press();
