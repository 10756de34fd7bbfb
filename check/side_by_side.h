// Shares of one piece of work done on threads side by side: started, then
// all joined before the call returns. No thread outlives the call, and a
// share that cannot have a thread (a process limit, no memory for one) is
// done on the calling thread instead, to the same result; where it was
// memory, after `after_out_of_memory` (when given) has been called.
#pragma once

#include <cstddef>
#include <functional>

// Threads that the long passes over the points use: one per core the
// machine reports, at most 8 (beyond that memory, not arithmetic, is
// what they wait for).
int point_threads();

// Runs share(0) .. share(count - 1), each on a thread of its own, and
// returns once every one has ended.
void run_side_by_side(std::size_t count, const std::function<void(std::size_t)>& share,
                      void (*after_out_of_memory)() = nullptr);
