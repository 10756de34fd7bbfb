// The file that --plot writes. A regular file is replaced in one step by a
// complete new one beside it, so that no half-written picture ever stands
// under its name; a symbolic link is followed to the file it names; a file
// with other hard links is written in place; a device or a named pipe is
// written directly.
#pragma once

#include <string>

#include "platform.h"

// Checks, before the run, that a picture can be written to `path`: the
// first fault found, or FileFault::none. A new file is made beside it and
// removed again to prove it.
FileFault check_picture_file(const char* path);

// Writes `contents` to `path` as said above. On failure nothing is left
// beside the target; a replaced file is then as it was.
FileFault write_picture(const char* path, const std::string& contents);

// The text that follows the file name in a message about `fault`: the
// reason, then the line feed.
const char* file_fault_text(FileFault fault);
