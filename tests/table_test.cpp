// Reading numbers from text: the decimal reader against the stream it
// stands in for, node files, tables of data, and the bytes of a file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data_table.h"
#include "decimal.h"
#include "input_bytes.h"
#include "line_reader.h"
#include "node_file.h"
#include "temp_folder.h"
#include "text_lines.h"

namespace {

// ---- The decimal reader -----------------------------------------------------

// What the classic-locale stream makes of a whole text, as the grid values
// have always been read: read, not a number, or (failed at the end of the
// text, the value set to the largest double) beyond the doubles.
NumberFault stream_reads(const std::string& text, double& value) {
    // The text is judged by what the extraction leaves behind. Blanks are not skipped, so a
    // leading blank such as in " 1" fails at once, and whatever stays unread after the number
    // decides between a whole number and a text that only starts with one.
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    value = 0.0;
    stream >> std::noskipws >> value;
    // The buffer is asked, not the stream: peek() on a stream that has already failed gives end of
    // file whatever is left, and a failed text with characters still unread would then look fully
    // used up.
    const bool at_end = stream.rdbuf()->sgetc() == std::char_traits<char>::eof();
    if (!stream.fail()) {
        return at_end ? NumberFault::none : NumberFault::not_a_number;
    }
    // Only a failed extraction gets here, so the largest double written out in full has already
    // been reported as read. For "-1e400" the stream stores the negative largest double, hence
    // fabs. An empty text fails too, but leaves 0 and so is not a number.
    return at_end && std::fabs(value) == DBL_MAX ? NumberFault::beyond_doubles : NumberFault::not_a_number;
}

// Comparing bytes tells -0 from 0, which == calls equal, so a lost sign on "-0" or on a negative
// number that underflows is noticed.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(NumberReader, reads_every_text_as_the_stream_does) {
    // 719 characters whose value is about 1.8e-401, below the smallest subnormal double. The
    // digits that matter start only after 400 zeros, so a reader that cut the text short or
    // counted the point wrongly could not agree with the stream by its length alone.
    const std::string long_mantissa = "0." + std::string(400, '0') + "17976931348623157" + std::string(300, '9');
    const std::string pieces[] = {
        // signs, points and digits
        "0", "-0", "+0", "7", "+7", "-7", "007", "-007.50", "5.", ".5", "-.5", "+.5", "-5.", "0.1", "0.3",
        "123456789012345678901234567890", "3.14159265358979323846264338327950288",
        "0.1000000000000000055511151231257827021181583404541015625",
        "0.1000000000000000055511151231257827021181583404541015624", long_mantissa,
        // exponents
        "1e5", "1E5", "1e+5", "1e-5", "1.e5", ".5e1", "5e0", "5e-0", "1e0000000000000000000000000000005",
        "1e308", "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308", "-1.8e308",
        "1e400", "-1e400", "1e99999999999999999999", "0.0001e312", "123456e303",
        "2.2250738585072014e-308", "2.2250738585072011e-308", "4.9406564584124654e-324",
        "2.4703282292062328e-324", "2.4703282292062327e-324", "1e-310", "-1e-310", "3e-324", "2e-324",
        "1e-400", "-1e-400", "1e-99999999999999999999", "0e99999999999", "0.000e-99999", "1000e-326",
        // not numbers
        "", "+", "-", ".", "+.", "-.e1", "e5", "E5", "1e", "1e+", "1e-", "1e5.5", "1.2.3", "1..2", "--1",
        "+-1", "1-", "1e5x", "1e400x", " 1", "1 ", "\t1", "1\n", "1,5", "1_000", "0x10", "0x1p3", "inf",
        "-inf", "infinity", "nan", "NaN", "nan(1)", "1d5", "١", "1e5e5", "0.5f", "--", "1e+-5",
    };
    // The expected fault and value come from stream_reads at run time, so a new piece needs no
    // answer written beside it. The pieces crowd around the places where rounding turns: halfway
    // cases of 0.1, the last finite double, and the edges of the subnormals and of zero.
    for (const std::string& piece : pieces) {
        double expected = 0.0;
        const NumberFault expected_fault = stream_reads(piece, expected);
        // A start value that no piece spells, so that the check for refused texts below can tell
        // an untouched value from one that was set to 0 or to a partly read number.
        double value = -12345.0;
        const NumberFault fault = read_decimal(piece, value);
        EXPECT_EQ(fault, expected_fault) << '"' << piece << '"';
        // A number beyond the doubles is compared as well: there the stream leaves the largest
        // double with the number's sign, and read_decimal has to leave the same. When the faults
        // differ the values mean nothing side by side, and the failure above already tells of it.
        if (fault != NumberFault::not_a_number && fault == expected_fault) {
            EXPECT_TRUE(same_bits(value, expected)) << '"' << piece << "\": " << value << " for " << expected;
        }
        if (fault == NumberFault::not_a_number) {
            EXPECT_EQ(value, -12345.0) << '"' << piece << "\": kept";
        }
    }
}

