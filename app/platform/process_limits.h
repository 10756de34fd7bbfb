// How the process meets its limits: the file-size limit and the memory it
// gives back. One implementation per platform: process_limits_posix.cpp and
// process_limits_win32.cpp.
#pragma once

// Makes a write past the file-size limit fail (EFBIG) like any other failed
// write instead of ending the program by a signal, and has the memory of a
// large array given back to the system when it is freed (below). Called once
// at the start.
void prepare_process_limits();
