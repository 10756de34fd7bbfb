/*
 * Turns the files named on the command line into checked nodes, points or a table, and turns what
 * goes wrong with them into written refusals. A read goes through read_input_file, which opens the
 * file, hands a line reader to the parser it was given and sends a fault to the matching refuse
 * function. The nodes of a node file or a table then pass check_nodes, which callers can also use
 * for nodes that came from no file. A false result means that the refusal has already been
 * written, so a caller adds no message of its own and just passes the failure on.
 */
#include "sources.h"

#include <string>

#include "console.h"
#include "exit_status.h"
#include "grid_check.h"
#include "input_bytes.h"
#include "line_reader.h"
#include "messages.h"
#include "node_file.h"
#include "point_file.h"
#include "report.h"

MessageArgument input_file_argument(const char* file) {
    return names_standard_stream(file) ? message_argument(Message::STANDARD_INPUT_NAME)
                                    : as_file_name(file);
}

namespace {

// A field as the table wrote it, without the quotes around a quoted one: the
// message puts it in quotes of its own.
std::string unquoted(const std::string& field) {
    // The size test comes first because front() and back() need a character, and because a lone
    // quote is both first and last: it is not a pair and stays as it is. A field of five
    // characters such as "1.5" with its quotes becomes the three characters 1.5. Quotes inside the
    // field are left alone.
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
        return field.substr(1, field.size() - 2);
    }
    return field;
}

Message input_fault_reason(InputFault fault) {
    // The switch has no default label, so a compiler that checks enum switches can point out a new
    // fault that has no reason here. The cases that break share the general read error below it.
    switch (fault) {
    case InputFault::none:
    case InputFault::unreadable:
        break;
    case InputFault::empty_name:
        return Message::FILE_REASON_EMPTY_NAME;
    case InputFault::no_file:
        return Message::FILE_REASON_NO_FILE;
    case InputFault::no_folder:
        return Message::FILE_REASON_NO_FOLDER;
    case InputFault::is_folder:
        return Message::FILE_REASON_IS_FOLDER;
    case InputFault::no_permission:
        return Message::FILE_REASON_NO_READ_PERMISSION;
    case InputFault::name_too_long:
        return Message::FILE_REASON_NAME_TOO_LONG;
    case InputFault::out_of_memory:
        return Message::FILE_REASON_NO_MEMORY;
    }
    return Message::FILE_REASON_READ_ERROR;
}

// Writes the refusal of `file` that could not be opened or read, for `fault`.
void refuse_input(const char* file, InputFault fault) {
    print_error(Message::INPUT_NOT_READ,
                {input_file_argument(file), message_argument(input_fault_reason(fault))});
}

MessageArgument count(std::size_t n) { return plain(std::to_string(n)); }

// Passed to read_input_file as its refuse step, so it runs after the node reader has returned
// false and while err is still alive. The order of the arguments in each list is the order the
// message text takes them in, so the two must be changed together.
void refuse_nodes(const char* file, const NodesError& err) {
    const MessageArgument name = input_file_argument(file);
    switch (err.fault) {
    case NodesFault::none:
        return;
    case NodesFault::not_a_number:
        print_error(Message::NODES_NOT_A_NUMBER, {name, count(err.line), as_quoted(err.piece)});
        return;
    case NodesFault::beyond_doubles:
        print_error(Message::NODES_BEYOND_DOUBLES, {name, count(err.line), as_quoted(err.piece)});
        return;
    case NodesFault::not_increasing:
        // Two places are named here: the line of the offending node, then its text, then the line
        // of the node before it. The lines need not be neighbours, which is why the earlier one is
        // carried in the error instead of being worked out as line - 1.
        print_error(Message::NODES_FILE_NOT_INCREASING,
                    {name, count(err.line), as_typed(err.piece.c_str()), count(err.previous_line)});
        return;
    case NodesFault::too_few_nodes:
        print_error(Message::NODES_TOO_FEW, {name, count(err.count)});
        return;
    case NodesFault::line_too_long:
        print_error(Message::NODES_LINE_TOO_LONG, {name, count(err.line)});
        return;
    case NodesFault::not_text:
        print_error(Message::NODES_NOT_TEXT, {name, count(err.line)});
        return;
    }
}

