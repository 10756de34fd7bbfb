// The driver: reads the grid, runs the three spline stages and the accuracy
// sweep in their fixed order, and waits for a key.
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "accuracy.h"
#include "console.h"
#include "messages.h"
#include "spline.h"

namespace {

// Writes the refusal and gives the exit status of a run that ends on it.
int refuse(const char* message) {
    print_error_text(message);
    return EXIT_FAILURE;
}

int run_program() {
    Grid grid;
    double c[TABLE_CAPACITY];
    CoeffTable cubic_table;
    CoeffTable hermite_table;
    CoeffTable parabolic_table;

    print_text(TITLE);
    print_text(SUBTITLE);

    ErrorTotals totals{0.0, 0.0, 0.0, 0};

    // std::cin is tied to std::cout, so each prompt is flushed before its
    // read. Each value is checked as soon as it is read: a grid outside the
    // tables, or one whose sweep would never end, is refused.
    print_text(NODE_COUNT_PROMPT);
    if (!(std::cin >> grid.N) || grid.N < 2 || grid.N > TABLE_CAPACITY) {
        return refuse(BAD_NODE_COUNT);
    }
    print_text(START_PROMPT);
    if (!(std::cin >> grid.x0)) {
        return refuse(BAD_START);
    }
    print_text(STEP_PROMPT);
    if (!(std::cin >> grid.h) || !(grid.h > 0)) {
        return refuse(BAD_STEP);
    }
    if (!std::isfinite(sweep_end(grid))) {
        return refuse(GRID_END_TOO_FAR);
    }
    if (!half_step_advances(grid)) {
        return refuse(STEP_TOO_SMALL);
    }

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
