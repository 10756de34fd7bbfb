#include "command_line.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <locale>
#include <sstream>
#include <string>
#include <utility>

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
    lang,
    at,
    derivative,
    integral,
    extrapolate,
    splines,
    decimal_comma,
    smooth,
    weights,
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
    {"--at", nullptr, Value::required, OptionId::at},
    {"--derivative", nullptr, Value::required, OptionId::derivative},
    {"--integral", nullptr, Value::required, OptionId::integral},
    {"--extrapolate", nullptr, Value::none, OptionId::extrapolate},
    {"--splines", nullptr, Value::required, OptionId::splines},
    {"--decimal-comma", nullptr, Value::none, OptionId::decimal_comma},
    {"--smooth", nullptr, Value::optional, OptionId::smooth},
    {"--weights", nullptr, Value::required, OptionId::weights},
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

// The same for an error that names a piece of the value `offending` too.
CommandLine usage_error(CommandLine line, UsageError error, const char* offending,
                        std::string piece) {
    line.offending_piece = std::move(piece);
    return usage_error(std::move(line), error, offending);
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

// The slope rules by the names --slopes takes.
constexpr const char* SLOPE_RULE_NAMES[] = {"parabola", "monotone"};

bool read_slope_rule(const char* text, SlopeRule& rule) {
    for (const SlopeRule candidate : {SlopeRule::parabola, SlopeRule::monotone}) {
        if (std::strcmp(text, SLOPE_RULE_NAMES[static_cast<int>(candidate)]) == 0) {
            rule = candidate;
            return true;
        }
    }
    return false;
}


// The order of the derivative that --derivative=K asks for: 0, 1, 2 or 3.
constexpr int MOST_DERIVATIVE_ORDER = 3;

bool read_derivative_order(const char* text, int& order) {
    return read_whole(text, order) && order >= 0 && order <= MOST_DERIVATIVE_ORDER;
}

// Each spline a run may have, in the order of the output.
std::vector<SplineName> every_spline_name() {
    std::vector<SplineName> names;
    for (std::size_t i = 0; i < static_cast<std::size_t>(SplineName::count); ++i) {
        names.push_back(static_cast<SplineName>(i));
    }
    return names;
}

// Reads the comma list of --splines into `bits`; a name given twice counts
// once. False with the first name that is not a spline's in `unknown`.
bool read_spline_list(const char* text, unsigned& bits, std::string& unknown) {
    unsigned chosen = 0;
    const std::string list(text);
    for (std::size_t begin = 0;;) {
        const std::size_t end = list.find(',', begin);
        const std::string name =
            list.substr(begin, end == std::string::npos ? end : end - begin);
        unsigned bit = 0;
        for (const SplineName candidate : every_spline_name()) {
            if (name == spline_label(candidate)) {
                bit = spline_bit(candidate);
            }
        }
        if (bit == 0) {
            unknown = name;
            return false;
        }
        chosen |= bit;
        if (end == std::string::npos) {
            break;
        }
        begin = end + 1;
    }
    bits = chosen;
    return true;
}

// The value of --smooth=VALUE: gcv, or lambda as a decimal number (with a
// full stop or a decimal comma, as the grid's values), finite and >= 0;
// -0 is kept as 0. False for anything else.
bool read_smooth(const char* text, SmoothChoice& choice, double& lambda) {
    if (std::strcmp(text, "gcv") == 0) {
        choice = SmoothChoice::gcv;
        return true;
    }
    double value = 0.0;
    if (!read_whole(with_full_stop(text).c_str(), value) || !(value >= 0.0) ||
        !std::isfinite(value)) {
        return false;
    }
    choice = SmoothChoice::given;
    lambda = value + 0.0;  // -0 + 0 = +0
    return true;
}

// Reads the value of --at: @FILE, a range A:B:COUNT (a text with a colon) or
// a list. Returns the usage error, or none with `at` set.
UsageError read_at_points(const char* text, PointsSource& at, std::string& piece) {
    PointsSource read;
    PointTextError err;
    if (text[0] == '@') {
        read.kind = PointsKind::file;
        read.file = text + 1;
    } else if (std::strchr(text, ':') != nullptr) {
        read.kind = PointsKind::range;
        if (!read_point_range(text, read.range, err)) {
            piece = err.piece;
            switch (err.fault) {
            case PointTextFault::bad_count:
                return UsageError::at_bad_count;
            case PointTextFault::step_not_finite:
                return UsageError::at_step_not_finite;
            default:
                return UsageError::at_bad_range;
            }
        }
    } else {
        read.kind = PointsKind::list;
        if (!read_point_list(text, read.list, err)) {
            piece = err.piece;
            return err.fault == PointTextFault::empty ? UsageError::at_empty
                                                      : UsageError::at_not_a_number;
        }
    }
    at = std::move(read);
    return UsageError::none;
}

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
    if (line.decimal_comma && line.csv_file == nullptr) {
        return usage_error(line, UsageError::decimal_comma_without_csv, nullptr);
    }
    if (names_standard_stream(line.csv_file) && names_standard_stream(line.json_file)) {
        return usage_error(line, UsageError::two_standard_outputs, nullptr);
    }
    if (output_to_standard_output(line) && line.action == Action::interactive) {
        return usage_error(line, UsageError::standard_output_needs_grid, nullptr);
    }
    if (line.at.kind == PointsKind::file && names_standard_stream(line.at.file)) {
        // Standard input is read once, by one reader.
        if (names_standard_stream(line.nodes_file)) {
            return usage_error(line, UsageError::at_input_with_nodes, nullptr);
        }
        if (names_standard_stream(line.data_file)) {
            return usage_error(line, UsageError::at_input_with_data, nullptr);
        }
        if (line.action == Action::interactive) {
            return usage_error(line, UsageError::at_input_with_prompts, nullptr);
        }
    }
    if (line.extrapolate && line.at.kind == PointsKind::none && !line.integral_given) {
        return usage_error(line, UsageError::extrapolate_alone, nullptr);
    }
    if (line.smooth != SmoothChoice::none && line.data_file == nullptr) {
        return usage_error(line, UsageError::smooth_without_data, nullptr);
    }
    if (line.weights != nullptr && line.smooth == SmoothChoice::none) {
        return usage_error(line, UsageError::weights_without_smooth, nullptr);
    }
    const unsigned smoothing_spline = spline_bit(SplineName::S3s);
    if (line.smooth == SmoothChoice::none && (line.splines & smoothing_spline) != 0) {
        return usage_error(line, UsageError::smoothing_spline_not_made, nullptr);
    }
    if (line.smooth != SmoothChoice::none && !line.splines_given) {
        line.splines |= smoothing_spline;
    }
    return line;
}

}  // namespace

