// The guard against memory running out: a reserve held back from the start
// and given up when an allocation fails, so that the std::bad_alloc about to
// be thrown, and the message that reports it, find room even where the
// runtime's own reserve for exceptions could not be set up.
#pragma once

#include <cstddef>

// Bytes held back.
constexpr std::size_t MEMORY_RESERVE = 64 * 1024;

// Holds back the reserve and installs the new handler that, when an
// allocation fails, gives the reserve up, removes itself and throws
// std::bad_alloc. False, with nothing installed, where the reserve itself
// cannot be had.
bool arm_memory_guard();

// For code that catches a std::bad_alloc and carries on: where the guard
// was armed and that failure spent it, holds the reserve back again and
// reinstalls the handler. Nothing where it was never armed or is armed
// still. False when it stays spent for want of memory.
bool rearm_memory_guard();
