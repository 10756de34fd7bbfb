// Inside the function room: the value run shared by the evaluation and by
// the parser's folding of constants, so that a folded constant is exactly the
// value the program would have computed in its place.
#pragma once

#include "function.h"

// Runs the postfix program [begin, end) over plain doubles at x and returns
// the value left on the stack, or NaN where any value on the way is not
// finite. Requires a well-formed program that needs at most MAX_STACK_DEPTH
// values (every program parse_function makes).
double run_values(const Instruction* begin, const Instruction* end, double x);
