#include "row_blocks.h"

#include <algorithm>
#include <charconv>
#include <cstring>

int data_file_threads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(std::min(cores, 8u));
}

void BlockText::text(const char* data, std::size_t n) {
    std::memcpy(buffer_.get() + used_, data, n);
    used_ += n;
}

void BlockText::text(const char* s) { text(s, std::strlen(s)); }

void BlockText::number(double x) {
    used_ += static_cast<std::size_t>(write_shortest(buffer_.get() + used_, x) - (buffer_.get() + used_));
}

void BlockText::count(std::size_t n) {
    char* at = buffer_.get() + used_;
    used_ += static_cast<std::size_t>(std::to_chars(at, at + SHORTEST_TEXT_SIZE, n).ptr - at);
}
