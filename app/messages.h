// The program's message texts: one whole sentence per message and language,
// with placeholders {1}, {2}, ... where the printer puts a number, a name or
// the user's own text. The texts themselves are in messages.cpp, one row
// {id, Russian, English} per message. Russian is held in Windows-1251 (see
// text.h), English in ASCII, which is a part of it: both take the same way
// to the console.
#pragma once

#include <cstddef>

// The languages the program speaks; Russian unless asked otherwise.
enum class Language { russian, english };

enum class Message {
    // The run.
    TITLE,
    SUBTITLE,
    NODE_COUNT_PROMPT,  // the three prompts: colons aligned, no line feed
    START_PROMPT,
    STEP_PROMPT,
    CUBIC_HEADER,
    HERMITE_HEADER,
    PARABOLIC_HEADER,
    ERROR_HEADER,
    MEAN_ERROR_HEADER,
    NO_SAMPLE_POINTS,  // instead of the means when no sample point fell inside

    // Refusals of a grid the program cannot sample.
    BAD_NODE_COUNT,
    BAD_START,
    BAD_STEP,
    GRID_END_TOO_FAR,
    STEP_TOO_SMALL,
    STEP_BELOW_RANGE,
    STEP_ABOVE_RANGE,
    STEP_OUTSIDE_DOUBLES,  // a step written beyond the doubles (1e400)
    STEP_BELOW_DOUBLES,    // one written below them (1e-400)
    INPUT_ENDED,           // before all three values were typed

    // Usage errors. {1}: the option or value named, as typed.
    UNKNOWN_OPTION,
    MISSING_VALUE,
    UNEXPECTED_VALUE,
    GRID_ARGUMENT_COUNT,  // {1}: the count of grid arguments given
    PLOT_TO_STANDARD_OUTPUT,
    BAD_ORDER_ROWS,
    UNKNOWN_LANGUAGE,

    // A malformed --function expression. {1}: the position; {2}: what was
    // found there (for TOO_DEEP: the deepest nesting allowed). The _AT_END
    // forms are for an expression that ended where more was expected.
    EXPECTED_OPERAND,
    EXPECTED_OPERAND_AT_END,
    EXPECTED_OPERATOR,
    EXPECTED_OPERATOR_AT_END,
    EXPECTED_OPEN,
    EXPECTED_OPEN_AT_END,
    EXPECTED_CLOSE,
    EXPECTED_CLOSE_AT_END,
    UNKNOWN_NAME,
    STRAY_CHARACTER,
    NUMBER_OUT_OF_RANGE,
    TOO_DEEP,

    // A function the run cannot evaluate. {1}: f(x), f'(x) or f''(x);
    // {2}: the point.
    UNDEFINED_AT,
    OUT_OF_RANGE,

    // Output that could not be written. {1}: the file; {2}: a FILE_REASON_.
    OUTPUT_LOST,
    PLOT_NOT_CREATED,
    PLOT_NOT_CREATED_BECAUSE,
    PLOT_NOT_WRITTEN,
    PLOT_NOT_WRITTEN_BECAUSE,
    FILE_REASON_NO_FOLDER,
    FILE_REASON_IS_FOLDER,
    FILE_REASON_NO_PERMISSION,
    FILE_REASON_FOLDER_CLOSED,
    FILE_REASON_NOT_REPLACEABLE,
    FILE_REASON_NO_SPACE,
    FILE_REASON_TOO_LARGE,
    FILE_REASON_NO_READER,
    FILE_REASON_EMPTY_NAME,
    FILE_REASON_NAME_TOO_LONG,
    FILE_REASON_STANDARD_OUTPUT,
    OUT_OF_MEMORY,  // what was written before stands

    // The order study of --orders. {1}: the span, "a, b".
    ORDERS_HEADER,
    ORDERS_COLUMNS,
    ORDERS_REFUSED_ROW,  // after a refused grid's interval count

    // --help; each line within 79 columns. The manual pages say the same.
    HELP_TEXT,

    END  // not a message: the count of those above
};

constexpr std::size_t MESSAGE_COUNT = static_cast<std::size_t>(Message::END);

// The text of `id` in `language`, zero-terminated: Russian in Windows-1251,
// English in ASCII. Requires an id before Message::END.
const char* message_text(Message id, Language language);
