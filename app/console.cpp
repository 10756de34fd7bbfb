#include "console.h"

#include <cstring>
#include <iostream>

#include "platform.h"

namespace {

// The last text converted and what it became: the sweep writes the same
// header once per sample point, and it is converted only the first time.
char last_text[MESSAGE_BUFFER_SIZE];
char last_converted[MESSAGE_BUFFER_SIZE];

void write_converted(std::ostream& stream, const char* text) {
    if (last_text[0] == '\0' || std::strcmp(text, last_text) != 0) {
        char buffer[MESSAGE_BUFFER_SIZE];
        convert_for_console(text, buffer, sizeof buffer);
        if (std::strlen(text) < sizeof last_text) {
            std::strcpy(last_text, text);
            std::strcpy(last_converted, buffer);
        }
        stream << buffer;
        return;
    }
    stream << last_converted;
}

}  // namespace

void print_text(const char* text) { write_converted(std::cout, text); }

// std::cerr is tied to std::cout: what the program wrote before comes first.
void print_error_text(const char* text) { write_converted(std::cerr, text); }

void wait_for_key() {
    std::cout.flush();
    wait_for_key_press();
}
