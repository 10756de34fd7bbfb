// How far a long piece of work has come, told to whoever shows it. The
// computing rooms and the writers call advance() now and then with the work
// done of their own stage; they know nothing of where it is shown. The
// default object shows nothing.
#pragma once

#include <cstddef>

struct Progress {
    // Called with 0 <= done <= total, from one thread at a time; null for
    // work that nobody watches.
    void (*show)(void* context, std::size_t done, std::size_t total) = nullptr;
    void* context = nullptr;

    void advance(std::size_t done, std::size_t total) const {
        if (show != nullptr) {
            show(context, done, total);
        }
    }
};

// Loops over many items tell their progress once per this many: often
// enough for a line that moves, rarely enough to cost nothing.
constexpr std::size_t PROGRESS_STRIDE = std::size_t{1} << 14;