const char* slope_rule_name(SlopeRule rule) { return SLOPE_RULE_NAMES[static_cast<int>(rule)]; }

const char* end_kind_name(EndKind kind) {
    for (const EndName& end : END_NAMES) {
        if (end.kind == kind) {
            return end.name;
        }
    }
    return "second";
}

std::vector<SplineName> chosen_splines(unsigned bits) {
    std::vector<SplineName> names;
    for (const SplineName name : every_spline_name()) {
        if (keeps_spline(bits, name)) {
            names.push_back(name);
        }
    }
    return names;
}

bool output_to_standard_output(const CommandLine& line) {
    return names_standard_stream(line.csv_file) || names_standard_stream(line.json_file);
}

CommandLine parse_command_line(int argc, const char* const* argv) {
    CommandLine line{};
    line.action = Action::interactive;
    line.function = sine_function();
    line.ends = EndKind::second;
    line.slopes = SlopeRule::parabola;
    line.splines = ALL_SPLINES;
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
            if (names_standard_stream(value)) {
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
        case OptionId::decimal_comma:
            line.decimal_comma = true;
            break;
        case OptionId::lang: {
            Language language = Language::russian;
            if (!language_named(value, language)) {
                return usage_error(line, UsageError::unknown_language, value);
            }
            break;
        }
        case OptionId::at: {
            std::string piece;
            const UsageError error = read_at_points(value, line.at, piece);
            if (error != UsageError::none) {
                return usage_error(line, error, value, piece);
            }
            break;
        }
        case OptionId::derivative:
            if (!read_derivative_order(value, line.derivative)) {
                return usage_error(line, UsageError::bad_derivative, value);
            }
            line.derivative_given = true;
            break;
        case OptionId::integral: {
            PointTextError err;
            if (!read_point_span(value, line.integral_a, line.integral_b, err)) {
                return usage_error(line, UsageError::bad_integral, value);
            }
            line.integral_given = true;
            break;
        }
        case OptionId::extrapolate:
            line.extrapolate = true;
            break;
        case OptionId::splines: {
            if (value[0] == '\0') {
                return usage_error(line, UsageError::no_splines, nullptr);
            }
            std::string unknown;
            if (!read_spline_list(value, line.splines, unknown)) {
                return usage_error(line, UsageError::unknown_spline, value, unknown);
            }
            line.splines_given = true;
            break;
        }
        case OptionId::smooth:
            line.smooth = SmoothChoice::gcv;
            if (value != nullptr && !read_smooth(value, line.smooth, line.smooth_lambda)) {
                return usage_error(line, UsageError::bad_smooth, value);
            }
            break;
        case OptionId::weights:
            line.weights = value;
            break;
        }
    }
    return check_combinations(line);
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
        break;
    }
    return Message::STEP_TOO_SMALL;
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

