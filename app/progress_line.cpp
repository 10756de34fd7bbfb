#include "progress_line.h"

#include <cstring>
#include <iostream>

#include "console.h"

ProgressLine::ProgressLine(const char* label, bool shown) : label_(label) {
    if (shown) {
        progress_.show = show;
        progress_.context = this;
    }
}

void ProgressLine::show(void* context, std::size_t done, std::size_t total) {
    ProgressLine& line = *static_cast<ProgressLine*>(context);
    if (total < LONG_WORK) {
        return;
    }
    const int percent = static_cast<int>(static_cast<double>(done) / static_cast<double>(total) * 100);
    if (percent == line.percent_) {
        return;
    }
    line.percent_ = percent;
    std::cerr << '\r';
    print_error_text(line.label_);
    std::cerr << ' ' << percent << '%';
}

// The label's texts hold one byte per character, so its length and that of
// " 100%" cover the line.
ProgressLine::~ProgressLine() {
    if (percent_ < 0) {
        return;
    }
    std::cerr << '\r' << std::string(std::strlen(label_) + 5, ' ') << '\r';
}
