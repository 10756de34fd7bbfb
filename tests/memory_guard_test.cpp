// The guard against memory running out: spent by a failed allocation, and
// armed again by code that carries on after one.
#include <gtest/gtest.h>

#include <new>

#include "memory_guard.h"

namespace {

TEST(MemoryGuard, a_spent_guard_is_armed_again_only_where_it_was_armed) {
    EXPECT_TRUE(rearm_memory_guard());
    EXPECT_EQ(std::get_new_handler(), nullptr) << "armed by the call that only arms it again";

    ASSERT_TRUE(arm_memory_guard());
    const std::new_handler armed = std::get_new_handler();
    ASSERT_NE(armed, nullptr);
    // What operator new does when memory runs out: call the handler.
    EXPECT_THROW(armed(), std::bad_alloc);
    EXPECT_EQ(std::get_new_handler(), nullptr) << "a spent guard left installed";

    EXPECT_TRUE(rearm_memory_guard());
    EXPECT_EQ(std::get_new_handler(), armed);
    EXPECT_THROW(armed(), std::bad_alloc);
    EXPECT_EQ(std::get_new_handler(), nullptr);
}

}  // namespace
