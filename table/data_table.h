// A table of measured data: one row per node, fields separated by commas,
// semicolons, tabs or blanks (one kind per file, found from its first row),
// numbers read as the grid values are, with a decimal comma as well
// wherever a comma cannot separate (in every kind but the comma's, and in
// a quoted field of that), fields in double quotes as in RFC 4180. A first
// row is a header where a column the run reads holds text there that is
// neither a number nor empty (a name asked for counts as read); else it is
// data. Blank lines, lines whose first non-blank is '#', CR LF line ends
// and a UTF-8 byte-order mark are passed over. A header
// with one field fewer than the rows names the columns after the first, as
// R writes a table whose rows begin with their names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One column asked for: by its 1-based number when number > 0, else by the
// header's name.
struct ColumnRef {
    std::size_t number = 0;
    std::string name;
};

// The columns to read. Not given (the default): x from column 1, y from
// column 2, and no slopes, however many columns the rows have: slopes come
// only from a third column named. Weights come only from a column named
// apart, whether the others are given or not.
struct ColumnChoice {
    bool given = false;
    ColumnRef x;
    ColumnRef y;
    ColumnRef dy;
    bool has_dy = false;
    ColumnRef weights;
    bool has_weights = false;
};

// Reads "X,Y" or "X,Y,DY", each a 1-based column number (digits only) or a
// name (anything else, blanks around it dropped; one in double quotes as
// CSV writes it, which may hold commas: "Strain, %") into `choice`. False,
// with `choice` unchanged, for another count, an empty item or name, an
// unclosed quote, column 0 or a number beyond the fields any line can hold.
bool parse_column_choice(std::string_view text, ColumnChoice& choice);

// Reads one column, a number or a name as parse_column_choice reads an
// item, into `ref`. False, with `ref` unchanged, for an empty one, an
// unclosed quote, a comma outside quotes, column 0 or a number beyond the
// fields any line can hold.
bool parse_column(std::string_view text, ColumnRef& ref);

// A column as read: its 1-based number in the rows and the header's name for
// it (empty without a header).
struct TableColumn {
    std::size_t number = 0;
    std::string name;
};

struct Table {
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> dy;  // empty without slopes
    bool has_slopes = false;
    std::vector<double> w;   // each above 0; empty without weights
    bool has_weights = false;
    TableColumn x_column;
    TableColumn y_column;
    TableColumn dy_column;  // number 0 without slopes
    TableColumn w_column;   // number 0 without weights
    bool has_header = false;
    char separator = ' ';  // ',', ';', '\t', or ' ' for runs of blanks
};

enum class TableFault {
    none,
    not_a_number,       // a field read does not read as a number
    beyond_doubles,     // a number larger in magnitude than the largest double
    too_few_fields,     // a row ends before a column read
    unknown_column,     // a name asked for that the header lacks, or no header
    column_beyond_row,  // a column number beyond the first data row's fields
    not_increasing,     // an x not greater than the one of the row before
    too_few_rows,       // one data row only
    empty,              // no data row at all
    line_too_long,      // a line longer than LONGEST_LINE_BYTES
    unclosed_quote,     // a quoted field still open at the end of the text
    not_text,           // a zero byte: no text at all (line: the first one's)
    not_positive,       // a weight that is not above 0
};

// The first fault of a table, as far as it names one.
struct TableError {
    TableFault fault = TableFault::none;
    std::size_t line = 0;           // 1-based; for unknown_column the header's, 0 without
    std::size_t previous_line = 0;  // not_increasing: the line of the row before
    std::size_t column = 0;         // 1-based column of the field, or the one asked for
    std::size_t count = 0;          // too_few_fields, column_beyond_row: the row's fields;
                                    // too_few_rows: the rows read
    std::string field;              // the field as written (quotes kept); unknown_column: the name
};

class LineReader;

// Reads the chosen columns of a table, record by record from `lines`, into
// `out`: at least 2 rows, every value read finite, x strictly increasing,
// every weight above 0, in time linear in the size. False with the first fault, in the order of
// the lines, in err; what follows the record of the fault is not read. A
// read that failed (lines.fault()) ends the table where it failed.
bool read_table(LineReader& lines, const ColumnChoice& choice, Table& out, TableError& err);

// The same for a table's bytes in memory.
bool read_table(std::string_view bytes, const ColumnChoice& choice, Table& out, TableError& err);
