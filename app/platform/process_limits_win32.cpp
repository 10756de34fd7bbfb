// The process's limits on Windows: nothing to prepare.
#include "process_limits.h"

// Windows has no file-size signal: a write past a quota simply fails.
void prepare_process_limits() {}
