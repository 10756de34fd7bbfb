#include "command_line.h"

#include <cstring>
#include <locale>
#include <sstream>

#include "orders.h"

namespace {

enum class OptionId { help, version, plot, orders, function };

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
    {"--help", "-h", Value::none, OptionId::help},
    {"--version", nullptr, Value::none, OptionId::version},
};

bool is_option(const char* argument) {
    if (argument[0] != '-' || argument[1] == '\0') {
        return false;
    }
    const char next = argument[1];
    return !(next == '.' || (next >= '0' && next <= '9'));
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

}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv) {
    CommandLine line{Action::interactive, {nullptr, nullptr, nullptr}, 0, nullptr, 0,
                     sine_function(), UsageError::none, nullptr, {ParseFault::none, 0, ""}};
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
            break;
        }
    }
    if (line.grid_argument_count == 3) {
        line.action = Action::grid_from_arguments;
    } else if (line.grid_argument_count != 0) {
        return usage_error(line, UsageError::grid_argument_count, nullptr);
    }
    return line;
}

GridFault read_grid_arguments(const char* const (&arguments)[3], Grid& grid) {
    if (!read_whole(arguments[0], grid.N)) {
        return GridFault::node_count;
    }
    if (!read_whole(arguments[1], grid.x0)) {
        return GridFault::start;
    }
    if (!read_whole(arguments[2], grid.h)) {
        return GridFault::step;
    }
    return check_grid(grid);
}
