// The nodes of a run that come from a file: --nodes FILE and --data FILE,
// and the points of --at=@FILE, read and checked before anything of the run is written. The readers of
// the table room return faults; the texts that name them are made here.
#pragma once

#include <vector>

#include "command_line.h"
#include "console.h"
#include "data_table.h"

// A file that is read, as its refusals name it: standard input by its
// name, any other whole.
MessageArgument input_file_argument(const char* file);

// Checks the nodes a run would use: strictly increasing, every interval
// within the steps the arithmetic allows. On a fault writes its refusal,
// which names the two nodes, and returns false.
bool check_nodes(const std::vector<double>& x);

// Reads the nodes of `file` ("-": standard input) into `x`: at least 2,
// finite, strictly increasing, every interval within the steps the
// arithmetic allows. On a fault writes its refusal and returns false.
bool read_node_file(const char* file, std::vector<double>& x);

// Reads the points of --at=@FILE from `file` ("-": standard input) into
// `points`, in the order of the file: at least one, each finite. On a fault
// writes its refusal, which names the line, and returns false.
bool read_point_file(const char* file, std::vector<double>& points);

// Reads the table of --data with the columns of --columns (and the weights
// of --weights) into `table`, and checks what the end condition asks of it (clamped: a slope column;
// periodic: equal first and last values). On a fault writes its refusal,
// sets `status` and returns false.
bool read_data_file(const CommandLine& line, Table& table, int& status);

// The line the report writes after the title of a data run: the file, the
// columns read, the cubic's ends and where the slopes came from.
void print_data_source(const CommandLine& line, const Table& table);
