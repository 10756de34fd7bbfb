#include "command_line.h"

#include <cstring>
#include <locale>
#include <sstream>
#include <string>

#include "messages.h"
#include "orders.h"

namespace {

enum class OptionId {
    help,
    version,
    plot,
    orders,
    function,
    nodes,
    chebyshev,
    ends,
    data,
    columns,
    slopes,
    csv,
    json,
};

// Whether an option takes a value: none, one as the next argument or after
// '=', or one only after '=' (--orders=ROWS; --orders alone has none).
enum class Value { none, required, optional };

struct OptionSpec {
    const char* long_name;
    const char* short_name;  // or nullptr
    Value value;
    OptionId id;
};

// Every option the program has; the help text lists the same.
constexpr OptionSpec OPTIONS[] = {
    {"--plot", nullptr, Value::required, OptionId::plot},
    {"--orders", nullptr, Value::optional, OptionId::orders},
    {"--function", "-f", Value::required, OptionId::function},
    {"--nodes", nullptr, Value::required, OptionId::nodes},
    {"--chebyshev", nullptr, Value::none, OptionId::chebyshev},
    {"--ends", nullptr, Value::required, OptionId::ends},
    {"--data", nullptr, Value::required, OptionId::data},
    {"--columns", nullptr, Value::required, OptionId::columns},
    {"--slopes", nullptr, Value::required, OptionId::slopes},
    {"--csv", nullptr, Value::required, OptionId::csv},
    {"--json", nullptr, Value::required, OptionId::json},
    {"--help", "-h", Value::none, OptionId::help},
    {"--version", nullptr, Value::none, OptionId::version},
};

// True when `text` is one of the words the C library reads as a number
// (inf, infinity, nan), in any case.
bool is_number_word(const char* text) {
    for (const char* word : {"inf", "infinity", "nan"}) {
        std::size_t n = 0;
        while (word[n] != '\0' && (text[n] | 0x20) == word[n]) {
            ++n;
        }
        if (word[n] == '\0' && text[n] == '\0') {
            return true;
        }
    }
    return false;
}

bool is_option(const char* argument) {
    if (argument[0] != '-' || argument[1] == '\0') {
        return false;
    }
    const char next = argument[1];
    return !(next == '.' || (next >= '0' && next <= '9') || is_number_word(argument + 1));
}

// The table entry that `argument` names, or nullptr. `value` is set to the
// text after '=' in --name=value, else to nullptr.
const OptionSpec* find_option(const char* argument, const char*& value) {
    value = nullptr;
    for (const OptionSpec& option : OPTIONS) {
        if (option.short_name != nullptr && std::strcmp(argument, option.short_name) == 0) {
            return &option;
        }
        const std::size_t length = std::strlen(option.long_name);
        if (std::strncmp(argument, option.long_name, length) == 0) {
            if (argument[length] == '\0') {
                return &option;
            }
            if (argument[length] == '=') {
                value = argument + length + 1;
                return &option;
            }
        }
    }
    return nullptr;
}

CommandLine usage_error(CommandLine line, UsageError error, const char* offending) {
    line.action = Action::usage_error;
    line.error = error;
    line.offending = offending;
    return line;
}

// Reads `text` as a whole value of type T by the stream's own extraction in
// the classic locale; false when it does not read or leaves anything over.
template <class T>
bool read_whole(const char* text, T& value) {
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    stream >> std::noskipws >> value;
    return !stream.fail() && stream.peek() == std::istringstream::traits_type::eof();
}

// The row count of --orders=ROWS: a whole decimal number in range.
bool read_order_rows(const char* text, int& rows) {
    return read_whole(text, rows) && rows >= ORDER_STUDY_LEAST_ROWS &&
           rows <= ORDER_STUDY_MOST_ROWS;
}

// How a text in the decimal form of a double stands to the doubles.
enum class DecimalForm {
    none,        // not [sign] digits [. digits] [e [sign] digits], at least one digit
    zero,        // every digit of the mantissa is 0
    nonzero,
};

DecimalForm decimal_form(const char* text) {
    std::size_t n = 0;
    if (text[n] == '+' || text[n] == '-') {
        ++n;
    }
    bool digits = false;
    bool nonzero = false;
    for (bool point = false;; ++n) {
        const char c = text[n];
        if (c >= '0' && c <= '9') {
            digits = true;
            nonzero = nonzero || c != '0';
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) {
        return DecimalForm::none;
    }
    if (text[n] == 'e' || text[n] == 'E') {
        ++n;
        if (text[n] == '+' || text[n] == '-') {
            ++n;
        }
        if (!(text[n] >= '0' && text[n] <= '9')) {
            return DecimalForm::none;
        }
        while (text[n] >= '0' && text[n] <= '9') {
            ++n;
        }
    }
    if (text[n] != '\0') {
        return DecimalForm::none;
    }
    return nonzero ? DecimalForm::nonzero : DecimalForm::zero;
}

// Reads the step. A positive decimal that the stream refuses although its
// form is right lies beyond the largest double; one that it reads as 0
// although a digit is not 0 lies below the smallest. Both are told as such;
// a step that is no number at all, or negative, gets BAD_STEP.
const char* read_step(const char* text, double& h) {
    const bool positive_decimal = text[0] != '-' && decimal_form(text) == DecimalForm::nonzero;
    if (!read_whole(text, h)) {
        return positive_decimal ? STEP_OUTSIDE_DOUBLES : static_cast<const char*>(BAD_STEP);
    }
    if (h == 0 && positive_decimal) {
        return STEP_BELOW_DOUBLES;
    }
    return nullptr;
}

struct EndName {
    const char* name;
    EndKind kind;
};
constexpr EndName END_NAMES[] = {
    {"second", EndKind::second},         {"natural", EndKind::natural},
    {"clamped", EndKind::clamped},       {"not-a-knot", EndKind::not_a_knot},
    {"periodic", EndKind::periodic},
};

bool read_end_kind(const char* text, EndKind& kind) {
    for (const EndName& end : END_NAMES) {
        if (std::strcmp(text, end.name) == 0) {
            kind = end.kind;
            return true;
        }
    }
    return false;
}

bool read_slope_rule(const char* text, SlopeRule& rule) {
    if (std::strcmp(text, "parabola") == 0) {
        rule = SlopeRule::parabola;
        return true;
    }
    if (std::strcmp(text, "monotone") == 0) {
        rule = SlopeRule::monotone;
        return true;
    }
    return false;
}

bool is_standard_output(const char* file) { return file != nullptr && std::strcmp(file, "-") == 0; }

// The rules between options that only the whole line can tell.
CommandLine check_combinations(CommandLine line) {
    if (line.data_file != nullptr) {
        if (line.function_given) {
            return usage_error(line, UsageError::data_with_function, nullptr);
        }
        if (line.nodes_file != nullptr) {
            return usage_error(line, UsageError::data_with_nodes, nullptr);
        }
        if (line.chebyshev) {
            return usage_error(line, UsageError::data_with_chebyshev, nullptr);
        }
        if (line.grid_argument_count != 0) {
            return usage_error(line, UsageError::data_with_grid, nullptr);
        }
        if (line.order_rows > 0) {
            return usage_error(line, UsageError::data_with_orders, nullptr);
        }
        if (line.ends_given && line.ends == EndKind::second) {
            return usage_error(line, UsageError::second_ends_with_data, nullptr);
        }
        if (!line.ends_given) {
            line.ends = EndKind::not_a_knot;
        }
        line.action = Action::data_from_file;
    } else {
        if (line.columns != nullptr) {
            return usage_error(line, UsageError::columns_without_data, nullptr);
        }
        if (line.slopes_given) {
            return usage_error(line, UsageError::slopes_without_data, nullptr);
        }
    }
    if (line.nodes_file != nullptr) {
        if (line.grid_argument_count != 0) {
            return usage_error(line, UsageError::nodes_with_grid, nullptr);
        }
        if (line.chebyshev) {
            return usage_error(line, UsageError::nodes_with_chebyshev, nullptr);
        }
        line.action = Action::nodes_from_file;
    }
    if (line.data_file == nullptr && line.nodes_file == nullptr) {
        if (line.grid_argument_count == 3) {
            line.action = Action::grid_from_arguments;
        } else if (line.grid_argument_count != 0) {
            return usage_error(line, UsageError::grid_argument_count, nullptr);
        }
    }
    if (is_standard_output(line.csv_file) && is_standard_output(line.json_file)) {
        return usage_error(line, UsageError::two_standard_outputs, nullptr);
    }
    if (output_to_standard_output(line) && line.action == Action::interactive) {
        return usage_error(line, UsageError::standard_output_needs_grid, nullptr);
    }
    return line;
}

}  // namespace

const char* end_kind_name(EndKind kind) {
    for (const EndName& end : END_NAMES) {
        if (end.kind == kind) {
            return end.name;
        }
    }
    return "second";
}

bool output_to_standard_output(const CommandLine& line) {
    return is_standard_output(line.csv_file) || is_standard_output(line.json_file);
}

CommandLine parse_command_line(int argc, const char* const* argv) {
    CommandLine line{};
    line.action = Action::interactive;
    line.function = sine_function();
    line.ends = EndKind::second;
    line.slopes = SlopeRule::parabola;
    line.error = UsageError::none;
    line.parse_error = {ParseFault::none, 0, ""};
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (!options_ended && std::strcmp(argument, "--") == 0) {
            options_ended = true;
            continue;
        }
        if (options_ended || !is_option(argument)) {
            if (line.grid_argument_count < 3) {
                line.grid_arguments[line.grid_argument_count] = argument;
            }
            ++line.grid_argument_count;
            continue;
        }
        const char* value = nullptr;
        const OptionSpec* option = find_option(argument, value);
        if (option == nullptr) {
            return usage_error(line, UsageError::unknown_option, argument);
        }
        if (option->value == Value::none && value != nullptr) {
            return usage_error(line, UsageError::unexpected_value, argument);
        }
        if (option->value == Value::required && value == nullptr) {
            if (i + 1 >= argc) {
                return usage_error(line, UsageError::missing_value, argument);
            }
            value = argv[++i];
        }
        switch (option->id) {
        case OptionId::help:
            line.action = Action::help;
            return line;
        case OptionId::version:
            line.action = Action::version;
            return line;
        case OptionId::plot:
            if (std::strcmp(value, "-") == 0) {
                // Standard output carries the run itself.
                return usage_error(line, UsageError::plot_to_standard_output, argument);
            }
            line.plot_file = value;
            break;
        case OptionId::orders:
            line.order_rows = ORDER_STUDY_DEFAULT_ROWS;
            if (value != nullptr && !read_order_rows(value, line.order_rows)) {
                return usage_error(line, UsageError::bad_order_rows, value);
            }
            break;
        case OptionId::function:
            if (!parse_function(value, line.function, line.parse_error)) {
                return usage_error(line, UsageError::bad_function, value);
            }
            line.function_given = true;
            break;
        case OptionId::nodes:
            line.nodes_file = value;
            break;
        case OptionId::chebyshev:
            line.chebyshev = true;
            break;
        case OptionId::ends:
            if (!read_end_kind(value, line.ends)) {
                return usage_error(line, UsageError::bad_ends, value);
            }
            line.ends_given = true;
            break;
        case OptionId::data:
            line.data_file = value;
            break;
        case OptionId::columns:
            line.columns = value;
            break;
        case OptionId::slopes:
            if (!read_slope_rule(value, line.slopes)) {
                return usage_error(line, UsageError::bad_slopes, value);
            }
            line.slopes_given = true;
            break;
        case OptionId::csv:
            line.csv_file = value;
            break;
        case OptionId::json:
            line.json_file = value;
            break;
        }
    }
    return check_combinations(line);
}

