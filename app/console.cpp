#include "console.h"

#include <cstdio>
#include <cstring>
#include <iostream>

#include "platform.h"

namespace {

// Room for a text of MESSAGE_BUFFER_SIZE - 1 bytes once converted: in UTF-8
// a Cyrillic letter takes two bytes, a few signs three.
constexpr std::size_t CONVERTED_SIZE = 4 * MESSAGE_BUFFER_SIZE;

// The last text converted and what it became: the sweep writes the same
// header once per sample point, and it is converted only the first time.
char last_text[MESSAGE_BUFFER_SIZE];
char last_converted[CONVERTED_SIZE];

void write_converted(std::ostream& stream, const char* text) {
    if (std::strcmp(text, last_text) != 0) {
        char buffer[CONVERTED_SIZE];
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

// Longest part of an argument that a message shows.
constexpr std::size_t ARGUMENT_SHOWN = 60;

}  // namespace

void print_text(const char* text) { write_converted(std::cout, text); }

void print_text_lines(const char* text) {
    while (*text != '\0') {
        const char* end = std::strchr(text, '\n');
        const std::size_t length = end == nullptr ? std::strlen(text) : static_cast<std::size_t>(end - text) + 1;
        char line[MESSAGE_BUFFER_SIZE];
        const std::size_t kept = length < sizeof line ? length : sizeof line - 1;
        std::memcpy(line, text, kept);
        line[kept] = '\0';
        print_text(line);
        text += length;
    }
}

// std::cerr is tied to std::cout: what the program wrote before comes first.
void print_error_text(const char* text) { write_converted(std::cerr, text); }

void print_error_with_argument(const char* before, const char* argument, const char* after) {
    // A copy with control characters made visible, cut before a UTF-8
    // continuation byte so that no character is split.
    char shown[ARGUMENT_SHOWN + 4];
    std::size_t n = 0;
    for (; argument[n] != '\0' && n < ARGUMENT_SHOWN; ++n) {
        const unsigned char byte = static_cast<unsigned char>(argument[n]);
        shown[n] = byte < 0x20 || byte == 0x7F ? '?' : argument[n];
    }
    if (argument[n] != '\0') {
        while (n > 0 && (static_cast<unsigned char>(argument[n]) & 0xC0) == 0x80) {
            --n;
        }
        shown[n++] = '.';
        shown[n++] = '.';
        shown[n++] = '.';
    }
    shown[n] = '\0';

    char buffer[MESSAGE_BUFFER_SIZE];
    convert_argument_for_console(shown, buffer, sizeof buffer);
    print_error_text(before);
    std::cerr << buffer;
    print_error_text(after);
}

namespace {

// The user's own text, control characters made visible and cut before a
// UTF-8 continuation byte at ARGUMENT_SHOWN bytes, converted for the console.
std::string shown_argument(const char* argument) {
    char shown[ARGUMENT_SHOWN + 4];
    std::size_t n = 0;
    for (; argument[n] != '\0' && n < ARGUMENT_SHOWN; ++n) {
        const unsigned char byte = static_cast<unsigned char>(argument[n]);
        shown[n] = byte < 0x20 || byte == 0x7F ? '?' : argument[n];
    }
    if (argument[n] != '\0') {
        while (n > 0 && (static_cast<unsigned char>(argument[n]) & 0xC0) == 0x80) {
            --n;
        }
        shown[n++] = '.';
        shown[n++] = '.';
        shown[n++] = '.';
    }
    shown[n] = '\0';
    char buffer[MESSAGE_BUFFER_SIZE];
    convert_argument_for_console(shown, buffer, sizeof buffer);
    return buffer;
}

}  // namespace

namespace {

std::string filled(const char* text, std::initializer_list<std::string> arguments) {
    char converted[CONVERTED_SIZE];
    convert_for_console(text, converted, sizeof converted);
    std::string out;
    for (const char* p = converted; *p != '\0'; ++p) {
        if (p[0] == '{' && p[1] >= '1' && p[1] <= '9' && p[2] == '}') {
            const std::size_t k = static_cast<std::size_t>(p[1] - '1');
            if (k < arguments.size()) {
                out += shown_argument(arguments.begin()[k].c_str());
            }
            p += 2;
            continue;
        }
        out += *p;
    }
    return out;
}

}  // namespace

void print_filled(const char* text, std::initializer_list<std::string> arguments) {
    std::cout << filled(text, arguments);
}

void print_error_filled(const char* text, std::initializer_list<std::string> arguments) {
    std::cerr << filled(text, arguments);
}

// The C++ stream writes through the C stream's buffer (the two are
// synchronised), so a failure shows on one or the other.
bool standard_output_complete() {
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    return flushed && !std::cout.bad() && std::ferror(stdout) == 0;
}

void wait_for_key() {
    std::cout.flush();
    wait_for_key_press();
}
