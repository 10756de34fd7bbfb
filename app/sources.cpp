#include "sources.h"

#include <iostream>
#include <string>

#include "console.h"
#include "grid_check.h"
#include "input_bytes.h"
#include "messages.h"
#include "node_file.h"
#include "report.h"

namespace {

constexpr int EXIT_REFUSED = 1;
constexpr int EXIT_USAGE = 2;

const char* input_fault_text(InputFault fault) {
    switch (fault) {
    case InputFault::none:
    case InputFault::unreadable:
        break;
    case InputFault::empty_name:
        return INPUT_REASON_EMPTY_NAME;
    case InputFault::no_file:
        return INPUT_REASON_NO_FILE;
    case InputFault::no_folder:
        return INPUT_REASON_NO_FOLDER;
    case InputFault::is_folder:
        return INPUT_REASON_IS_FOLDER;
    case InputFault::no_permission:
        return INPUT_REASON_NO_PERMISSION;
    case InputFault::name_too_long:
        return INPUT_REASON_NAME_TOO_LONG;
    case InputFault::out_of_memory:
        return INPUT_REASON_OUT_OF_MEMORY;
    }
    return INPUT_REASON_UNREADABLE;
}

// Reads the whole of `file`; on a fault writes its refusal.
bool read_bytes(const char* file, std::string& bytes) {
    const InputFault fault = read_input_bytes(file, bytes);
    if (fault == InputFault::none) {
        return true;
    }
    print_error_filled(INPUT_NOT_READ, {file, ""});
    print_error_text(input_fault_text(fault));
    return false;
}

std::string number_text(std::size_t n) { return std::to_string(n); }

// The name a message gives standard input.
std::string file_name(const char* file) {
    return std::string(file) == "-" ? std::string("-") : std::string(file);
}

void refuse_nodes(const char* file, const NodesError& err) {
    const std::string name = file_name(file);
    switch (err.fault) {
    case NodesFault::none:
        return;
    case NodesFault::not_a_number:
        print_error_filled(NODES_NOT_A_NUMBER, {name, number_text(err.line), err.piece});
        return;
    case NodesFault::beyond_doubles:
        print_error_filled(NODES_BEYOND_DOUBLES, {name, number_text(err.line), err.piece});
        return;
    case NodesFault::not_increasing:
        print_error_filled(NODES_FILE_NOT_INCREASING,
                           {name, number_text(err.line), err.piece, number_text(err.previous_line)});
        return;
    case NodesFault::too_few_nodes:
        print_error_filled(NODES_TOO_FEW, {name, number_text(err.count)});
        return;
    case NodesFault::line_too_long:
        print_error_filled(NODES_LINE_TOO_LONG, {name, number_text(err.line)});
        return;
    }
}

std::string column_text(const TableColumn& column) {
    if (column.name.empty()) {
        return number_text(column.number);
    }
    return number_text(column.number) + " \"" + column.name + "\"";
}

void refuse_table(const char* file, const TableError& err) {
    const std::string name = file_name(file);
    const std::string line = number_text(err.line);
    const std::string column = number_text(err.column);
    switch (err.fault) {
    case TableFault::none:
        return;
    case TableFault::not_a_number:
        print_error_filled(TABLE_NOT_A_NUMBER, {name, line, err.field, column});
        return;
    case TableFault::beyond_doubles:
        print_error_filled(TABLE_BEYOND_DOUBLES, {name, line, err.field, column});
        return;
    case TableFault::too_few_fields:
        print_error_filled(TABLE_TOO_FEW_FIELDS, {name, line, number_text(err.count), column});
        return;
    case TableFault::unknown_column:
        if (err.line == 0) {
            print_error_filled(TABLE_NO_HEADER, {name, err.field});
        } else {
            print_error_filled(TABLE_UNKNOWN_COLUMN, {name, line, err.field});
        }
        return;
    case TableFault::column_beyond_row:
        print_error_filled(TABLE_COLUMN_BEYOND_ROW, {name, line, column, number_text(err.count)});
        return;
    case TableFault::not_increasing:
        print_error_filled(TABLE_NOT_INCREASING, {name, number_text(err.previous_line), line});
        return;
    case TableFault::too_few_rows:
        print_error_filled(TABLE_TOO_FEW_ROWS, {name, number_text(err.count)});
        return;
    case TableFault::empty:
        print_error_filled(TABLE_EMPTY, {name});
        return;
    case TableFault::line_too_long:
        print_error_filled(TABLE_LINE_TOO_LONG, {name, line});
        return;
    case TableFault::unclosed_quote:
        print_error_filled(TABLE_UNCLOSED_QUOTE, {name, line});
        return;
    }
}

}  // namespace

bool read_node_file(const char* file, std::vector<double>& x) {
    std::string bytes;
    if (!read_bytes(file, bytes)) {
        return false;
    }
    NodesError err;
    if (!read_nodes(bytes, x, err)) {
        refuse_nodes(file, err);
        return false;
    }
    std::size_t where = 0;
    switch (check_node_set(x, where)) {
    case NodeSetFault::none:
        return true;
    case NodeSetFault::not_increasing:  // the reader has found these already
    case NodeSetFault::interval_too_short:
        print_error_text(NODES_TOO_CLOSE);
        break;
    case NodeSetFault::interval_too_long:
        print_error_text(NODES_TOO_FAR);
        break;
    }
    std::cerr << "x[" << where << "] = " << exact_text(x[where]) << ", x[" << where + 1
              << "] = " << exact_text(x[where + 1]) << "\n";
    return false;
}

bool read_data_file(const CommandLine& line, Table& table, int& status) {
    status = EXIT_REFUSED;
    ColumnChoice choice;
    if (line.columns != nullptr && !parse_column_choice(line.columns, choice)) {
        print_error_with_argument(BAD_COLUMNS, line.columns, SEE_HELP);
        status = EXIT_USAGE;
        return false;
    }
    std::string bytes;
    if (!read_bytes(line.data_file, bytes)) {
        return false;
    }
    TableError err;
    if (!read_table(bytes, choice, table, err)) {
        refuse_table(line.data_file, err);
        return false;
    }
    if (line.ends == EndKind::clamped && !table.has_slopes) {
        print_error_text(CLAMPED_WITHOUT_SLOPES);
        print_error_text(SEE_HELP);
        status = EXIT_USAGE;
        return false;
    }
    if (line.ends == EndKind::periodic && table.y.front() != table.y.back()) {
        print_error_filled(TABLE_NOT_PERIODIC, {file_name(line.data_file), exact_text(table.y.front()),
                                                exact_text(table.y.back())});
        return false;
    }
    std::size_t where = 0;
    const NodeSetFault fault = check_node_set(table.x, where);
    if (fault != NodeSetFault::none) {
        print_error_text(fault == NodeSetFault::interval_too_long ? NODES_TOO_FAR : NODES_TOO_CLOSE);
        std::cerr << "x[" << where << "] = " << exact_text(table.x[where]) << ", x[" << where + 1
                  << "] = " << exact_text(table.x[where + 1]) << "\n";
        return false;
    }
    return true;
}

void print_data_source(const CommandLine& line, const Table& table) {
    const char* slopes = table.has_slopes ? nullptr
                         : line.slopes == SlopeRule::monotone ? "monotone"
                                                              : "parabola";
    print_filled(slopes != nullptr ? DATA_SOURCE_ESTIMATED : DATA_SOURCE_GIVEN,
                 {file_name(line.data_file), column_text(table.x_column),
                  column_text(table.y_column), end_kind_name(line.ends),
                  slopes != nullptr ? slopes : column_text(table.dy_column)});
}
