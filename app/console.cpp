#include "console.h"

#include <iostream>

#include "platform.h"

namespace {

void write_converted(std::ostream& stream, const char* text) {
    char buffer[MESSAGE_BUFFER_SIZE];
    convert_for_console(text, buffer, sizeof buffer);
    stream << buffer;
}

}  // namespace

void print_text(const char* text) { write_converted(std::cout, text); }

// std::cerr is tied to std::cout: what the program wrote before comes first.
void print_error_text(const char* text) { write_converted(std::cerr, text); }

void wait_for_key() {
    std::cout.flush();
    wait_for_key_press();
}
