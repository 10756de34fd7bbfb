// The program's message texts: one whole sentence per message and language,
// with placeholders {1}, {2}, ... where the printer puts a number, a name or
// the user's own text. The texts themselves are in messages.cpp, one row
// {id, Russian, English} per message. Russian is held in Windows-1251 (see
// text.h), English in ASCII, which is a part of it: both take the same way
// to the console. The picture's texts alone stay UTF-8 in both languages,
// as the SVG document holds them.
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
    EXTRAPOLATED_MARK,  // at the end of a table row whose point lies beyond the nodes
    // The integral of --integral. {1}, {2}: the ends.
    INTEGRAL_HEADER,
    INTEGRAL_F,                // {1}: the value; {2}: the error estimate
    INTEGRAL_F_NOT_CONVERGED,  // {1}: the value; {2}: the tolerance; {3}: the estimate;
                               // {4}: the middle of the worst interval
    INTEGRAL_F_NOT_FINITE,     // {1}: the point
    INTEGRAL_F_OUT_OF_RANGE,
    INTEGRAL_DIFFERENCE_HEADER,
    // The line after the title of a data run. {1}: the file; {2}, {3}: the
    // columns of x and y; {4}: the cubic's ends; {5}: the slopes' rule or
    // column.
    DATA_SOURCE_ESTIMATED,
    DATA_SOURCE_GIVEN,
    // The smoothing spline S3s of --smooth: the header above its matrix, and
    // the line after it. {1}: lambda; {2}: V(lambda); {3}: tr A(lambda);
    // {4}: the weighted residual root mean square. For two rows, {1} alone.
    SMOOTHING_HEADER,
    SMOOTHING_BY_GCV,
    SMOOTHING_GIVEN,
    SMOOTHING_GIVEN_TWO_ROWS,

    // Refusals of a grid the program cannot sample.
    BAD_NODE_COUNT,
    BAD_START,
    BAD_STEP,
    GRID_END_TOO_FAR,
    STEP_TOO_SMALL,
    STEP_OUTSIDE_DOUBLES,  // a step written beyond the doubles (1e400)
    STEP_BELOW_DOUBLES,    // one written below them (1e-400)
    INPUT_ENDED,           // before all three values were typed

    // Refusals of the nodes a run would use. {1}, {3}: two neighbours'
    // indices; {2}, {4}: the nodes themselves.
    NODES_NOT_INCREASING,
    NODES_TOO_FAR,  // two neighbours whose distance overflows
    // Periodic ends of a function whose ends differ. {1}, {3}: the ends;
    // {2}, {4}: the function's values there.
    NOT_PERIODIC,
    // A point of --at, or an end of --integral, beyond the nodes without
    // --extrapolate. {1}: the point; {2}, {3}: the first and the last node.
    POINT_OUTSIDE_NODES,
    INTEGRAL_END_OUTSIDE_NODES,

    // Usage errors. {1}: the option or value named, as typed.
    UNKNOWN_OPTION,
    MISSING_VALUE,
    UNEXPECTED_VALUE,
    GRID_ARGUMENT_COUNT,  // {1}: the count of grid arguments given
    PLOT_TO_STANDARD_OUTPUT,
    BAD_ORDER_ROWS,
    UNKNOWN_LANGUAGE,
    NODES_WITH_GRID,
    NODES_WITH_CHEBYSHEV,
    BAD_ENDS,
    BAD_SLOPES,
    DATA_WITH_FUNCTION,
    DATA_WITH_NODES,
    DATA_WITH_CHEBYSHEV,
    DATA_WITH_GRID,
    DATA_WITH_ORDERS,
    SECOND_ENDS_WITH_DATA,
    COLUMNS_WITHOUT_DATA,
    SLOPES_WITHOUT_DATA,
    TWO_STANDARD_OUTPUTS,
    STANDARD_OUTPUT_NEEDS_GRID,
    BAD_COLUMNS,
    CLAMPED_WITHOUT_SLOPES,  // the table has no slope column for them
    SAME_OUTPUT_FILE,  // {1}, {3}: two of --plot, --csv, --json; {2}, {4}: their files
    AT_EMPTY,
    AT_NOT_A_NUMBER,     // {1}: the point as typed
    AT_BAD_RANGE,        // {1}: the value of --at
    AT_BAD_COUNT,        // {1}: the count as typed
    AT_STEP_NOT_FINITE,  // {1}: the value of --at
    AT_INPUT_WITH_NODES,
    AT_INPUT_WITH_DATA,
    AT_INPUT_WITH_PROMPTS,
    BAD_DERIVATIVE,
    BAD_INTEGRAL,
    EXTRAPOLATE_ALONE,
    UNKNOWN_SPLINE,  // {1}: the name as typed
    NO_SPLINES,
    DECIMAL_COMMA_WITHOUT_CSV,
    BAD_SMOOTH,  // {1}: the value of --smooth
    SMOOTH_WITHOUT_DATA,
    WEIGHTS_WITHOUT_SMOOTH,
    SMOOTHING_SPLINE_NOT_MADE,  // --splines names S3s without --smooth
    BAD_WEIGHTS,  // {1}: the value of --weights
    // What follows a value shown shortened: {1} its whole length in bytes.
    SHORTENED_LENGTH,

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
    DATA_OUT_OF_RANGE,
    // Values and widths whose coefficients cannot be held in doubles.
    OUT_OF_SCALE,
    // The smoothing spline of a table: too few rows to choose lambda ({1}:
    // the file; {2}: its rows), or beyond the doubles.
    SMOOTHING_TOO_FEW_ROWS,
    SMOOTHING_OUT_OF_RANGE,

    // Files of nodes and tables of data. {1}: the file; {2}: a FILE_REASON_
    // for INPUT_NOT_READ, else the line; then the piece, field or count named.
    INPUT_NOT_READ,
    STANDARD_INPUT_NAME,
    NODES_NOT_A_NUMBER,
    NODES_BEYOND_DOUBLES,
    NODES_FILE_NOT_INCREASING,  // {4}: the line of the node before
    NODES_TOO_FEW,              // {2}: the count of nodes
    NODES_LINE_TOO_LONG,
    POINTS_NOT_A_NUMBER,  // the points of --at=@FILE: as for the nodes
    POINTS_BEYOND_DOUBLES,
    POINTS_TWO_ON_A_LINE,  // {3}: the second piece
    POINTS_NONE,
    POINTS_LINE_TOO_LONG,
    TABLE_NOT_A_NUMBER,    // {3}: the field; {4}: its column
    TABLE_BEYOND_DOUBLES,  // {3}: the field; {4}: its column
    TABLE_TOO_FEW_FIELDS,  // {3}: the line's fields; {4}: the column needed
    TABLE_NO_HEADER,       // {2}: the column's name
    TABLE_UNKNOWN_COLUMN,  // {3}: the column's name
    TABLE_COLUMN_BEYOND_ROW,  // {3}: the column; {4}: the line's fields
    TABLE_NOT_INCREASING,  // {2}, {3}: the two lines
    TABLE_TOO_FEW_ROWS,    // {2}: the count of rows
    TABLE_EMPTY,
    TABLE_LINE_TOO_LONG,
    TABLE_UNCLOSED_QUOTE,
    TABLE_NOT_PERIODIC,  // {2}, {3}: the first and the last y
    NODES_NOT_TEXT,      // {2}: the line of the first zero byte
    TABLE_NOT_TEXT,      // {2}: the line of the first zero byte
    TABLE_WEIGHT_NOT_POSITIVE,  // {3}: the field; {4}: its column

    // Output that could not be written. {1}: the file; {2}: a FILE_REASON_.
    OUTPUT_LOST,
    PLOT_NOT_CREATED,
    PLOT_NOT_CREATED_BECAUSE,
    PLOT_NOT_WRITTEN,
    PLOT_NOT_WRITTEN_BECAUSE,
    CSV_NOT_CREATED,  // the same for the data files of --csv and --json
    CSV_NOT_CREATED_BECAUSE,
    CSV_NOT_WRITTEN,
    CSV_NOT_WRITTEN_BECAUSE,
    JSON_NOT_CREATED,
    JSON_NOT_CREATED_BECAUSE,
    JSON_NOT_WRITTEN,
    JSON_NOT_WRITTEN_BECAUSE,
    // The reasons, for files written and files read alike.
    FILE_REASON_NO_FILE,
    FILE_REASON_NO_FOLDER,
    FILE_REASON_IS_FOLDER,
    FILE_REASON_NO_PERMISSION,       // to write it
    FILE_REASON_NO_READ_PERMISSION,
    FILE_REASON_FOLDER_CLOSED,
    FILE_REASON_NO_NEW_FILES,
    FILE_REASON_READ_ONLY,
    FILE_REASON_NO_SPACE,
    FILE_REASON_TOO_LARGE,
    FILE_REASON_NO_READER,
    FILE_REASON_NO_TERMINAL,
    FILE_REASON_NO_DEVICE,
    FILE_REASON_IO_ERROR,
    FILE_REASON_LINK_LOOP,
    FILE_REASON_EMPTY_NAME,
    FILE_REASON_NAME_TOO_LONG,
    FILE_REASON_STANDARD_OUTPUT,
    FILE_REASON_NO_MEMORY,  // a file read that does not fit in memory
    FILE_REASON_READ_ERROR,
    OUT_OF_MEMORY,  // what was written before stands

    // The line on a terminal that shows how far a long stage has come: the
    // stage's name, then a blank and the percentage done. One byte per
    // character, no placeholder.
    PROGRESS_SAMPLES,
    PROGRESS_REPORT,
    PROGRESS_ORDERS,
    PROGRESS_CSV,
    PROGRESS_JSON,

    // The order study of --orders. {1}: the span, "a, b".
    ORDERS_HEADER,
    ORDERS_COLUMNS,  // the interval count and the step; each spline's columns follow it
    // After the interval count of a row not evaluated.
    ORDERS_REFUSED_ROW,
    ORDERS_TOO_LARGE_ROW,
    ORDERS_OUT_OF_RANGE_ROW,
    ORDERS_NOT_PERIODIC_ROW,
    ORDERS_UNDEFINED_ROW,  // {1}: f(x), f'(x) or f''(x); {2}: the point

    // The picture's texts (--plot), UTF-8 in both languages as the SVG
    // document holds them; they never go to the console. In a template,
    // {name} stands for a value the picture fills in (svg_plot.h: PlotTexts
    // says which).
    // The titles: of the typed grid, the Chebyshev nodes, the nodes of a file
    // or of standard input, a table from a file or from standard input.
    PICTURE_TITLE_GRID,
    PICTURE_TITLE_CHEBYSHEV,
    PICTURE_TITLE_NODE_FILE,
    PICTURE_TITLE_NODE_INPUT,
    PICTURE_TITLE_DATA_FILE,
    PICTURE_TITLE_DATA_INPUT,
    // The function as the title names it: sin x, or the expression typed.
    PICTURE_BUILTIN_FUNCTION,
    PICTURE_TYPED_FUNCTION,
    // The line under the title: the means, none, or what a table shows.
    PICTURE_MEANS,
    PICTURE_NO_MEANS,
    PICTURE_DATA_SUBTITLE,
    PICTURE_RESIDUALS_SUBTITLE,  // a table with its smoothing spline
    PICTURE_LIST_AND,  // between the last two items of a list
    // The legend: the function, each spline by its label, the marks.
    PICTURE_LEGEND_FUNCTION,
    PICTURE_LEGEND_S3,
    PICTURE_LEGEND_S3H,
    PICTURE_LEGEND_S2,
    PICTURE_LEGEND_S3S,
    PICTURE_LEGEND_NODES,
    PICTURE_LEGEND_DATA,
    PICTURE_LEGEND_SAMPLES,
    // Nodes and data points too close to a neighbour for a circle: ticks.
    PICTURE_LEGEND_CROWDED_NODES,
    PICTURE_LEGEND_CROWDED_DATA,
    PICTURE_LEGEND_AT_POINTS,
    // The panels' titles and their axes'.
    PICTURE_VALUES_TITLE,
    PICTURE_VALUES_AXIS,
    PICTURE_DATA_VALUES_TITLE,
    PICTURE_DATA_VALUES_AXIS,
    PICTURE_X_AXIS,
    PICTURE_ERRORS_TITLE,
    PICTURE_ERRORS_AXIS,
    PICTURE_DIFFERENCES_TITLE,
    PICTURE_NO_DIFFERENCES_TITLE,
    PICTURE_DIFFERENCES_AXIS,
    PICTURE_RESIDUALS_TITLE,  // the lower panel of a table with its smoothing spline
    PICTURE_RESIDUALS_NOTE,   // under it, for more residuals than stems
    PICTURE_RESIDUALS_AXIS,
    // The panels of a derivative (--derivative).
    PICTURE_DERIVATIVE_VALUES_TITLE,
    PICTURE_DERIVATIVE_VALUES_AXIS,
    PICTURE_DERIVATIVE_DATA_VALUES_TITLE,
    PICTURE_DERIVATIVE_DATA_VALUES_AXIS,
    PICTURE_DERIVATIVE_ERRORS_TITLE,
    PICTURE_DERIVATIVE_ERRORS_AXIS,
    PICTURE_STUDY_TITLE,
    PICTURE_STUDY_AXIS,
    PICTURE_STEP_AXIS,
    // Notes under the panels; those that follow a mark explain it.
    PICTURE_SAMPLES_NOTE,
    PICTURE_WALK_SAMPLES_NOTE,
    PICTURE_CUT_NOTE,
    PICTURE_GAPS_NOTE,
    PICTURE_BAND_NOTE,
    PICTURE_ZERO_ROWS_NOTE,
    PICTURE_MISSING_ROWS_NOTE,

    // --help; each line within 79 columns. The manual pages say the same.
    HELP_TEXT,

    END  // not a message: the count of those above
};

constexpr std::size_t MESSAGE_COUNT = static_cast<std::size_t>(Message::END);

// True for the picture's texts, which are UTF-8 in both languages.
constexpr bool is_picture_text(Message id) {
    return id >= Message::PICTURE_TITLE_GRID && id <= Message::PICTURE_MISSING_ROWS_NOTE;
}

// The text of `id` in `language`, zero-terminated: Russian in Windows-1251,
// English in ASCII; a picture's text in UTF-8 in either. Requires an id
// before Message::END.
const char* message_text(Message id, Language language);
