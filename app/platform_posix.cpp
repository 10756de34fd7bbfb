// Console services on POSIX systems. The texts are converted into the
// character set that the user's locale names for the terminal (UTF-8 by the
// program itself, any other set with iconv); the key
// wait puts the terminal into non-canonical mode for one key.
#include "platform.h"
#include "text.h"

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

namespace {

constexpr char SOURCE_CHARSET[] = "CP1251";
const iconv_t NO_CONVERTER = reinterpret_cast<iconv_t>(-1);

// The locale name that LC_CTYPE takes from the environment: LC_ALL, then
// LC_CTYPE, then LANG, the first one set and not empty; "C" for none.
const char* ctype_locale_name() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* const value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "C";
}

// True for a locale name whose texts go out in UTF-8 whatever the locale
// holds: C and POSIX (plain ASCII cannot hold the texts) and a name whose
// character set is UTF-8 in any spelling (utf8, UTF-8). Either way no
// converter is needed, nor the locale's data.
bool written_in_utf8(const char* name) {
    if (std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0) {
        return true;
    }
    const char* charset = std::strchr(name, '.');
    if (charset == nullptr) {
        return false;
    }
    std::string normalised;
    for (++charset; *charset != '\0' && *charset != '@'; ++charset) {
        if (*charset != '-' && *charset != '_') {
            normalised += static_cast<char>(std::tolower(static_cast<unsigned char>(*charset)));
        }
    }
    return normalised == "utf8";
}

// Opens a converter to the character set of LC_CTYPE as the C library
// resolves it from LC_ALL, LC_CTYPE and LANG, without touching the process's
// own locale (so numbers keep their full stop). None where the program
// writes UTF-8 itself: for a UTF-8 locale, and for one whose set cannot
// hold the texts (plain ASCII) or that does not exist.
iconv_t open_locale_converter() {
    if (written_in_utf8(ctype_locale_name())) {
        return NO_CONVERTER;
    }
    const locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0)) {
        return NO_CONVERTER;
    }
    const char* const charset = nl_langinfo_l(CODESET, user);
    const bool own = std::strcmp(charset, "UTF-8") == 0 || std::strcmp(charset, "ANSI_X3.4-1968") == 0;
    const iconv_t cd = own ? NO_CONVERTER : iconv_open(charset, SOURCE_CHARSET);
    freelocale(user);
    return cd;
}

// Converts into out[0..size-1), leaving it zero-terminated. False when a
// character has no place in the target set; text that does not fit is cut
// at a whole character, which counts as done. The converter is kept between
// texts; one that stopped early is put back to its initial state.
bool convert_with(iconv_t cd, const char* text, char* out, std::size_t size) {
    char* in = const_cast<char*>(text);
    std::size_t in_left = std::strlen(text);
    char* next = out;
    std::size_t out_left = size - 1;
    const bool whole = iconv(cd, &in, &in_left, &next, &out_left) != static_cast<std::size_t>(-1);
    const bool done = whole || errno == E2BIG;
    if (!whole) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);  // forget the half-converted character
    }
    *next = '\0';
    return done;
}

// ---- Key wait ------------------------------------------------------------

// The terminal settings to put back, and those of the wait, also for the
// signal handlers.
termios saved_terminal;
termios waiting_terminal;

// Ctrl-C and its kind during the wait: put the terminal back, then let the
// signal end the program as it would have.
void restore_and_reraise(int signal_number) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_terminal);
    ::signal(signal_number, SIG_DFL);
    raise(signal_number);
}

// Ctrl-Z during the wait: put the terminal back and stop for real; once
// continued, be ready for the next Ctrl-Z.
void restore_and_stop(int) {
    const int saved_errno = errno;
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal);
    struct sigaction ours;
    struct sigaction default_action;
    std::memset(&default_action, 0, sizeof default_action);
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(SIGTSTP, &default_action, &ours);
    raise(SIGTSTP);  // held back while this handler runs
    sigset_t stop;
    sigset_t before;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, &before);  // the program stops here
    sigprocmask(SIG_SETMASK, &before, nullptr);
    sigaction(SIGTSTP, &ours, nullptr);
    errno = saved_errno;
}

// Continued after a stop (by Ctrl-Z or otherwise): take the wait's
// settings again.
void resume_waiting(int) {
    const int saved_errno = errno;
    tcsetattr(STDIN_FILENO, TCSANOW, &waiting_terminal);
    errno = saved_errno;
}

struct Handler {
    int signal_number;
    void (*action)(int);
};
const Handler WAIT_HANDLERS[] = {
    {SIGINT, restore_and_reraise},  {SIGQUIT, restore_and_reraise},
    {SIGTERM, restore_and_reraise}, {SIGTSTP, restore_and_stop},
    {SIGCONT, resume_waiting},
};
constexpr std::size_t HANDLER_COUNT = std::size(WAIT_HANDLERS);
struct sigaction saved_actions[HANDLER_COUNT];

void set_wait_handlers() {
    for (std::size_t i = 0; i < HANDLER_COUNT; ++i) {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = WAIT_HANDLERS[i].action;
        sigemptyset(&action.sa_mask);
        sigaction(WAIT_HANDLERS[i].signal_number, &action, &saved_actions[i]);
    }
}

void put_back_handlers() {
    for (std::size_t i = 0; i < HANDLER_COUNT; ++i) {
        sigaction(WAIT_HANDLERS[i].signal_number, &saved_actions[i], nullptr);
    }
}

}  // namespace

void convert_for_console(const char* text, char* out, std::size_t size) {
    // The converter is opened on first use and kept for the run; the locale
    // cannot change while the program runs. A UTF-8 console, and any whose
    // set cannot hold the texts, gets UTF-8 written by the program itself.
    static const iconv_t locale_converter = open_locale_converter();
    if (locale_converter != NO_CONVERTER && convert_with(locale_converter, text, out, size)) {
        return;
    }
    utf8_from_cp1251(text, out, size);
}

void convert_argument_for_console(const char* text, char* out, std::size_t size) {
    // Arguments arrive in the locale's own character set, the console's.
    std::size_t n = 0;
    for (; text[n] != '\0' && n + 1 < size; ++n) {
        out[n] = text[n];
    }
    out[n] = '\0';
}

void guard_standard_streams() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // Opened for the other direction: every read or write on it fails.
        const int stand_in = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (stand_in >= 0 && stand_in != fd) {
            dup2(stand_in, fd);
            close(stand_in);
        }
    }
}

std::FILE* create_new_file(const char* name, bool& exists) {
    const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    exists = fd < 0 && errno == EEXIST;
    if (fd < 0) {
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        close(fd);
        unlink(name);
    }
    return file;
}

// rename replaces the target in one step.
bool replace_file(const char* from, const char* to) { return std::rename(from, to) == 0; }

bool is_directory(const char* name) {
    struct stat status;
    return stat(name, &status) == 0 && S_ISDIR(status.st_mode);
}

void wait_for_key_press() {
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved_terminal) != 0) {
        std::cin.get();
        return;
    }
    waiting_terminal = saved_terminal;
    waiting_terminal.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    waiting_terminal.c_cc[VMIN] = 1;
    waiting_terminal.c_cc[VTIME] = 0;
    set_wait_handlers();
    tcsetattr(STDIN_FILENO, TCSANOW, &waiting_terminal);

    // Read the terminal itself, not the input stream: the line feed that ended
    // the last number is still in the stream's buffer and must not count.
    char key;
    while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
    }

    // TCSAFLUSH also drops the rest of a key that sends several bytes.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_terminal);
    put_back_handlers();
}
