#include "console.h"

#include <iostream>

#include "platform.h"

void print_text(const char* text) {
    char buffer[MESSAGE_BUFFER_SIZE];
    convert_for_console(text, buffer, sizeof buffer);
    std::cout << buffer;
}

void wait_for_key() {
    std::cout.flush();
    wait_for_key_press();
}
