#include "command_line.h"

#include <cstring>
#include <locale>
#include <sstream>
#include <string>

#include "orders.h"

namespace {

enum class OptionId { help, version, plot, orders, function, lang };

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
    {"--lang", nullptr, Value::required, OptionId::lang},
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
    return !(next == '.' || next == ',' || (next >= '0' && next <= '9') ||
             is_number_word(argument + 1));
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

// The language that `name` names: "en" or "ru"; false for any other.
bool language_named(const char* name, Language& language) {
    if (std::strcmp(name, "en") == 0) {
        language = Language::english;
        return true;
    }
    if (std::strcmp(name, "ru") == 0) {
        language = Language::russian;
        return true;
    }
    return false;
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

// `text` with a decimal comma read as the full stop: a text with one comma
// and no full stop ("0,5", "-2,5e-3") gets the full stop in its place; any
// other text is left as it is, and is refused or read by its own form.
std::string with_full_stop(const char* text) {
    std::string number(text);
    const std::size_t comma = number.find(',');
    if (comma != std::string::npos && number.find(',', comma + 1) == std::string::npos &&
        number.find('.') == std::string::npos) {
        number[comma] = '.';
    }
    return number;
}

// Reads the step. A positive decimal that the stream refuses although its
// form is right lies beyond the largest double; one that it reads as 0
// although a digit is not 0 lies below the smallest. Both are told as such;
// a step that is no number at all, or negative, gets BAD_STEP.
GridRefusal read_step(const char* text, double& h) {
    const bool positive_decimal = text[0] != '-' && decimal_form(text) == DecimalForm::nonzero;
    if (!read_whole(text, h)) {
        return positive_decimal ? Message::STEP_OUTSIDE_DOUBLES : Message::BAD_STEP;
    }
    if (h == 0 && positive_decimal) {
        return Message::STEP_BELOW_DOUBLES;
    }
    return std::nullopt;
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
            break;
        case OptionId::lang: {
            Language language = Language::russian;
            if (!language_named(value, language)) {
                return usage_error(line, UsageError::unknown_language, value);
            }
            break;
        }
        }
    }
    if (line.grid_argument_count == 3) {
        line.action = Action::grid_from_arguments;
    } else if (line.grid_argument_count != 0) {
        return usage_error(line, UsageError::grid_argument_count, nullptr);
    }
    return line;
}

Language choose_language(int argc, const char* const* argv, const char* environment) {
    Language language = Language::russian;
    if (environment != nullptr) {
        language_named(environment, language);
    }
    // The arguments are walked as parse_command_line walks them, so that the
    // value of another option ("-f --lang=en") is not taken for --lang.
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--") == 0) {
            break;
        }
        const char* value = nullptr;
        const OptionSpec* option = is_option(argument) ? find_option(argument, value) : nullptr;
        if (option == nullptr || option->value != Value::required) {
            continue;
        }
        if (value == nullptr) {
            if (i + 1 >= argc) {
                break;
            }
            value = argv[++i];
        }
        if (option->id == OptionId::lang) {
            language_named(value, language);
        }
    }
    return language;
}

GridRefusal grid_refusal(GridFault fault) {
    switch (fault) {
    case GridFault::none:
        return std::nullopt;
    case GridFault::node_count:
        return Message::BAD_NODE_COUNT;
    case GridFault::start:
        return Message::BAD_START;
    case GridFault::step:
        return Message::BAD_STEP;
    case GridFault::end_not_finite:
        return Message::GRID_END_TOO_FAR;
    case GridFault::step_too_small:
        return Message::STEP_TOO_SMALL;
    case GridFault::step_below_range:
        return Message::STEP_BELOW_RANGE;
    case GridFault::step_above_range:
        break;
    }
    return Message::STEP_ABOVE_RANGE;
}

namespace {

// The refusal of a text that is not the grid's `value` at all.
Message not_the_value(GridValue value) {
    switch (value) {
    case GridValue::node_count:
        return Message::BAD_NODE_COUNT;
    case GridValue::start:
        return Message::BAD_START;
    case GridValue::step:
        break;
    }
    return Message::BAD_STEP;
}

bool is_blank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

GridRefusal read_grid_value(GridValue value, const char* text, Grid& grid) {
    switch (value) {
    case GridValue::node_count:
        return read_whole(text, grid.N) ? GridRefusal() : not_the_value(value);
    case GridValue::start:
        return read_whole(with_full_stop(text).c_str(), grid.x0) ? GridRefusal() : not_the_value(value);
    case GridValue::step:
        break;
    }
    return read_step(with_full_stop(text).c_str(), grid.h);
}

GridRefusal read_grid_arguments(const char* const (&arguments)[3], Grid& grid) {
    for (const GridValue value : {GridValue::node_count, GridValue::start, GridValue::step}) {
        const GridRefusal refusal = read_grid_value(value, arguments[static_cast<int>(value)], grid);
        if (refusal) {
            return refusal;
        }
    }
    return grid_refusal(check_grid(grid));
}

GridRefusal read_typed_grid_value(std::istream& in, GridValue value, Grid& grid) {
    using Traits = std::istream::traits_type;
    int c = in.peek();
    while (c != Traits::eof() && is_blank(c)) {
        in.get();
        c = in.peek();
    }
    if (c == Traits::eof()) {
        return Message::INPUT_ENDED;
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
