// The program's exit statuses; --help lists the same.
#pragma once

constexpr int EXIT_REFUSED = 1;        // the input cannot be used or its splines not shown
constexpr int EXIT_USAGE = 2;          // the command line cannot be used
constexpr int EXIT_OUTPUT_FAILED = 3;  // standard output, the picture or a data file was lost