const char* grid_refusal_text(GridFault fault) {
    switch (fault) {
    case GridFault::none:
        return nullptr;
    case GridFault::node_count:
        return BAD_NODE_COUNT;
    case GridFault::start:
        return BAD_START;
    case GridFault::step:
        return BAD_STEP;
    case GridFault::end_not_finite:
        return GRID_END_TOO_FAR;
    case GridFault::step_too_small:
        return STEP_TOO_SMALL;
    case GridFault::step_below_range:
        return STEP_BELOW_RANGE;
    case GridFault::step_above_range:
        break;
    }
    return STEP_ABOVE_RANGE;
}

namespace {

// The refusal of a text that is not the grid's `value` at all.
const char* not_the_value(GridValue value) {
    switch (value) {
    case GridValue::node_count:
        return BAD_NODE_COUNT;
    case GridValue::start:
        return BAD_START;
    case GridValue::step:
        break;
    }
    return BAD_STEP;
}

bool is_blank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

const char* read_grid_value(GridValue value, const char* text, Grid& grid) {
    switch (value) {
    case GridValue::node_count:
        return read_whole(text, grid.N) ? nullptr : not_the_value(value);
    case GridValue::start:
        return read_whole(text, grid.x0) ? nullptr : not_the_value(value);
    case GridValue::step:
        break;
    }
    return read_step(text, grid.h);
}

const char* read_grid_arguments(const char* const (&arguments)[3], Grid& grid) {
    for (const GridValue value : {GridValue::node_count, GridValue::start, GridValue::step}) {
        const char* refusal = read_grid_value(value, arguments[static_cast<int>(value)], grid);
        if (refusal != nullptr) {
            return refusal;
        }
    }
    return grid_refusal_text(check_grid(grid));
}

const char* read_typed_grid_value(std::istream& in, GridValue value, Grid& grid) {
    using Traits = std::istream::traits_type;
    int c = in.peek();
    while (c != Traits::eof() && is_blank(c)) {
        in.get();
        c = in.peek();
    }
    if (c == Traits::eof()) {
        return INPUT_ENDED;
    }
    std::string piece;
    while (c != Traits::eof() && !is_blank(c)) {
        if (c == '\0' || piece.size() == TYPED_VALUE_MOST_LENGTH) {
            return not_the_value(value);
        }
        piece.push_back(Traits::to_char_type(c));
        in.get();
        c = in.peek();
    }
    return read_grid_value(value, piece.c_str(), grid);
}
