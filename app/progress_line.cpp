#include "progress_line.h"

#include <cstring>
#include <iostream>
#include <string>

#include "console.h"
#include "interrupts.h"

ProgressLine::ProgressLine(Message label, bool shown) : label_(label) {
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
    if (line.percent_ < 0) {
        // Made ready before the line shows, so that a signal that ends the
        // program meanwhile leaves no line behind.
        const std::string erase = line.erase();
        erase_on_ending_signal(erase.data(), erase.size());
    }
    line.percent_ = percent;
    std::cerr << '\r';
    print_error(line.label_);
    std::cerr << ' ' << percent << '%';
}

// The label holds one byte per character in either language, so its
// length and that of " 100%" cover the line.
std::string ProgressLine::erase() const {
    const std::size_t width = std::strlen(message_text(label_, current_language())) + 5;
    return '\r' + std::string(width, ' ') + '\r';
}

ProgressLine::~ProgressLine() {
    if (percent_ < 0) {
        return;
    }
    std::cerr << erase();
    nothing_to_erase_on_ending_signal();
}
