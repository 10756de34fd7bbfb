/*
 * Writes the one error message that answers a command line which could not be accepted. A fault in
 * the function expression carries a position and a token, so it takes its own path through
 * report_parse_error. Other errors are looked up in a table that pairs the error with its message
 * and with the piece of the command line to show beside it. An error that has no row ends in the
 * message about the number of grid arguments. The code reads the finished CommandLine, changes
 * nothing in it and leaves the exit status to the caller.
 */
#include "usage_errors.h"

#include <string>

#include "console.h"
#include "function.h"
#include "messages.h"

namespace {

// One line naming where the expression went wrong and what was expected
// or found there.
void report_parse_error(const ParseError& error) {
    // The switch picks a pair of messages by the fault, and the choice within the pair is made
    // once, after the switch, by whether anything was found at the position.
    struct FaultMessages {
        Message found;   // with what was found there
        Message at_end;  // where the expression ended instead
    };
    // Holds the pair for a missing operand from the start, which is why that case below has
    // nothing to do but break.
    FaultMessages messages{Message::EXPECTED_OPERAND, Message::EXPECTED_OPERAND_AT_END};
    switch (error.fault) {
    case ParseFault::expected_operand:
        break;
    case ParseFault::expected_operator:
        messages = {Message::EXPECTED_OPERATOR, Message::EXPECTED_OPERATOR_AT_END};
        break;
    case ParseFault::expected_open:
        messages = {Message::EXPECTED_OPEN, Message::EXPECTED_OPEN_AT_END};
        break;
    case ParseFault::expected_close:
        messages = {Message::EXPECTED_CLOSE, Message::EXPECTED_CLOSE_AT_END};
        break;
    case ParseFault::unknown_name:
        // Both members get the same message, because this kind of fault has no separate wording
        // for the end of the expression. The same holds for a stray character and a number out of
        // range.
        messages = {Message::UNKNOWN_NAME, Message::UNKNOWN_NAME};
        break;
    case ParseFault::stray_character:
        messages = {Message::STRAY_CHARACTER, Message::STRAY_CHARACTER};
        break;
    case ParseFault::number_out_of_range:
        messages = {Message::NUMBER_OUT_OF_RANGE, Message::NUMBER_OUT_OF_RANGE};
        break;
    case ParseFault::too_deep:
    case ParseFault::none:
        // Printed here and not through the pair, since its second argument is the nesting limit
        // and not the text found. The return keeps the code below from printing a second message.
        print_error(Message::TOO_DEEP,
                    {plain(std::to_string(error.position)), plain(std::to_string(MAX_NESTING))});
        return;
    }
    const MessageArgument position = plain(std::to_string(error.position));
    // An empty `found` means that the expression ended where something more was expected. There is
    // no token to quote then, so the position is the sole argument.
    if (error.found.empty()) {
        print_error(messages.at_end, {position});
        return;
    }
    print_error(messages.found, {position, as_quoted(shown_token(error))});
}

// What a usage error's message names besides its text.
enum class UsageArgument {
    none,            // the text says it all
    offending,       // the argument as typed
    offending_piece, // the piece of the argument at fault
};

// Each usage error and its message.
struct UsageRow {
    UsageError error;
    Message text;
    UsageArgument argument;
};

// The rows are searched from the top and the first match is used, so their order does not matter
// as long as an error appears once. A new UsageError needs a row here, or it will be reported as a
// wrong number of grid arguments. The third column must agree with what the parser fills in and
// with what the message text takes: an unknown spline, for example, shows just the faulty piece,
// while an unknown option shows the whole argument.
constexpr UsageRow USAGE_ROWS[] = {
    {UsageError::unknown_option, Message::UNKNOWN_OPTION, UsageArgument::offending},
    {UsageError::missing_value, Message::MISSING_VALUE, UsageArgument::offending},
    {UsageError::unexpected_value, Message::UNEXPECTED_VALUE, UsageArgument::offending},
    {UsageError::bad_order_rows, Message::BAD_ORDER_ROWS, UsageArgument::offending},
    {UsageError::unknown_language, Message::UNKNOWN_LANGUAGE, UsageArgument::offending},
    {UsageError::bad_ends, Message::BAD_ENDS, UsageArgument::offending},
    {UsageError::bad_slopes, Message::BAD_SLOPES, UsageArgument::offending},
    {UsageError::plot_to_standard_output, Message::PLOT_TO_STANDARD_OUTPUT, UsageArgument::none},
    {UsageError::nodes_with_grid, Message::NODES_WITH_GRID, UsageArgument::none},
    {UsageError::nodes_with_chebyshev, Message::NODES_WITH_CHEBYSHEV, UsageArgument::none},
    {UsageError::data_with_function, Message::DATA_WITH_FUNCTION, UsageArgument::none},
    {UsageError::data_with_nodes, Message::DATA_WITH_NODES, UsageArgument::none},
    {UsageError::data_with_chebyshev, Message::DATA_WITH_CHEBYSHEV, UsageArgument::none},
    {UsageError::data_with_grid, Message::DATA_WITH_GRID, UsageArgument::none},
    {UsageError::data_with_orders, Message::DATA_WITH_ORDERS, UsageArgument::none},
    {UsageError::second_ends_with_data, Message::SECOND_ENDS_WITH_DATA, UsageArgument::none},
    {UsageError::columns_without_data, Message::COLUMNS_WITHOUT_DATA, UsageArgument::none},
    {UsageError::slopes_without_data, Message::SLOPES_WITHOUT_DATA, UsageArgument::none},
    {UsageError::two_standard_outputs, Message::TWO_STANDARD_OUTPUTS, UsageArgument::none},
    {UsageError::standard_output_needs_grid, Message::STANDARD_OUTPUT_NEEDS_GRID,
     UsageArgument::none},
    {UsageError::at_empty, Message::AT_EMPTY, UsageArgument::none},
    {UsageError::at_not_a_number, Message::AT_NOT_A_NUMBER, UsageArgument::offending_piece},
    {UsageError::at_bad_range, Message::AT_BAD_RANGE, UsageArgument::offending},
    {UsageError::at_bad_count, Message::AT_BAD_COUNT, UsageArgument::offending_piece},
    {UsageError::at_step_not_finite, Message::AT_STEP_NOT_FINITE, UsageArgument::offending},
    {UsageError::at_input_with_nodes, Message::AT_INPUT_WITH_NODES, UsageArgument::none},
    {UsageError::at_input_with_data, Message::AT_INPUT_WITH_DATA, UsageArgument::none},
    {UsageError::at_input_with_prompts, Message::AT_INPUT_WITH_PROMPTS, UsageArgument::none},
    {UsageError::bad_derivative, Message::BAD_DERIVATIVE, UsageArgument::offending},
    {UsageError::bad_integral, Message::BAD_INTEGRAL, UsageArgument::offending},
    {UsageError::extrapolate_alone, Message::EXTRAPOLATE_ALONE, UsageArgument::none},
    {UsageError::unknown_spline, Message::UNKNOWN_SPLINE, UsageArgument::offending_piece},
    {UsageError::no_splines, Message::NO_SPLINES, UsageArgument::none},
    {UsageError::decimal_comma_without_csv, Message::DECIMAL_COMMA_WITHOUT_CSV, UsageArgument::none},
    {UsageError::bad_smooth, Message::BAD_SMOOTH, UsageArgument::offending},
    {UsageError::smooth_without_data, Message::SMOOTH_WITHOUT_DATA, UsageArgument::none},
    {UsageError::weights_without_smooth, Message::WEIGHTS_WITHOUT_SMOOTH, UsageArgument::none},
    {UsageError::smoothing_spline_not_made, Message::SMOOTHING_SPLINE_NOT_MADE,
     UsageArgument::none},
};

}  // namespace

void print_usage_error(const CommandLine& line) {
    // Handled before the search because its details are in line.parse_error and not in the
    // offending argument; bad_function has no row in the table.
    if (line.error == UsageError::bad_function) {
        report_parse_error(line.parse_error);
        return;
    }
    for (const UsageRow& row : USAGE_ROWS) {
        if (row.error != line.error) {
            continue;
        }
        switch (row.argument) {
        case UsageArgument::none:
            print_error(row.text);
            break;
        // Rows of this kind rely on line.offending having been set along with the error. The piece
        // in the next case is a separate string held by `line`, so its c_str() stays valid
        // throughout the call.
        case UsageArgument::offending:
            print_error(row.text, {as_typed(line.offending)});
            break;
        case UsageArgument::offending_piece:
            print_error(row.text, {as_typed(line.offending_piece.c_str())});
            break;
        }
        // Leaves the function after the matching row, so the message below the loop is not written
        // as well.
        return;
    }
    // Reached when no row matched. The message shows how many grid arguments were counted: with
    // grid_argument_count at 2 it is given the text 2.
    print_error(Message::GRID_ARGUMENT_COUNT, {plain(std::to_string(line.grid_argument_count))});
}
