// The process's limits on POSIX systems: the file-size signal ignored, large
// blocks given back to the system when freed.
#include "process_limits.h"

#include <signal.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstring>

// Blocks of this many bytes or more are taken from the system one by one.
constexpr int OWN_MAPPING_BYTES = 128 * 1024;

void prepare_process_limits() {
    struct sigaction ignore;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
#if defined(__GLIBC__)
    // The GNU C library raises this bound, by default, to the largest block
    // freed so far (up to 32 MiB) and keeps what is freed below it: at a
    // million nodes the arrays freed while the splines are built (the
    // cubic's moments, the slopes) would stay beside the three splines,
    // some 23 MB more at the run's peak.
    mallopt(M_MMAP_THRESHOLD, OWN_MAPPING_BYTES);
#endif
}