void refuse_points(const char* file, const PointsError& err) {
    const MessageArgument name = input_file_argument(file);
    // Made once for the three faults that show it; the other cases leave it unused. It is built
    // from err.piece, which belongs to the caller's error and outlives this call.
    const MessageArgument piece = as_typed(err.piece.c_str());
    switch (err.fault) {
    case PointsFault::none:
        return;
    case PointsFault::not_a_number:
        print_error(Message::POINTS_NOT_A_NUMBER, {name, count(err.line), piece});
        return;
    case PointsFault::beyond_doubles:
        print_error(Message::POINTS_BEYOND_DOUBLES, {name, count(err.line), piece});
        return;
    case PointsFault::two_on_a_line:
        print_error(Message::POINTS_TWO_ON_A_LINE, {name, count(err.line), piece});
        return;
    case PointsFault::no_points:
        print_error(Message::POINTS_NONE, {name});
        return;
    case PointsFault::line_too_long:
        print_error(Message::POINTS_LINE_TOO_LONG, {name, count(err.line)});
        return;
    }
}

// A column as the messages name it: its number, and the header's name for
// it in quotes where there is one.
MessageArgument column_argument(const TableColumn& column) {
    if (column.name.empty()) {
        return plain(std::to_string(column.number));
    }
    MessageArgument shown = as_quoted(column.name);
    // Just the text is replaced, so whatever else as_quoted set in the argument stays with it.
    // Column 3 with a header name is shown as 3, a space and the quoted name; without a name it is
    // the bare 3 returned above.
    shown.text = std::to_string(column.number) + " " + shown.text;
    return shown;
}

void refuse_table(const char* file, const TableError& err) {
    const MessageArgument name = input_file_argument(file);
    // Line, column and field are prepared for all faults alike, and each case picks those its
    // message takes. A fault that has no use for one of them can leave it at any value.
    const MessageArgument line = count(err.line);
    const MessageArgument column = count(err.column);
    // A name asked for is shown as it is; a field without the quotes it has.
    const MessageArgument field =
        as_quoted(err.fault == TableFault::unknown_column ? err.field : unquoted(err.field));
    switch (err.fault) {
    case TableFault::none:
        return;
    case TableFault::not_a_number:
        print_error(Message::TABLE_NOT_A_NUMBER, {name, line, field, column});
        return;
    case TableFault::beyond_doubles:
        print_error(Message::TABLE_BEYOND_DOUBLES, {name, line, field, column});
        return;
    case TableFault::too_few_fields:
        print_error(Message::TABLE_TOO_FEW_FIELDS, {name, line, count(err.count), column});
        return;
    case TableFault::unknown_column:
        if (err.line == 0) {
            print_error(Message::TABLE_NO_HEADER, {name, field});
        } else {
            print_error(Message::TABLE_UNKNOWN_COLUMN, {name, line, field});
        }
        return;
    case TableFault::column_beyond_row:
        print_error(Message::TABLE_COLUMN_BEYOND_ROW, {name, line, column, count(err.count)});
        return;
    case TableFault::not_increasing:
        // The earlier line goes first here, the reverse of the order in the node file's message,
        // so the argument lists of the two cannot be swapped or shared.
        print_error(Message::TABLE_NOT_INCREASING, {name, count(err.previous_line), line});
        return;
    case TableFault::too_few_rows:
        print_error(Message::TABLE_TOO_FEW_ROWS, {name, count(err.count)});
        return;
    case TableFault::empty:
        print_error(Message::TABLE_EMPTY, {name});
        return;
    case TableFault::line_too_long:
        print_error(Message::TABLE_LINE_TOO_LONG, {name, line});
        return;
    case TableFault::unclosed_quote:
        print_error(Message::TABLE_UNCLOSED_QUOTE, {name, line});
        return;
    case TableFault::not_text:
        print_error(Message::TABLE_NOT_TEXT, {name, line});
        return;
    case TableFault::not_positive:
        print_error(Message::TABLE_WEIGHT_NOT_POSITIVE, {name, line, field, column});
        return;
    }
}

}  // namespace

bool check_nodes(const std::vector<double>& x) {
    std::size_t where = 0;
    // Starts as the message for an interval that is not finite; the switch replaces it when the
    // nodes are out of order. With no fault the function returns before anything is printed.
    Message refusal = Message::NODES_TOO_FAR;
    switch (check_node_set(x, where)) {
    case NodeSetFault::none:
        return true;
    case NodeSetFault::not_increasing:
        refusal = Message::NODES_NOT_INCREASING;
        break;
    case NodeSetFault::interval_not_finite:
        break;
    }
    // `where` is the index of the left node of the faulty pair, so where + 1 must also be a valid
    // index. Indices are printed as they are, counted from 0: where = 1 names nodes 1 and 2 with
    // the values x[1] and x[2].
    print_error(refusal, {count(where), plain(exact_text(x[where])), count(where + 1),
                          plain(exact_text(x[where + 1]))});
    return false;
}

