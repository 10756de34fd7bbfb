// A file the user names, or standard input, opened to be read line by line
// (line_reader.h), and why it could not be read.
#pragma once

#include <cstdio>
#include <string>

// Why a file could not be read.
enum class InputFault {
    none,
    empty_name,
    no_file,        // the folder exists, the file in it does not
    no_folder,      // a folder on the way does not exist or is a file
    is_folder,
    no_permission,  // the user may not read the file
    name_too_long,
    out_of_memory,  // the system had no memory to open it
    unreadable,     // any other reason the system gives
};

// A file open for reading: the file at a path, or standard input for "-"
// (a file of that name is "./-"). Standard input may be a terminal, a pipe
// or a file; a named pipe is read until its writer closes it. The file is
// closed when this goes out of scope; standard input is left open.
class InputFile {
public:
    // Opens `path` in binary; prints nothing. fault() tells why it could not be.
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // The open file, or nullptr where it could not be opened.
    std::FILE* get() const { return file_; }
    InputFault fault() const { return fault_; }

private:
    std::FILE* file_ = nullptr;
    InputFault fault_ = InputFault::none;
};

// The fault of a read from an open file that failed with `error` (errno):
// Linux opens a folder and fails the read with EISDIR.
InputFault read_fault(int error);
