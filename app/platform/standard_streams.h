// The process's standard streams as it was started with them: guarded where
// closed, told a terminal, standard output made to pass bytes. One
// implementation per platform: standard_streams_posix.cpp and
// standard_streams_win32.cpp.
#pragma once

#include <cstdio>

// Where standard input, output or error is closed, puts a descriptor there
// that fails every transfer, so the program's own files never take their
// place and lost output is still seen as lost.
void guard_standard_streams();

// True when `stream` (stdout, stderr) goes to a terminal (a console on Windows).
bool is_terminal(std::FILE* stream);

// Makes standard output pass every byte as written, for a data file that
// takes the report's place there: on Windows no CR goes before each LF.
// Nothing to do on POSIX systems.
void pass_standard_output_bytes();