// A typed piece too long to be kept, reduced while it is read to a short
// text that reads as the same number: [sign] digits [. digits]
// [e [sign] digits] for x0 and h, the point a full stop or a decimal comma
// as read_grid_value takes it, [sign] digits for N; any other piece is no
// number. What a number reads as depends on its sign, its digits from
// the first that is not 0, and where the decimal point stands among them;
// leading zeros, trailing zeros and the exponent's leading zeros do not
// count. Of the digits, the first SIGNIFICANT_DIGITS_KEPT are kept and the
// rest only as whether one of them is not 0 (a 1 after the kept ones): a
// decimal is rounded to a double by where it lies against the points
// halfway between two doubles, and none of those points has more than 768
// significant digits, so the kept digits and that 1 lie on the same side of
// each point as the whole number, and on one only where it does. The
// point's place and the exponent are counted up to COUNT_LIMIT, far beyond
// what can be typed; an exponent past EXPONENT_LIMIT is beyond the doubles
// either way and is written as that.
class LongNumber {
public:
    explicit LongNumber(bool whole) : whole_(whole) {}

    // Takes the piece's next character; false once the piece cannot be a
    // number any more.
    bool take(char c) {
        const bool digit = c >= '0' && c <= '9';
        switch (part_) {
        case Part::start:
            part_ = Part::integer;
            if (c == '+' || c == '-') {
                negative_ = c == '-';
                return true;
            }
            return take(c);
        case Part::integer:
            if (digit) {
                mantissa_digit(c, true);
                return true;
            }
            if ((c == '.' || c == ',') && !whole_) {
                part_ = Part::fraction;
                return true;
            }
            return exponent_mark(c);
        case Part::fraction:
            if (digit) {
                mantissa_digit(c, false);
                return true;
            }
            return exponent_mark(c);
        case Part::exponent_start:
            part_ = Part::exponent_sign;
            if (c == '+' || c == '-') {
                exponent_negative_ = c == '-';
                return true;
            }
            return take(c);
        case Part::exponent_sign:
        case Part::exponent:
            if (!digit) {
                return false;
            }
            part_ = Part::exponent;
            exponent_ = std::min(exponent_ * 10 + static_cast<unsigned long long>(c - '0'),
                                 COUNT_LIMIT);
            return true;
        }
        return false;
    }

    // True when the piece taken so far is a whole number of its form.
    bool complete() const {
        return mantissa_seen_ &&
               (part_ == Part::integer || part_ == Part::fraction || part_ == Part::exponent);
    }

