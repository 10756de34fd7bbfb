// The reasons a picture file could not be written, as the messages give
// them. How the file is written by its kind is the platform layer's.
#pragma once

#include "platform.h"

// The text that follows the file name in a message about `fault`: the
// reason, then the line feed. The file itself is checked and written by the
// platform layer (check_picture_target, write_picture_target).
const char* file_fault_text(FileFault fault);
