// Where an output file goes (the picture, the data files): checked before
// anything is computed, then written through a temporary file renamed over
// it or where it stands, as its kind asks; and whether two names are one
// file. It knows neither the console nor what the files hold. One
// implementation per platform: output_target_posix.cpp, and
// output_target_win32.cpp over the Windows file functions.
#pragma once

#include <cstddef>
#include <functional>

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
FileFault check_output_target(const char* path);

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
FileFault write_output_target(const char* path, const ContentProducer& produce);

// write_output_target for content already made: `size` bytes from `data`.
inline FileFault write_output_target(const char* path, const char* data, std::size_t size) {
    return write_output_target(path, [&](const ChunkWriter& write) { write(data, size); });
}
