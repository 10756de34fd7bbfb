// The reasons a picture file could not be written, as the messages give
// them. How the file is written by its kind is the platform layer's.
#pragma once

#include <optional>

#include "messages.h"
#include "output_target.h"

// The message that tells the reason for `fault`, to follow the file's name;
// none where there is no reason to tell (FileFault::other, none). The file
// itself is checked and written by the platform layer
// (check_picture_target, write_picture_target).
std::optional<Message> file_fault_reason(FileFault fault);
