// The driver: reads the grid, runs the three spline stages and the accuracy
// sweep in their fixed order, and waits for a key.
#include <iostream>

#include "accuracy.h"
#include "console.h"
#include "messages.h"
#include "spline.h"

namespace {

int run_program() {
    Grid grid;
    double c[TABLE_CAPACITY];
    CoeffTable cubic_table;
    CoeffTable hermite_table;
    CoeffTable parabolic_table;

    print_text(TITLE);
    print_text(SUBTITLE);

    ErrorTotals totals{0.0, 0.0, 0.0, 0};

    // std::cin is tied to std::cout, so each prompt is flushed before its read.
    print_text(NODE_COUNT_PROMPT);
    std::cin >> grid.N;
    print_text(START_PROMPT);
    std::cin >> grid.x0;
    print_text(STEP_PROMPT);
    std::cin >> grid.h;

    run_cubic_stage(grid, c, cubic_table);
    run_hermite_stage(grid, hermite_table);
    run_parabolic_stage(grid, parabolic_table);
    std::cout << "\n";
    run_accuracy_sweep(grid, cubic_table, hermite_table, parabolic_table, totals);

    wait_for_key();
    return 0;
}

}  // namespace

int main() { return run_program(); }
