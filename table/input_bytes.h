// The bytes of a file the user names, or of standard input, read whole
// before anything of them is used.
#pragma once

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
    out_of_memory,  // the file does not fit in memory
    unreadable,     // any other reason the system gives
};

// Reads the whole of the file at `path`, or of standard input for "-" (a
// file of that name is "./-"), into `bytes`. Standard input may be a
// terminal, a pipe or a file and is read to its end; a named pipe is read
// until its writer closes it. Prints nothing; on a fault `bytes` is cleared.
InputFault read_input_bytes(const std::string& path, std::string& bytes);
