#include "side_by_side.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

int point_threads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(std::min(cores, 8u));
}

void run_side_by_side(std::size_t count, const std::function<void(std::size_t)>& share,
                      void (*after_out_of_memory)()) {
    std::vector<std::thread> threads;
    // Joins the threads however this call is left, before what they use
    // goes, so that none is destroyed joinable.
    struct Joined {
        std::vector<std::thread>& started;
        ~Joined() {
            for (std::thread& thread : started) {
                if (thread.joinable()) {
                    thread.join();
                }
            }
        }
    } joined{threads};
    threads.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        try {
            threads.emplace_back(share, i);
        } catch (const std::system_error&) {
            share(i);
        } catch (const std::bad_alloc&) {
            // The caller's hook is told (the failure may have spent what
            // the rest of the run needs again).
            if (after_out_of_memory != nullptr) {
                after_out_of_memory();
            }
            share(i);
        }
    }
}
