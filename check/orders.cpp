#include "orders.h"

#include <cmath>

#include <algorithm>
#include <new>
#include <utility>
#include <system_error>
#include <thread>

#include "formed_grid.h"
#include "grid_check.h"
#include "sampling.h"

namespace {

// The largest errors over a run of intervals, whether every error was
// finite, and where f was not.
struct ErrorScan {
    double E[MOST_SPLINES];
    bool finite;
    UndefinedPoint undefined;
};

// How far the study has come: the intervals of the rows done, of all rows,
// and of the row under way, whose first share tells for the whole row.
struct StudyWatch {
    const Progress& progress;
    std::size_t done;
    std::size_t total;
    std::size_t row;
};

// The study's progress once per this many intervals of a share.
constexpr std::size_t WATCH_STRIDE = 1024;

// Largest |F - S| of each spline over intervals [first, last) of `knots`,
// each sampled at ORDER_STUDY_SAMPLES + 1 points x_pos + j*(w_pos/100).
// With `watch`, tells how far this share has come as the row's progress.
ErrorScan scan_intervals(const Function& fn, const Knots& knots, const SplineList& list,
                         std::size_t first, std::size_t last, const StudyWatch* watch) {
    const std::size_t splines = list.size();
    ErrorScan scan{{}, true, {}};
    double* E = scan.E;
    // e - e is 0 for a finite error and NaN for any other, so these sums
    // stay exactly 0 until an error is not finite, in whatever order they
    // are taken; fmax, which passes NaN by, cannot tell.
    double defect[MOST_SPLINES] = {};
    const std::vector<double>& nodes = knots.x();
    for (std::size_t pos = first; pos < last; ++pos) {
        if (watch != nullptr && (pos - first) % WATCH_STRIDE == 0) {
            const double share = static_cast<double>(pos - first) / static_cast<double>(last - first);
            watch->progress.advance(
                watch->done + static_cast<std::size_t>(share * static_cast<double>(watch->row)),
                watch->total);
        }
        const double left = nodes[pos];
        const double step = knots.width(pos) / ORDER_STUDY_SAMPLES;
        for (int j = 0; j <= ORDER_STUDY_SAMPLES; ++j) {
            const double x = left + static_cast<double>(j) * step;
            const double t = x - left;
            const double F = f(fn, x, scan.undefined);
            for (std::size_t s = 0; s < splines; ++s) {
                const double e = std::fabs(F - list[s].spline.piece_value(pos, t));
                E[s] = e > E[s] ? e : E[s];  // fmax, inline: E is never NaN
                defect[s] += e - e;
            }
        }
    }
    for (std::size_t s = 0; s < splines; ++s) {
        scan.finite = scan.finite && defect[s] == 0.0;
    }
    return scan;
}

// A worker takes at least this many intervals: fewer would cost more to
// start than they take to sample (about 3 microseconds each).
constexpr std::size_t LEAST_INTERVALS_PER_WORKER = 512;

// The largest errors of `row`'s knots, its intervals shared among up to
// `workers` threads in contiguous runs. A maximum and a conjunction do not
// depend on the order they are taken in, so the row is the same whatever
// the number of threads. Each thread notes where f is undefined in its own
// scan; the scans' records are merged into `undefined` afterwards, by a rule
// that does not depend on their order either.
bool largest_errors(const Function& fn, const Knots& knots, const SplineList& list, int workers,
                    const StudyWatch& watch, void (*after_out_of_memory)(), OrderRow& row,
                    UndefinedPoint& undefined) {
    const std::size_t intervals = knots.pieces();
    const std::size_t count = std::max<std::size_t>(
        1, std::min<std::size_t>(static_cast<std::size_t>(std::max(workers, 1)),
                                 intervals / LEAST_INTERVALS_PER_WORKER));
    std::vector<ErrorScan> scans(count);
    if (count == 1) {
        scans[0] = scan_intervals(fn, knots, list, 0, intervals, &watch);
    } else {
        std::vector<std::thread> threads;
        threads.reserve(count);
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
        for (std::size_t w = 0; w < count; ++w) {
            const std::size_t first = intervals * w / count;
            const std::size_t last = intervals * (w + 1) / count;
            const auto share = [&, w, first, last] {
                scans[w] = scan_intervals(fn, knots, list, first, last, w == 0 ? &watch : nullptr);
            };
            try {
                threads.emplace_back(share);
            } catch (const std::system_error&) {
                // No thread to be had (a process limit): the share is
                // scanned here, to the same result.
                share();
            } catch (const std::bad_alloc&) {
                // Nor the memory to start one: the caller's hook is told
                // (the program re-arms its guard against running out).
                if (after_out_of_memory != nullptr) {
                    after_out_of_memory();
                }
                share();
            }
        }
        joined.join();
    }
    bool finite = true;
    row.largest_error.assign(list.size(), 0.0);
    for (const ErrorScan& scan : scans) {
        for (std::size_t s = 0; s < list.size(); ++s) {
            row.largest_error[s] = std::fmax(row.largest_error[s], scan.E[s]);
        }
        finite = finite && scan.finite;
        merge_undefined(undefined, scan.undefined);
    }
    return finite;
}

// The nodes of `knots` with every interval cut into 2^k equal parts:
// x_i + j*(w_i/2^k), j = 0 .. 2^k - 1, and the last node.
Knots halved(const Knots& knots, int k) {
    const std::size_t parts = std::size_t{1} << k;
    const std::vector<double>& x = knots.x();
    std::vector<double> refined;
    refined.reserve(knots.pieces() * parts + 1);
    for (std::size_t i = 0; i < knots.pieces(); ++i) {
        const double step = (x[i + 1] - x[i]) / static_cast<double>(parts);
        for (std::size_t j = 0; j < parts; ++j) {
            refined.push_back(x[i] + static_cast<double>(j) * step);
        }
    }
    refined.push_back(x.back());
    return node_set_knots(std::move(refined));
}

// Builds and samples one row on `knots`, with a record of its own of where
// the function is undefined.
void evaluate_row(const Function& fn, const Knots& knots, EndKind kind, unsigned chosen,
                  int workers, const StudyWatch& watch, void (*after_out_of_memory)(),
                  OrderRow& row) {
    UndefinedPoint undefined;
    SplineList list;
    const SamplingFault fault = build_function_splines(fn, knots, kind, list, undefined, chosen);
    if (fault == SamplingFault::not_periodic) {
        row.status = RowStatus::not_periodic;
        return;
    }
    // Splines that could not be built leave F alone to be sampled, for the
    // record of where it is undefined.
    const bool finite =
        largest_errors(fn, knots, list, workers, watch, after_out_of_memory, row, undefined) &&
        fault == SamplingFault::none;
    if (undefined.seen && !overflows_at(fn, undefined.x, undefined.order)) {
        row.status = RowStatus::undefined;
        row.where = undefined;
    } else if (!finite || undefined.seen) {
        row.status = RowStatus::out_of_range;
    } else {
        row.status = RowStatus::evaluated;
    }
}

// The intervals that row r evaluates: none for a row beyond the limit.
std::size_t evaluated_intervals(const Grid* grid, const Knots& knots, int r) {
    if (grid != nullptr) {
        return static_cast<std::size_t>(order_study_intervals(r));
    }
    return knots.pieces() <= (ORDER_STUDY_MOST_INTERVALS >> r) ? knots.pieces() << r : 0;
}

}  // namespace