TEST(NumberReader, a_decimal_comma_stands_for_the_point_when_asked) {
    // The long pair is copied beside the stack's room for short numbers.
    const std::string long_with_comma = std::string(100, '1') + ",25";
    const std::string long_with_point = std::string(100, '1') + ".25";
    struct Case {
        std::string with_comma;
        std::string with_point;  // empty: not a number even with the comma
    };
    // Asking for the comma does not forbid the point: "1.5" still reads. A number has room for one
    // mark of either kind, so "1,5,5" and "1,5.5" are refused, and an exponent has room for none,
    // so "1e2,5" is refused too.
    const Case cases[] = {
        {"0,5", "0.5"}, {"-1,25e2", "-1.25e2"}, {"5,", "5."},      {",5", ".5"},
        {"1.5", "1.5"}, {long_with_comma, long_with_point},        {"1,5,5", ""},
        {"1,5.5", ""},  {",", ""},              {"1e2,5", ""},     {"1 ,5", ""},
    };
    for (const Case& c : cases) {
        double value = 0.0;
        if (c.with_point.empty()) {
            EXPECT_EQ(read_decimal(c.with_comma, value, true), NumberFault::not_a_number) << c.with_comma;
            continue;
        }
        double expected = 0.0;
        // The text with the point is first checked against the stream, so a mistyped row in the
        // table above stops here and is not blamed on the comma.
        ASSERT_EQ(stream_reads(c.with_point, expected), NumberFault::none);
        ASSERT_EQ(read_decimal(c.with_comma, value, true), NumberFault::none) << c.with_comma;
        EXPECT_TRUE(same_bits(value, expected)) << c.with_comma;
    }
    double value = 0.0;
    EXPECT_EQ(read_decimal("0,5", value), NumberFault::not_a_number) << "no comma unless asked";
}

// ---- Reading from a file, a block at a time ------------------------------------

// A file of `bytes`, read back from its start; removed when it is closed.
std::FILE* file_of(const std::string& bytes) {
    // The file may come back null. ADD_FAILURE marks the test as failed but does not leave the
    // function, so a caller has to check for null before it builds a LineReader on the result, and
    // has to close the file when it is done.
    std::FILE* file = std::tmpfile();
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        ADD_FAILURE() << "no temporary file";
        return file;
    }
    // Needed for two reasons: after the write the position stands at the end, and C asks for a
    // repositioning or a flush between writing to a stream and reading from it.
    std::rewind(file);
    return file;
}

// The node files and tables of these tests are read from memory and from a
// file, as the program reads them: the two readings must agree in every
// value and fault.
bool read_nodes_both_ways(const std::string& bytes, std::vector<double>& x, NodesError& err) {
    // The caller gets x and err from the reading in memory; the reading from the file is only
    // compared with them and dropped. A case therefore checks its expected values once, and
    // agreement here carries them over to the file.
    const bool read = read_nodes(bytes, x, err);
    std::FILE* const file = file_of(bytes);
    if (file == nullptr) {
        return read;
    }
    LineReader lines(file);
    std::vector<double> streamed_x;
    NodesError streamed_err;
    EXPECT_EQ(read_nodes(lines, streamed_x, streamed_err), read);
    std::fclose(file);
    // The reader's own fault tells of trouble with the input, not with what is written in it. It
    // stays none even when the nodes are refused, so a failed read cannot pass for a refusal of
    // the text.
    EXPECT_EQ(lines.fault(), InputFault::none);
    // Compared after refusals too. streamed_x starts empty while x may still hold nodes from an
    // earlier call, as in the test of the longest line, so the reading in memory must not leave
    // old values behind.
    EXPECT_EQ(streamed_x, x);
    EXPECT_EQ(streamed_err.fault, err.fault);
    EXPECT_EQ(streamed_err.line, err.line);
    EXPECT_EQ(streamed_err.previous_line, err.previous_line);
    EXPECT_EQ(streamed_err.piece, err.piece);
    EXPECT_EQ(streamed_err.count, err.count);
    return read;
}

bool read_table_both_ways(const std::string& bytes, const ColumnChoice& choice, Table& table,
                          TableError& err) {
    // As with nodes, the caller keeps the table and the error of the reading in memory. A caller
    // may pass a table that was filled before; the one read from the file is fresh, so leftovers
    // from the earlier reading show up as a difference.
    const bool read = read_table(bytes, choice, table, err);
    std::FILE* const file = file_of(bytes);
    if (file == nullptr) {
        return read;
    }
    LineReader lines(file);
    Table streamed;
    TableError streamed_err;
    EXPECT_EQ(read_table(lines, choice, streamed, streamed_err), read);
    std::fclose(file);
    EXPECT_EQ(lines.fault(), InputFault::none);
    EXPECT_EQ(streamed.x, table.x);
    EXPECT_EQ(streamed.y, table.y);
    EXPECT_EQ(streamed.dy, table.dy);
    EXPECT_EQ(streamed.has_header, table.has_header);
    EXPECT_EQ(streamed.x_column.name, table.x_column.name);
    EXPECT_EQ(streamed.y_column.name, table.y_column.name);
    EXPECT_EQ(streamed.dy_column.name, table.dy_column.name);
    EXPECT_EQ(streamed_err.fault, err.fault);
    EXPECT_EQ(streamed_err.line, err.line);
    EXPECT_EQ(streamed_err.column, err.column);
    EXPECT_EQ(streamed_err.field, err.field);
    return read;
}

// ---- Node files -------------------------------------------------------------

TEST(Nodes, reads_numbers_between_blanks_line_ends_and_comments) {
    struct Case {
        std::string bytes;
        std::vector<double> x;
    };
    // A # ends a number even without a blank before it: "1#x" gives 1. A lone CR at the very end
    // is dropped like a line end. 1e-400 underflows to 0 without being a fault, which still leaves
    // 0 < 5e-324 < 1e-310 in order. The byte-order mark is a literal of its own because a digit
    // right after \xBF would be taken into the escape.
    const Case cases[] = {
        {"0 1", {0, 1}},
        {"  -2.5\t-1e-1 # two nodes\r\n\n#0 9\n+.5 7.\r\n1e1", {-2.5, -0.1, 0.5, 7, 10}},
        {"\xEF\xBB\xBF" "0\n1#x\n#\n2#3\n", {0, 1, 2}},
        {"0\n1\r", {0, 1}},
        {"1e-400 5e-324 1e-310", {0, 5e-324, 1e-310}},
    };
    for (const Case& c : cases) {
        std::vector<double> x;
        NodesError err;
        EXPECT_TRUE(read_nodes_both_ways(c.bytes, x, err)) << c.bytes << ": fault " << static_cast<int>(err.fault);
        EXPECT_EQ(x, c.x) << c.bytes;
    }
}

