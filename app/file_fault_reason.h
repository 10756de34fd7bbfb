// The reasons an output file could not be made or written, as the messages
// give them. How the file is written by its kind is the output target's.
#pragma once

#include <optional>

#include "messages.h"
#include "output_target.h"

// The message that tells the reason for `fault`, to follow the file's name;
// none where there is no reason to tell (FileFault::other, none). The file
// itself is checked and written by the output target
// (check_output_target, write_output_target).
std::optional<Message> file_fault_reason(FileFault fault);