int order_study_threads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(std::min(cores, 64u));
}

std::vector<OrderRow> study_orders(const Function& fn, const Grid* grid, const Knots& knots,
                                   EndKind kind, int row_count, int workers,
                                   const Progress& progress, void (*after_out_of_memory)(),
                                   unsigned chosen) {
    std::vector<OrderRow> rows(static_cast<std::size_t>(row_count));
    StudyWatch watch{progress, 0, 0, 0};
    for (int r = 0; r < row_count; ++r) {
        watch.total += evaluated_intervals(grid, knots, r);
    }
    for (int r = 0; r < row_count; ++r) {
        OrderRow& row = rows[static_cast<std::size_t>(r)];
        watch.done += watch.row;
        watch.row = evaluated_intervals(grid, knots, r);
        progress.advance(watch.done, watch.total);
        if (grid != nullptr) {
            const double span = static_cast<double>(grid->N - 1) * grid->h;
            const int m = order_study_intervals(r);
            const Grid refined{m + 1, grid->x0, span / m};
            row.intervals = static_cast<std::size_t>(m);
            row.h = refined.h;
            if (check_grid(refined, NO_NODE_LIMIT) != GridFault::none) {
                row.status = RowStatus::grid_refused;
                continue;
            }
            evaluate_row(fn, uniform_knots(fn, refined), kind,
                         chosen, workers, watch, after_out_of_memory, row);
            continue;
        }
        // Counted in 64 bits: a size_t of 32 would wrap, at 2^17 intervals
        // and 15 halvings, to a count that passes the bound.
        row.intervals = std::uint64_t{knots.pieces()} << r;
        if (row.intervals > ORDER_STUDY_MOST_INTERVALS) {
            row.status = RowStatus::too_large;
            continue;
        }
        const Knots refined = halved(knots, r);
        for (std::size_t i = 0; i < refined.pieces(); ++i) {
            row.h = std::max(row.h, refined.width(i));
        }
        // Halving an interval near the spacing of the doubles makes nodes
        // that coincide or lie too close: the row's grid is refused, as a
        // node set with them would be.
        std::size_t where = 0;
        if (check_node_set(refined.x(), where) != NodeSetFault::none) {
            row.status = RowStatus::grid_refused;
            continue;
        }
        evaluate_row(fn, refined, kind, chosen, workers, watch, after_out_of_memory, row);
    }
    progress.advance(watch.total, watch.total);
    return rows;
}

// log2(a) - log2(b) is log2(a/b), without the quotient's overflow when the
// two errors lie far apart.
bool observed_order(const OrderRow& previous, const OrderRow& row, std::size_t spline, double& p) {
    if (previous.status != RowStatus::evaluated || row.status != RowStatus::evaluated) {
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