TEST(Nodes, names_the_first_fault_and_its_lines) {
    struct Case {
        std::string bytes;
        NodesFault fault;
        std::size_t line;
        std::size_t previous_line;
        std::string piece;
        // The nodes found, told only when there are too few: 1 for "5\n", 0 for a text of blanks
        // and comments.
        std::size_t count;
    };
    // Nothing but blanks, one byte too many, so its length is the only thing that can be wrong
    // with it. The "x" after it in the case below must not be reached.
    const std::string long_line(LONGEST_LINE_BYTES + 1, ' ');
    const Case cases[] = {
        {"0 1 x", NodesFault::not_a_number, 1, 0, "x", 0},
        {"0\n\n1,5\n2", NodesFault::not_a_number, 3, 0, "1,5", 0},
        {"0\r\n1\r2\n", NodesFault::not_a_number, 2, 0, "1\r2", 0},
        {"0 1#\n#2\n 3 inf", NodesFault::not_a_number, 3, 0, "inf", 0},
        {"\xEF\xBB\xBF\xEF\xBB\xBF" "0 1", NodesFault::not_a_number, 1, 0, "\xEF\xBB\xBF" "0", 0},
        {"0\n1e400\n", NodesFault::beyond_doubles, 2, 0, "1e400", 0},
        {"0\n1\n\n# 5\n0.5", NodesFault::not_increasing, 5, 2, "0.5", 0},
        {"0 1 1", NodesFault::not_increasing, 1, 1, "1", 0},
        {"-0\n0", NodesFault::not_increasing, 2, 1, "0", 0},
        {"", NodesFault::too_few_nodes, 0, 0, "", 0},
        {"# none\n \t\n", NodesFault::too_few_nodes, 0, 0, "", 0},
        {"5\n", NodesFault::too_few_nodes, 0, 0, "", 1},
        {"0\n" + long_line + "\nx", NodesFault::line_too_long, 2, 0, "", 0},
        {std::string("0\n1\n2\0\n3", 8), NodesFault::not_text, 3, 0, "", 0},
        // Read line by line, the first line at fault decides: a zero byte
        // refuses its own line, a fault before it comes first.
        {std::string("x 0\n\0", 5), NodesFault::not_a_number, 1, 0, "x", 0},
        {std::string("0\0 1\n", 6), NodesFault::not_text, 1, 0, "", 0},
    };
    for (const Case& c : cases) {
        std::vector<double> x;
        NodesError err;
        // One of the texts is over a mebibyte long, so messages show only its first 40 bytes.
        EXPECT_FALSE(read_nodes_both_ways(c.bytes, x, err)) << c.bytes.substr(0, 40);
        EXPECT_EQ(err.fault, c.fault) << c.bytes.substr(0, 40);
        EXPECT_EQ(err.line, c.line) << c.bytes.substr(0, 40);
        EXPECT_EQ(err.previous_line, c.previous_line) << c.bytes.substr(0, 40);
        EXPECT_EQ(err.piece, c.piece) << c.bytes.substr(0, 40);
        EXPECT_EQ(err.count, c.count) << c.bytes.substr(0, 40);
    }
}

// A line of LONGEST_LINE_BYTES is taken, its CR LF not counted; one byte
// more is not. The same for the table reader.
TEST(Nodes, the_longest_line_is_one_mebibyte) {
    // The line keeps its two nodes and is padded with blanks to exactly the limit. In the first
    // reading the CR LF comes on top of that and is accepted; in the second a single further blank
    // before the CR LF tips it over.
    std::string longest = "0 1";
    longest.resize(LONGEST_LINE_BYTES, ' ');
    const std::string bytes = longest + "\r\n2";
    std::vector<double> x;
    NodesError nodes_err;
    EXPECT_TRUE(read_nodes_both_ways(bytes, x, nodes_err));
    EXPECT_FALSE(read_nodes_both_ways(longest + " \r\n2", x, nodes_err));
    EXPECT_EQ(nodes_err.fault, NodesFault::line_too_long);

    std::string row = "0,1";
    row.resize(LONGEST_LINE_BYTES, ' ');
    Table table;
    TableError table_err;
    EXPECT_TRUE(read_table_both_ways(row + "\r\n2,3\r\n", ColumnChoice{}, table, table_err));
    EXPECT_FALSE(read_table_both_ways("x,y\n" + row + " \r\n2,3\r\n", ColumnChoice{}, table, table_err));
    EXPECT_EQ(table_err.fault, TableFault::line_too_long);
    EXPECT_EQ(table_err.line, 2u);
}

// ---- Tables -----------------------------------------------------------------

ColumnChoice choice_of(const std::string& text) {
    // An empty text stands for no --columns at all and gives the default choice. It cannot go
    // through parse_column_choice, which refuses an empty text.
    ColumnChoice choice;
    if (!text.empty()) {
        EXPECT_TRUE(parse_column_choice(text, choice)) << text;
    }
    return choice;
}