namespace {

// Opens `file` and has `read(lines, err)` read it line by line; false, with
// the refusal written, where the file cannot be opened or read to its end
// (a read that failed left what it read short, whatever it made) or
// where `read` found a fault, which `refuse(file, err)` tells.
template <class Error, class Read, class Refuse>
bool read_input_file(const char* file, Read read, Refuse refuse) {
    const InputFile input(file);
    if (input.fault() != InputFault::none) {
        refuse_input(file, input.fault());
        return false;
    }
    // The reader works on the handle that `input` holds. `input` is declared first and so is
    // destroyed last, which keeps the handle valid for as long as the reader exists.
    LineReader lines(input.get());
    Error err;
    const bool taken = read(lines, err);
    // Has to come before the test of `taken`. A read that breaks off after one node could make the
    // parser report too few nodes, and that message would hide the real cause.
    if (lines.fault() != InputFault::none) {
        refuse_input(file, lines.fault());
        return false;
    }
    if (!taken) {
        refuse(file, err);
        return false;
    }
    return true;
}

}  // namespace

bool read_node_file(const char* file, std::vector<double>& x) {
    // The && keeps check_nodes from running after a failed read, when x may be incomplete and a
    // refusal is already written. A failure therefore produces one message, not two.
    return read_input_file<NodesError>(
               file, [&](LineReader& lines, NodesError& err) { return read_nodes(lines, x, err); },
               refuse_nodes) &&
           check_nodes(x);
}

bool read_point_file(const char* file, std::vector<double>& points) {
    // No check of order follows, unlike for nodes: points may come unsorted or repeated. Whether
    // they lie within the nodes is not tested here either.
    return read_input_file<PointsError>(
        file, [&](LineReader& lines, PointsError& err) { return read_points(lines, points, err); },
        refuse_points);
}

bool read_data_file(const CommandLine& line, Table& table, int& status) {
    // The status is set ahead of the checks, so the plain `return false` paths below already carry
    // it. Paths where the command line is at fault overwrite it with EXIT_USAGE.
    status = EXIT_REFUSED;
    ColumnChoice choice;
    // Both option texts are parsed before the file is opened, so a misspelt column is refused
    // without consuming standard input. A null option skips its parse and leaves the defaults of
    // ColumnChoice in place.
    if (line.columns != nullptr && !parse_column_choice(line.columns, choice)) {
        print_error(Message::BAD_COLUMNS, {as_typed(line.columns)});
        status = EXIT_USAGE;
        return false;
    }
    if (line.weights != nullptr && !parse_column(line.weights, choice.weights)) {
        print_error(Message::BAD_WEIGHTS, {as_typed(line.weights)});
        status = EXIT_USAGE;
        return false;
    }
    choice.has_weights = line.weights != nullptr;
    const auto read = [&](LineReader& lines, TableError& err) {
        return read_table(lines, choice, table, err);
    };
    if (!read_input_file<TableError>(line.data_file, read, refuse_table)) {
        return false;
    }
    // This can be told just after the read, since has_slopes belongs to the table that was read.
    // It still counts as a usage error, because the end condition was chosen on the command line.
    if (line.ends == EndKind::clamped && !table.has_slopes) {
        print_error(Message::CLAMPED_WITHOUT_SLOPES);
        status = EXIT_USAGE;
        return false;
    }
    // The comparison is exact, with no tolerance: first and last values of 0 and 1e-17 are
    // refused. front() and back() need at least one value, so this must stay after the successful
    // read.
    if (line.ends == EndKind::periodic && table.y.front() != table.y.back()) {
        print_error(Message::TABLE_NOT_PERIODIC,
                    {input_file_argument(line.data_file), plain(exact_text(table.y.front())),
                     plain(exact_text(table.y.back()))});
        return false;
    }
    return check_nodes(table.x);
}

void print_data_source(const CommandLine& line, const Table& table) {
    const MessageArgument name = names_standard_stream(line.data_file)
                                     ? message_argument(Message::STANDARD_INPUT_NAME)
                                     : as_typed_whole(line.data_file);
    const MessageArgument x = column_argument(table.x_column);
    const MessageArgument y = column_argument(table.y_column);
    const MessageArgument ends = plain(end_kind_name(line.ends));
    // The last argument tells where the slopes came from: the column that held them, or the rule
    // that estimates them. When the table has slopes, the rule in line.slopes is not mentioned.
    if (table.has_slopes) {
        print_message(Message::DATA_SOURCE_GIVEN,
                      {name, x, y, ends, column_argument(table.dy_column)});
        return;
    }
    print_message(Message::DATA_SOURCE_ESTIMATED,
                  {name, x, y, ends, plain(slope_rule_name(line.slopes))});
}
