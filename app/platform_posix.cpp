// Console services on POSIX systems: the texts are converted with iconv, and
// the key wait puts the terminal into non-canonical mode for one key.
#include "platform.h"

#include <iconv.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace {

constexpr char SOURCE_CHARSET[] = "CP1251";
constexpr char CONSOLE_CHARSET[] = "UTF-8";

// Last resort where the converter cannot be opened: Latin text passes, every
// other byte becomes '?'.
void copy_ascii(const char* text, char* out, std::size_t size) {
    std::size_t n = 0;
    for (; text[n] != '\0' && n + 1 < size; ++n) {
        const unsigned char byte = static_cast<unsigned char>(text[n]);
        out[n] = byte < 0x80 ? text[n] : '?';
    }
    out[n] = '\0';
}

}  // namespace

void convert_for_console(const char* text, char* out, std::size_t size) {
    iconv_t cd = iconv_open(CONSOLE_CHARSET, SOURCE_CHARSET);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        copy_ascii(text, out, size);
        return;
    }
    // iconv advances both pointers and stops at a whole character when the
    // output is full; one byte is kept back for the terminator.
    char* in = const_cast<char*>(text);
    std::size_t in_left = std::strlen(text);
    char* next = out;
    std::size_t out_left = size - 1;
    iconv(cd, &in, &in_left, &next, &out_left);
    *next = '\0';
    iconv_close(cd);
}

void wait_for_key_press() {
    if (!isatty(STDIN_FILENO)) {
        std::cin.get();
        return;
    }
    termios saved;
    if (tcgetattr(STDIN_FILENO, &saved) != 0) {
        std::cin.get();
        return;
    }
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);

    // Read the terminal itself, not the input stream: the line feed that ended
    // the last number is still in the stream's buffer and must not count.
    char key;
    while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
    }

    // TCSAFLUSH also drops the rest of a key that sends several bytes.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
}