    // The short text of the same number; requires complete().
    std::string text() const {
        const std::string sign = negative_ ? "-" : "";
        if (digits_.empty()) {
            return sign + "0";
        }
        if (whole_) {
            // Past ten digits a number is beyond int, as the one written here.
            return integer_digits_ > 10 ? sign + "99999999999" : sign + digits_;
        }
        std::string mantissa = digits_;
        if (rest_nonzero_) {
            mantissa += '1';
        } else {
            mantissa.erase(mantissa.find_last_not_of('0') + 1);
        }
        const long long shift =
            static_cast<long long>(integer_digits_) - static_cast<long long>(leading_zeros_);
        const long long power = exponent_negative_ ? -static_cast<long long>(exponent_)
                                                   : static_cast<long long>(exponent_);
        const long long exponent = std::max(-EXPONENT_LIMIT, std::min(shift + power, EXPONENT_LIMIT));
        return sign + "0." + mantissa + "e" + std::to_string(exponent);
    }

private:
    enum class Part { start, integer, fraction, exponent_start, exponent_sign, exponent };

    static constexpr std::size_t SIGNIFICANT_DIGITS_KEPT = 800;
    static constexpr unsigned long long COUNT_LIMIT = 1000000000000000ULL;
    static constexpr long long EXPONENT_LIMIT = 100000;

    void mantissa_digit(char c, bool integer) {
        mantissa_seen_ = true;
        if (digits_.empty() && c == '0') {
            if (!integer) {
                leading_zeros_ = std::min(leading_zeros_ + 1, COUNT_LIMIT);
            }
            return;
        }
        if (integer) {
            integer_digits_ = std::min(integer_digits_ + 1, COUNT_LIMIT);
        }
        if (digits_.size() < SIGNIFICANT_DIGITS_KEPT) {
            digits_ += c;
        } else if (c != '0') {
            rest_nonzero_ = true;
        }
    }

    bool exponent_mark(char c) {
        if ((c != 'e' && c != 'E') || whole_ || !mantissa_seen_) {
            return false;
        }
        part_ = Part::exponent_start;
        return true;
    }

    bool whole_;
    Part part_ = Part::start;
    bool negative_ = false;
    bool mantissa_seen_ = false;
    std::string digits_;                    // from the first that is not 0
    bool rest_nonzero_ = false;             // a digit past the kept ones is not 0
    unsigned long long integer_digits_ = 0;  // kept or not, before the point
    unsigned long long leading_zeros_ = 0;   // after the point, before the first digit
    bool exponent_negative_ = false;
    unsigned long long exponent_ = 0;
};

// Reads on past a piece that has grown to TYPED_VALUE_MOST_LENGTH, `piece`
// holding it so far, by the rule of LongNumber.
GridRefusal read_long_piece(std::istream& in, GridValue value, std::string& piece, Grid& grid) {
    using Traits = std::istream::traits_type;
    LongNumber number(value == GridValue::node_count);
    for (const char c : piece) {
        if (!number.take(c)) {
            return not_the_value(value);
        }
    }
    std::string().swap(piece);
    for (int c = in.peek(); c != Traits::eof() && !is_blank(c); c = in.peek()) {
        if (!number.take(Traits::to_char_type(c))) {
            return not_the_value(value);
        }
        in.get();
    }
    if (!number.complete()) {
        return not_the_value(value);
    }
    return read_grid_value(value, number.text().c_str(), grid);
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
    return grid_refusal(check_grid(grid, TABLE_CAPACITY));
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
        if (c == '\0') {
            return not_the_value(value);
        }
        if (piece.size() == TYPED_VALUE_MOST_LENGTH) {
            return read_long_piece(in, value, piece, grid);
        }
        piece.push_back(Traits::to_char_type(c));
        in.get();
        c = in.peek();
    }
    return read_grid_value(value, piece.c_str(), grid);
}

bool names_standard_stream(const char* file) { return file != nullptr && std::strcmp(file, "-") == 0; }
