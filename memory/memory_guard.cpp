#include "memory_guard.h"

#include <cstdlib>
#include <new>

namespace {

// The reserve while it is held; set and spent by the thread that allocates
// (the order study's workers allocate nothing).
void* reserve = nullptr;
bool armed_once = false;

[[noreturn]] void give_up_reserve_and_throw() {
    std::free(reserve);
    reserve = nullptr;
    std::set_new_handler(nullptr);
    throw std::bad_alloc();
}

}  // namespace

bool arm_memory_guard() {
    if (reserve == nullptr) {
        reserve = std::malloc(MEMORY_RESERVE);
        if (reserve == nullptr) {
            return false;
        }
    }
    armed_once = true;
    std::set_new_handler(give_up_reserve_and_throw);
    return true;
}

bool rearm_memory_guard() {
    if (!armed_once || reserve != nullptr) {
        return true;
    }
    return arm_memory_guard();
}
