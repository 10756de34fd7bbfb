/*
 * Runs the block jobs of write_rows, on threads where they can be had and otherwise in the caller,
 * and appends each row's text to a buffer sized beforehand. The buffers may be read only after
 * join.
 */
#include "row_blocks.h"

#include <cstring>
#include <new>
#include <system_error>

#include "data_files.h"
#include "memory_guard.h"

int data_file_threads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(std::min(cores, 8u));
}

void Round::start(const std::function<void()>& work) {
    try {
        threads_.emplace_back(work);
    } catch (const std::system_error&) {
        // The failed emplace_back added no thread, so the block is made here, complete before
        // start returns, and join has nothing to wait for.
        work();
    } catch (const std::bad_alloc&) {
        // The failure spent the memory guard, which the rest of the run
        // needs again.
        rearm_memory_guard();
        work();
    }
}

void Round::join() {
    for (std::thread& thread : threads_) {
        // write_rows joins and the destructor joins again; a second join on the same thread would
        // throw.
        if (thread.joinable()) {
            thread.join();
        }
    }
}

// Appends without a bounds check: the caller's row_most must cover the longest row.
void BlockText::text(const char* data, std::size_t n) {
    std::memcpy(buffer_.get() + used_, data, n);
    used_ += n;
}

void BlockText::text(const char* s) { text(s, std::strlen(s)); }

void BlockText::number(double x) {
    // write_shortest returns the end of the digits, so the difference is their length.
    used_ += static_cast<std::size_t>(write_shortest(buffer_.get() + used_, x) - (buffer_.get() + used_));
}
