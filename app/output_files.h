// The run's output files: the picture of --plot and the data files of --csv
// and --json, each a path or "-" for standard output. They are checked
// before anything of the run is written and written after its report.
#pragma once

#include <string>

#include "command_line.h"
#include "data_files.h"

// False, with a usage error written naming both options and their files,
// when two of the outputs are one regular file: the one written last would
// be all that is left of either.
bool outputs_apart(const CommandLine& line);

// False, with the message of the first that cannot be made written, when
// an output file cannot be made where it is named.
bool output_files_usable(const CommandLine& line);

// Writes the picture `picture` (made with --plot), then the data files from
// `record`, in that order. False, each fault's message written, when any
// could not be written; a loss of standard output is told at the end.
bool write_output_files(const CommandLine& line, const std::string& picture,
                        const RunRecord& record);
