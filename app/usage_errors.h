// The messages of the command line's usage errors.
#pragma once

#include "command_line.h"

// Writes the message of the command line's usage error: an expression's
// fault names its place, a grid of the wrong length the numbers given, an
// option its value as typed.
void print_usage_error(const CommandLine& line);