TEST(Table, every_layout_reads_to_the_same_nodes) {
    const std::vector<double> x = {0.5, 1, 2.25};
    const std::vector<double> y = {1.25, -3, 400};
    const std::vector<double> dy = {0.125, 2, -1};
    struct Case {
        std::string bytes;
        std::string columns;  // --columns, empty for the default
        // The separator the reader settles on. A blank stands for runs of blanks and tabs mixed:
        // "0.5   1.25" in one row and "2.25\t4e2" in another are the same layout.
        char separator;
        bool slopes;
        // Counted from 1 over the fields of the data rows, not of the header. With "time value"
        // above rows of three fields, time is the header's first name and yet column 2.
        std::size_t x_number, y_number;
        std::string x_name, y_name;
    };
    // Where the separator is not a comma, a comma inside a field is a decimal mark, and the point
    // is still read beside it: "0,5;1,25" and "2.25;4e2" stand in one table. Columns that are not
    // chosen may hold anything, such as "nine", "-" or nothing. A quoted header name may hold the
    // separator, a doubled quote or a line end.
    const Case cases[] = {
        {"0.5,1.25\n1,-3\n2.25,4e2\n", "", ',', false, 1, 2, "", ""},
        // Slopes only from a column named: three columns alone are x, y and more.
        {"0.5,1.25,0.125\n1,-3,2\n2.25,4e2,-1", "", ',', false, 1, 2, "", ""},
        {"0.5,1.25,0.125\n1,-3,2\n2.25,4e2,-1", "1,2,3", ',', true, 1, 2, "", ""},
        {"time_s,temp_C,humidity\n0.5,1.25,0.125\n1,-3,2\n2.25,4e2,-1", "", ',', false, 1, 2, "time_s", "temp_C"},
        {"0,5;1,25\n1;-3\n2.25;4e2\n", "", ';', false, 1, 2, "", ""},
        {"x;y;dy\n0,5 ; 1,25 ; 0,125\n1;-3;2\n2,25;4e2;-1\n", "x,y,dy", ';', true, 1, 2, "x", "y"},
        {"x\ty\n0.5\t1.25\n1 \t -3\n2.25\t4e2\n", "", '\t', false, 1, 2, "x", "y"},
        // Decimal commas wherever a comma cannot separate: tabs, blanks, quotes.
        {"x\ty\n0,5\t1,25\n1\t-3\n2,25\t4e2\n", "", '\t', false, 1, 2, "x", "y"},
        {"0,5 1,25\n1 -3\n2,25   4e2\n", "", ' ', false, 1, 2, "", ""},
        {"x,y\n\"0,5\",\"1,25\"\n1,-3\n\"2,25\",4e2\n", "", ',', false, 1, 2, "x", "y"},
        {"temp, K\tp\n0.5\t1.25\n1\t-3\n2.25\t4e2\n", "", '\t', false, 1, 2, "temp, K", "p"},
        {"  0.5   1.25 \n\n# a comment\n1 -3\n \t \n2.25\t4e2\n", "", ' ', false, 1, 2, "", ""},
        {"\"x\",\"y\"\n\"0.5\",1.25\n1 , \"-3\" \n2.25,4e2\n", "", ',', false, 1, 2, "x", "y"},
        {"\"x;1\";\"say \"\"y\"\"\"\n0,5;1,25\n1;-3\n2,25;4e2\n", "", ';', false, 1, 2, "x;1", "say \"y\""},
        {"\"time\nin s\",y\n0.5,1.25\n1,-3\n2.25,4e2\n", "", ',', false, 1, 2, "time\nin s", "y"},
        {"\"a b\" \"c\"\n0.5 \"1.25\"\n1 -3\n2.25 4e2\n", "", ' ', false, 1, 2, "a b", "c"},
        {"\xEF\xBB\xBFx,y\r\n0.5,1.25\r\n\r\n1,-3\r\n2.25,4e2\r\n", "", ',', false, 1, 2, "x", "y"},
        {"t,temperature,pressure\n1,0.5,1.25\n2,1,-3\n3,2.25,4e2\n", "temperature,pressure", ',', false, 2, 3,
         "temperature", "pressure"},
        // Names with commas chosen as CSV quotes them.
        {"t,\"Strain, %\",\"Stress, MPa\"\n1,0.5,1.25\n2,1,-3\n3,2.25,4e2\n", "\"Strain, %\", \"Stress, MPa\"", ',',
         false, 2, 3, "Strain, %", "Stress, MPa"},
        {"t,temperature,pressure,dp\n1,0.5,1.25,0.125\n2,1,-3,2\n3,2.25,4e2,-1\n", "temperature,pressure,dp", ',',
         true, 2, 3, "temperature", "pressure"},
        {"a;b;c;d\nnine;0,5;-;1,25\n;1;x;-3\n\"\";2,25;;4e2\n", "2, 4", ';', false, 2, 4, "b", "d"},
        {"0.5,7,1.25,0.125\n1,7,-3,2\n2.25,7,4e2,-1\n", "1,3,4", ',', true, 1, 3, "", ""},
        {"0.5 1.25 0.125 9\n1 -3 2 9\n2.25 4e2 -1 9\n", "1,2", ' ', false, 1, 2, "", ""},
        // R's data sets: a row number first, named or not in the header.
        {"rownames,time,value\n1,0.5,1.25\n2,1,-3\n3,2.25,4e2\n", "time,value", ',', false, 2, 3, "time", "value"},
        {"\"\",\"time\",\"value\"\n\"1\",0.5,1.25\n\"2\",1,-3\n\"3\",2.25,4e2\n", "2,3", ',', false, 2, 3, "time",
         "value"},
        {"time value\n1 0.5 1.25\n2 1 -3\n3 2.25 4e2\n", "time,value", ' ', false, 2, 3, "time", "value"},
    };
    for (const Case& c : cases) {
        Table table;
        TableError err;
        ASSERT_TRUE(read_table_both_ways(c.bytes, choice_of(c.columns), table, err))
            << c.bytes << ": fault " << static_cast<int>(err.fault) << " in line " << err.line;
        EXPECT_EQ(table.x, x) << c.bytes;
        EXPECT_EQ(table.y, y) << c.bytes;
        EXPECT_EQ(table.has_slopes, c.slopes) << c.bytes;
        // A table without chosen slopes must leave dy empty, even when its rows have a third
        // column full of numbers.
        EXPECT_EQ(table.dy, c.slopes ? dy : std::vector<double>{}) << c.bytes;
        EXPECT_EQ(table.separator, c.separator) << c.bytes;
        // An expected name for x doubles as the sign of a header: in the cases above, x has a name
        // exactly where the first row is a header.
        EXPECT_EQ(table.has_header, !c.x_name.empty()) << c.bytes;
        EXPECT_EQ(table.x_column.number, c.x_number) << c.bytes;
        EXPECT_EQ(table.y_column.number, c.y_number) << c.bytes;
        EXPECT_EQ(table.x_column.name, c.x_name) << c.bytes;
        EXPECT_EQ(table.y_column.name, c.y_name) << c.bytes;
    }
}

