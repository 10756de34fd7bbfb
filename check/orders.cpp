#include "orders.h"

#include <cmath>

#include <algorithm>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "memory_guard.h"

namespace {

// The largest errors over a run of intervals, and whether every error was finite.
struct ErrorScan {
    double E[SPLINE_COUNT];
    bool finite;
};

// Largest |F - S| of each spline over intervals [first, last) of `grid`,
// each sampled at ORDER_STUDY_SAMPLES + 1 points.
ErrorScan scan_intervals(const Function& fn, const Grid& study_grid, const SplineSet& study_set,
                         int first, int last) {
    // Locals throughout: no call to the function can change them, so the
    // compiler keeps them in registers across the calls.
    const Grid grid = study_grid;
    const SplineSet set = study_set;
    double E[SPLINE_COUNT] = {0.0, 0.0, 0.0};
    // e - e is 0 for a finite error and NaN for any other, so these sums
    // stay exactly 0 until an error is not finite, in whatever order they
    // are taken; fmax, which passes NaN by, cannot tell.
    double defect[SPLINE_COUNT] = {0.0, 0.0, 0.0};
    for (int pos = first; pos < last; ++pos) {
        for (int j = 0; j <= ORDER_STUDY_SAMPLES; ++j) {
            const double x = dense_point(grid, pos, j, ORDER_STUDY_SAMPLES);
            const PointValues v = evaluate_point(fn, grid, set, pos, x);
            for (int s = 0; s < SPLINE_COUNT; ++s) {
                const double e = std::fabs(v.F - v.S[s]);
                E[s] = e > E[s] ? e : E[s];  // fmax, inline: E is never NaN
                defect[s] += e - e;
            }
        }
    }
    return {{E[0], E[1], E[2]}, defect[0] == 0.0 && defect[1] == 0.0 && defect[2] == 0.0};
}

// A worker takes at least this many intervals: fewer would cost more to
// start than they take to sample (about 3 microseconds each).
constexpr int LEAST_INTERVALS_PER_WORKER = 512;

// The largest errors of `row`'s grid, its intervals shared among up to
// `workers` threads in contiguous runs. A maximum and a conjunction do not
// depend on the order they are taken in, so the row is the same whatever
// the number of threads. Each thread evaluates its own copy of the function,
// whose record of undefined points is merged afterwards.
void largest_errors(const Function& fn, const SplineSet& set, int workers, OrderRow& row) {
    const Grid& grid = row.grid;
    const int intervals = grid.N - 1;
    const int count = std::max(1, std::min(workers, intervals / LEAST_INTERVALS_PER_WORKER));
    std::vector<ErrorScan> scans(static_cast<std::size_t>(count));
    if (count == 1) {
        scans[0] = scan_intervals(fn, grid, set, 0, intervals);
    } else {
        std::vector<Function> copies(static_cast<std::size_t>(count), fn);
        std::vector<std::thread> threads;
        threads.reserve(static_cast<std::size_t>(count));
        // The owner of the threads: joins them however this block is left,
        // before what they use goes, so that none is destroyed joinable.
        struct JoinedThreads {
            std::vector<std::thread>& started;
            ~JoinedThreads() { join(); }
            void join() {
                for (std::thread& thread : started) {
                    if (thread.joinable()) {
                        thread.join();
                    }
                }
            }
        } joined{threads};
        for (int w = 0; w < count; ++w) {
            const int first = static_cast<int>(static_cast<long long>(intervals) * w / count);
            const int last = static_cast<int>(static_cast<long long>(intervals) * (w + 1) / count);
            const auto share = [&, w, first, last] {
                scans[static_cast<std::size_t>(w)] =
                    scan_intervals(copies[static_cast<std::size_t>(w)], grid, set, first, last);
            };
            try {
                threads.emplace_back(share);
            } catch (const std::system_error&) {
                // No thread to be had (a process limit): the share is
                // scanned here, to the same result.
                share();
            } catch (const std::bad_alloc&) {
                // Nor the memory to start one. The failure spent the
                // memory guard, which the rest of the run needs again.
                rearm_memory_guard();
                share();
            }
        }
        joined.join();
        for (const Function& copy : copies) {
            merge_undefined(fn.undefined, copy.undefined);
        }
    }
    row.finite = true;
    for (int s = 0; s < SPLINE_COUNT; ++s) {
        row.largest_error[s] = 0.0;
    }
    for (const ErrorScan& scan : scans) {
        for (int s = 0; s < SPLINE_COUNT; ++s) {
            row.largest_error[s] = std::fmax(row.largest_error[s], scan.E[s]);
        }
        row.finite = row.finite && scan.finite;
    }
}

}  // namespace

int order_study_threads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(std::min(cores, 64u));
}

void study_orders(const Function& fn, const Grid& grid, int row_count, OrderRow* rows,
                  int workers) {
    const double span = static_cast<double>(grid.N - 1) * grid.h;
    // One row's tables at a time, in storage sized once for the finest row.
    GrownSplines storage;
    storage.view(order_study_intervals(row_count - 1) + 1);
    for (int r = 0; r < row_count; ++r) {
        const int m = order_study_intervals(r);
        OrderRow& row = rows[r];
        row.intervals = m;
        row.grid = Grid{m + 1, grid.x0, span / m};
        row.fault = check_grid(row.grid, NO_NODE_LIMIT);
        row.finite = true;
        if (row.fault != GridFault::none) {
            continue;
        }
        SplineSet set = storage.view(row.grid.N);
        build_all_splines(fn, row.grid, set);
        largest_errors(fn, set, workers, row);
        row.finite = row.finite && tables_finite(row.grid, set);
    }
}

// log2(a) - log2(b) is log2(a/b), without the quotient's overflow when the
// two errors lie far apart.
bool observed_order(const OrderRow& previous, const OrderRow& row, int spline, double& p) {
    if (previous.fault != GridFault::none || row.fault != GridFault::none) {
        return false;
    }
    const double before = previous.largest_error[spline];
    const double now = row.largest_error[spline];
    if (!(before > 0) || !(now > 0)) {
        return false;
    }
    p = std::log2(before) - std::log2(now);
    return true;
}