TEST(Table, names_the_first_fault_its_line_and_field) {
    struct Case {
        std::string bytes;
        std::string columns;
        TableFault fault;
        std::size_t line;
        std::size_t previous_line;
        // Counted from 1, and 0 where the fault is not tied to a column of the data, as for an
        // unknown name or a line that is too long.
        std::size_t column;
        // What was there in place of what was needed: the fields of the row for a missing column,
        // the rows of data for too few rows.
        std::size_t count;
        // The field as it is written, its quotes kept but the blanks around it cut off: ` "3"x `
        // is told as `"3"x`. For an unknown column it is the name that was asked for.
        std::string field;
    };
    // Digits, unlike the blanks of the node test, so the line would be a readable number if its
    // length did not count. Put inside an open quote it is refused just the same, and under its
    // own line number, not that of the line where the quote opens.
    const std::string long_line(LONGEST_LINE_BYTES + 1, '7');
    const Case cases[] = {
        {"x,y\n1,2\n2,abc\n", "", TableFault::not_a_number, 3, 0, 2, 0, "abc"},
        {"1,2\n2, \"3\"x \n", "", TableFault::not_a_number, 2, 0, 2, 0, "\"3\"x"},
        {"1,2\n2,\n", "", TableFault::not_a_number, 2, 0, 2, 0, ""},
        {"1,2\n,5\n", "", TableFault::not_a_number, 2, 0, 1, 0, ""},
        {"1;2\n2;1,5,5\n", "", TableFault::not_a_number, 2, 0, 2, 0, "1,5,5"},
        {"1,2\n2,NA\n", "", TableFault::not_a_number, 2, 0, 2, 0, "NA"},
        {"1,2\n2,inf\n", "", TableFault::not_a_number, 2, 0, 2, 0, "inf"},
        {"1\t2\n2\t\t3\n", "", TableFault::not_a_number, 2, 0, 2, 0, ""},
        {"\"x\nunit\",y\n1,2\n2,\"a\nb\"\n", "", TableFault::not_a_number, 4, 0, 2, 0, "\"a\nb\""},
        {"1,2\n2,-1e400\n", "", TableFault::beyond_doubles, 2, 0, 2, 0, "-1e400"},
        {"1,2,3\n2,4\n", "1,2,3", TableFault::too_few_fields, 2, 0, 3, 2, ""},
        {"a,b,c,d\n1,2,3,4\n2,3\n", "c,b", TableFault::too_few_fields, 3, 0, 3, 2, ""},
        {"x,y,z,w\n1,2\n", "w,y", TableFault::too_few_fields, 2, 0, 4, 2, ""},
        {"x,y\n1,2\n", "x,z", TableFault::unknown_column, 1, 0, 0, 0, "z"},
        {"# c\nx,y\n1,2\n", "x,y,Y", TableFault::unknown_column, 2, 0, 0, 0, "Y"},
        {"1,2\n3,4\n", "x,y", TableFault::unknown_column, 0, 0, 0, 0, "x"},
        {"1,2\n3,4\n", "1,3", TableFault::column_beyond_row, 1, 0, 3, 2, ""},
        {"a b\n1 2 3\n", "2,4", TableFault::column_beyond_row, 2, 0, 4, 3, ""},
        {"a b\n1 2 3\n", "3,4", TableFault::column_beyond_row, 1, 0, 3, 2, ""},
        {"5\n6\n", "", TableFault::column_beyond_row, 1, 0, 2, 1, ""},
        {"x,y\n1,2\n1,3\n", "", TableFault::not_increasing, 3, 2, 1, 0, "1"},
        {"1,2\n\n# c\n0.5,3\n", "", TableFault::not_increasing, 4, 1, 1, 0, "0.5"},
        {"\"a\nb\",y\n1,2\n\"1\",3\n", "", TableFault::not_increasing, 4, 3, 1, 0, "\"1\""},
        {"x,y\n1,2\n", "", TableFault::too_few_rows, 0, 0, 0, 1, ""},
        {"", "", TableFault::empty, 0, 0, 0, 0, ""},
        {"\xEF\xBB\xBF", "", TableFault::empty, 0, 0, 0, 0, ""},
        {"x,y\n# none\n\r\n", "", TableFault::empty, 0, 0, 0, 0, ""},
        {"x,y\n1,2\n" + long_line + "\n3,4\n", "", TableFault::line_too_long, 3, 0, 0, 0, ""},
        {"x,\"y\n" + long_line + "\"\n3,4\n", "", TableFault::line_too_long, 2, 0, 0, 0, ""},
        {"x,y\n\"1,2\n3,4\n", "", TableFault::unclosed_quote, 2, 0, 0, 0, ""},
        {"x,y\n1,2\n2,\"3\"\"", "", TableFault::unclosed_quote, 3, 0, 0, 0, ""},
        // A zero byte is no text, before any other fault: UTF-16 among others.
        {std::string("x\0,\0y\0\n\0001\0,\0002\0", 14), "", TableFault::not_text, 1, 0, 0, 0, ""},
        {std::string("x,y\n1,2\nx,\0\n", 12), "", TableFault::not_text, 3, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        const std::string shown = c.bytes.substr(0, 40);
        Table table;
        TableError err;
        EXPECT_FALSE(read_table_both_ways(c.bytes, choice_of(c.columns), table, err)) << shown;
        EXPECT_EQ(err.fault, c.fault) << shown;
        EXPECT_EQ(err.line, c.line) << shown;
        EXPECT_EQ(err.previous_line, c.previous_line) << shown;
        EXPECT_EQ(err.column, c.column) << shown;
        EXPECT_EQ(err.count, c.count) << shown;
        EXPECT_EQ(err.field, c.field) << shown;
    }
}

// A first row is a header only where a column read holds text that is
// neither a number nor empty; text in a column not read, or an empty
// field, leaves it data (and an empty field read is refused in its line).
TEST(Table, a_first_row_is_a_header_only_where_a_column_read_holds_text) {
    struct Case {
        std::string bytes;
        std::string columns;
        bool header;
        // The nodes also show whether the first row was used up as a header: "0,0,dy" gives 0, 1,
        // 2 when it is data and 1, 2 when it is a header.
        std::vector<double> x;  // empty: refused, at line 1, column 3
    };
    // With "1,2,3" the empty third field of "0,0," is read but is not text, so the row stays data
    // and is then refused. With "2,2" both x and y come from the second column, and the quoted
    // empty field in the first is never looked at. In ",y" the text in y is enough to make a
    // header although x is empty.
    const Case cases[] = {
        {"0,0,\n1,1,\n2,4,\n3,9,\n", "1,2", false, {0, 1, 2, 3}},
        // Without --columns only x and y are read: a third column, empty
        // or not, is neither slopes nor a header.
        {"0,0,\n1,1,\n2,4,\n3,9,\n", "", false, {0, 1, 2, 3}},
        {"0,0,\n1,1,\n2,4,\n3,9,\n", "1,2,3", false, {}},
        {"0;0;junk\n1;1;\n2;4;x\n", "1,2", false, {0, 1, 2}},
        {"0 0 a b\n1 1 c d\n", "", false, {0, 1}},
        {"\"\",0\n1,1\n2,4\n", "2,2", false, {0, 1, 4}},
        {"x,y,\n0,0,\n1,1,\n", "1,2", true, {0, 1}},
        {",y\n0,0\n1,1\n", "", true, {0, 1}},
        {"0,0,dy\n1,1,1\n2,4,2\n", "", false, {0, 1, 2}},
        {"0,0,dy\n1,1,1\n2,4,2\n", "1,2,3", true, {1, 2}},
        {"0,0,dy\n1,1,1\n2,4,2\n", "1,2", false, {0, 1, 2}},
        {"0,0,dy\n1,1,1\n2,4,2\n", "1,2,dy", true, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes + " --columns " + c.columns);
        Table table;
        TableError err;
        const bool read = read_table_both_ways(c.bytes, choice_of(c.columns), table, err);
        // Stops the case when the outcome is wrong, since the branches below would otherwise check
        // a table that was refused or an error that was never set.
        ASSERT_EQ(read, !c.x.empty());
        if (read) {
            EXPECT_EQ(table.has_header, c.header);
            EXPECT_EQ(table.x, c.x);
        } else {
            EXPECT_EQ(err.fault, TableFault::not_a_number);
            EXPECT_EQ(err.line, 1u);
            EXPECT_EQ(err.column, 3u);
            EXPECT_EQ(err.field, "");
        }
    }
}

TEST(Table, column_choice_takes_two_or_three_numbers_or_names) {
    struct Case {
        const char* text;
        bool accepted;
        // 0 when the column is given by name; the name is empty when it is given by number. Quotes
        // always make a name: `"2"` is a column called 2, not column 2.
        std::size_t x_number;
        std::string x_name;
        bool has_dy;
        std::size_t dy_number;
        std::string dy_name;
    };
    // The highest number taken is 1048577: a line of one mebibyte made of separators alone has
    // 1048576 of them and so one field more. A number far too long for an integer must be refused
    // and not wrap around to a small one. Numbers and names may be mixed in one choice, and blanks
    // around an item are dropped.
    const Case cases[] = {
        {"2,3", true, 2, "", false, 0, ""},
        {"1,2,3", true, 1, "", true, 3, ""},
        {"time, value", true, 0, "time", false, 0, ""},
        {"x,2,slope", true, 0, "x", true, 0, "slope"},
        {"007,+2", true, 7, "", false, 0, ""},
        {"1048577,1", true, 1048577, "", false, 0, ""},
        {"1048578,1", false, 0, "", false, 0, ""},
        {"99999999999999999999999,1", false, 0, "", false, 0, ""},
        {"0,1", false, 0, "", false, 0, ""},
        {"1", false, 0, "", false, 0, ""},
        {"", false, 0, "", false, 0, ""},
        {"1,2,3,4", false, 0, "", false, 0, ""},
        {"1,,2", false, 0, "", false, 0, ""},
        {"1,2,", false, 0, "", false, 0, ""},
        {",1,2", false, 0, "", false, 0, ""},
        {"1, ", false, 0, "", false, 0, ""},
        // CSV's quotes: a name with commas, a doubled quote for one.
        {"\"Strain, %\",\"Stress, MPa\"", true, 0, "Strain, %", false, 0, ""},
        {" \"say \"\"x\"\"\" ,2, \"2\"", true, 0, "say \"x\"", true, 0, "2"},
        {"\"x,2", false, 0, "", false, 0, ""},
        {"\"\",2", false, 0, "", false, 0, ""},
        {"\"x\"y,2", false, 0, "", false, 0, ""},
    };
    for (const Case& c : cases) {
        ColumnChoice choice;
        EXPECT_EQ(parse_column_choice(c.text, choice), c.accepted) << c.text;
        // A refused text must leave the choice marked as not given, so a caller cannot go on with
        // half of it.
        EXPECT_EQ(choice.given, c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(choice.x.number, c.x_number) << c.text;
            EXPECT_EQ(choice.x.name, c.x_name) << c.text;
            EXPECT_EQ(choice.has_dy, c.has_dy) << c.text;
            EXPECT_EQ(choice.dy.number, c.dy_number) << c.text;
            EXPECT_EQ(choice.dy.name, c.dy_name) << c.text;
        }
    }
}

// The weights' column, named apart from --columns: by number or by the
// header's name (which alone makes the first row a header), with or
// without the other columns chosen; and one column only.
TEST(Table, weights_come_from_their_own_column) {
    const std::vector<double> x = {0.5, 1, 2.25};
    const std::vector<double> y = {1.25, -3, 400};
    const std::vector<double> w = {2, 0.5, 1e-3};
    struct Case {
        std::string bytes;
        std::string columns;  // --columns, empty for the default
        std::string weights;  // --weights
        std::size_t w_number;
        std::string w_name;
    };
    // The column of weights may stand between x and y, as in the third case. A name with a comma
    // is quoted in the option even where the table, separated by semicolons, has it bare. In the
    // last case w is the third name but column 4, because the rows start with a name of their own.
    const Case cases[] = {
        {"0.5,1.25,2\n1,-3,0.5\n2.25,4e2,1e-3\n", "", "3", 3, ""},
        {"x,y,w\n0.5,1.25,2\n1,-3,0.5\n2.25,4e2,1e-3\n", "", "w", 3, "w"},
        {"7,0.5,2,1.25\n7,1,0.5,-3\n7,2.25,1e-3,4e2\n", "2,4", "3", 3, ""},
        {"t;x;weight, %;y\n1;0,5;2;1,25\n2;1;0,5;-3\n3;2,25;1e-3;4e2\n", "x,y", "\"weight, %\"", 3,
         "weight, %"},
        // R's row names: the header names the columns after the first.
        {"x y w\n1 0.5 1.25 2\n2 1 -3 0.5\n3 2.25 4e2 1e-3\n", "x,y", "w", 4, "w"},
    };
    for (const Case& c : cases) {
        ColumnChoice choice = choice_of(c.columns);
        ASSERT_TRUE(parse_column(c.weights, choice.weights)) << c.weights;
        // parse_column fills in only the column it is given, so the flag that asks for weights is
        // set by hand, and only once the text has been accepted.
        choice.has_weights = true;
        Table table;
        TableError err;
        ASSERT_TRUE(read_table_both_ways(c.bytes, choice, table, err))
            << c.bytes << ": fault " << static_cast<int>(err.fault) << " in line " << err.line;
        EXPECT_EQ(table.x, x) << c.bytes;
        EXPECT_EQ(table.y, y) << c.bytes;
        EXPECT_TRUE(table.has_weights) << c.bytes;
        EXPECT_EQ(table.w, w) << c.bytes;
        EXPECT_EQ(table.w_column.number, c.w_number) << c.bytes;
        EXPECT_EQ(table.w_column.name, c.w_name) << c.bytes;
    }
    ColumnRef ref;
    // The same rules as for one item of --columns: numbers start at 1, a quote must close and a
    // name must not be empty. "1,2" is refused because exactly one column is expected here.
    for (const char* refused : {"", " ", "0", "1,2", "\"w", "\"\""}) {
        EXPECT_FALSE(parse_column(refused, ref)) << refused;
    }
    EXPECT_TRUE(parse_column(" 12 ", ref));
    EXPECT_EQ(ref.number, 12u);
}

// ---- The bytes of a file ------------------------------------------------------

class TableInput : public TempFolderTest {};

// Opens `path` and takes all its lines, as the node and table readers do,
// into `bytes`: the fault of the opening or of a read ("" in `bytes` then).
InputFault read_through(const std::string& path, std::string& bytes) {
    bytes.clear();
    // The file is held by input and only borrowed by the reader. Declared first, it is destroyed
    // last and stays open for as long as lines is in use.
    const InputFile input(path);
    if (input.fault() != InputFault::none) {
        return input.fault();
    }
    LineReader lines(input.get());
    // Each turn copies all the text the reader holds and then lets go of it, so that the next
    // holds(0) has to fetch more. If the text were not let go, the same bytes would be added again
    // and again.
    while (lines.holds(0)) {
        bytes += lines.text();
        lines.let_go(lines.text().size());
    }
    // A read can fail after some blocks have arrived, and what was gathered until then must not
    // pass for the whole file.
    if (lines.fault() != InputFault::none) {
        bytes.clear();
    }
    return lines.fault();
}

TEST_F(TableInput, reads_a_file_to_its_end_and_names_why_not) {
    // Seven bytes with a zero, a CR LF and a byte that is not valid UTF-8: at this level nothing
    // is interpreted, and all of them must come back unchanged. The length is given because of the
    // zero byte.
    const std::string contents("1\0 2\r\n\xFF", 7);
    {
        // The stream lives in a block of its own so that it is flushed and closed before the file
        // is read back.
        std::ofstream data(folder + "/data", std::ios::binary);
        data << contents;
    }
    std::string bytes = "old";
    EXPECT_EQ(read_through(folder + "/data", bytes), InputFault::none);
    EXPECT_EQ(bytes, contents);

    struct Case {
        std::string path;
        InputFault fault;
    };
    // A missing parent and a parent that is a plain file both count as no folder; the second
    // relies on the "data" file written above. A missing last part of the path is no file instead.
    // The name of 5000 characters is longer than file systems commonly allow.
    const Case cases[] = {
        {"", InputFault::empty_name},
        {folder + "/missing", InputFault::no_file},
        {"missing_beside_the_tests", InputFault::no_file},
        {folder + "/missing/data", InputFault::no_folder},
        {folder + "/data/data", InputFault::no_folder},
        {folder, InputFault::is_folder},
        {folder + "/", InputFault::is_folder},
        {folder + "/" + std::string(5000, 'n'), InputFault::name_too_long},
    };
    for (const Case& c : cases) {
        // Put back before each case, so that an empty result afterwards proves that bytes was
        // cleared on the way to the fault.
        bytes = "old";
        EXPECT_EQ(read_through(c.path, bytes), c.fault) << c.path.substr(0, 60);
        EXPECT_EQ(bytes, "") << c.path.substr(0, 60);
    }
}

TEST_F(TableInput, a_named_pipe_is_read_until_its_writer_closes_it) {
    const std::string pipe = folder + "/pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string contents = std::string(300000, '5') + "\n0 1\n";
    // A thread of its own is needed: opening a named pipe for writing waits until someone opens it
    // for reading, which read_through does below. On a single thread the test would wait for ever.
    std::thread writer([&] {
        std::ofstream out(pipe, std::ios::binary);
        for (std::size_t i = 0; i < contents.size(); i += 1000) {
            // Flushed every 1000 bytes, so the 300005 bytes arrive in many small portions, and a
            // portion shorter than the reader's block must not be taken for the end.
            out << contents.substr(i, 1000) << std::flush;
        }
    });
    std::string bytes;
    const InputFault fault = read_through(pipe, bytes);
    // Joined before the checks and before the function ends: the thread uses pipe and contents by
    // reference, and a std::thread destroyed while still joinable ends the program.
    writer.join();
    EXPECT_EQ(fault, InputFault::none);
    EXPECT_EQ(bytes, contents);
}

// A refusal of line L reads the file no further than the block that holds
// the end of line L, and a line too long no further than shows it so: a
// 64 MiB file of garbage is refused at its first line having read at most
// 1 MiB and two blocks of it, and held no more.
TEST(InputLines, a_refusal_reads_no_further_than_its_line) {
    // The reader's block, and the longest line it keeps.
    constexpr long READ_AHEAD = 2 * (1L << 16);
    // The longest line with its CR LF: 1048576 + 2 = 1048578 bytes. With the two blocks of 65536
    // the bound for a line that is too long comes to 1179650 bytes, far below the 64 MiB that
    // follow.
    constexpr long LINE = static_cast<long>(LONGEST_LINE_BYTES) + 2;
    // Without a single line end, so a reader that looked for the end of this line before refusing
    // would run through the whole file and break the bound.
    const std::string rest(std::size_t{64} << 20, 'z');
    struct Case {
        const char* what;
        std::string first_line;
        bool table;
        long read_at_most;
    };
    const Case cases[] = {
        {"a node file, its first line too long", std::string(3 << 20, '7'), false, LINE + READ_AHEAD},
        {"a node file, its first line not a number", "x\n", false, READ_AHEAD},
        {"a table, its first line too long", std::string(3 << 20, '7'), true, LINE + READ_AHEAD},
        {"a table, its second line not a number", "x,y\n0,1\n1,zz\n", true, READ_AHEAD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::FILE* const file = file_of(c.first_line + rest);
        ASSERT_NE(file, nullptr);
        LineReader lines(file);
        bool read = true;
        if (c.table) {
            Table table;
            TableError err;
            read = read_table(lines, ColumnChoice{}, table, err);
        } else {
            std::vector<double> x;
            NodesError err;
            read = read_nodes(lines, x, err);
        }
        EXPECT_FALSE(read);
        // The position in the file shows how much the reader has asked for, which is why the file
        // is closed only after this check. What the C library has buffered ahead on its own does
        // not count in ftell.
        EXPECT_LE(std::ftell(file), c.read_at_most);
        // The bound on memory: what the reader still holds when it refuses must fit in one longest
        // line with its line end, however much follows in the file.
        EXPECT_LE(static_cast<long>(lines.text().size()), LINE);
        std::fclose(file);
    }
}

}  // namespace
