// Console services on POSIX systems. The texts are converted into the
// character set that the user's locale names for the terminal (UTF-8 by the
// program itself, any other set with iconv); the key
// wait puts the terminal into non-canonical mode for one key; the picture
// file is written as its kind asks (replaced, written in place or directly).
#include "output_target.h"
#include "text.h"

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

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

// The character set of LC_CTYPE as the C library resolves it from LC_ALL,
// LC_CTYPE and LANG, found without touching the process's own locale (so
// numbers keep their full stop). Empty where the program writes UTF-8
// itself: for a UTF-8 locale, and for one whose set cannot hold the texts
// (plain ASCII) or that does not exist. Found once; the locale cannot
// change while the program runs.
const std::string& locale_charset() {
    static const std::string charset = [] {
        if (written_in_utf8(ctype_locale_name())) {
            return std::string();
        }
        const locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
        if (user == static_cast<locale_t>(0)) {
            return std::string();
        }
        std::string name = nl_langinfo_l(CODESET, user);
        freelocale(user);
        return name == "UTF-8" || name == "ANSI_X3.4-1968" ? std::string() : name;
    }();
    return charset;
}

// Opens a converter from the program's texts to the locale's character
// set; none where the program writes UTF-8 itself.
iconv_t open_locale_converter() {
    const std::string& charset = locale_charset();
    return charset.empty() ? NO_CONVERTER : iconv_open(charset.c_str(), SOURCE_CHARSET);
}

// ---- The user's own text -----------------------------------------------------

// A C1 control character (U+0080..U+009F): a terminal may take one as a
// command (U+009B as ESC [), so none is shown as it stands.
bool is_c1_control(unsigned long code) { return code >= 0x80 && code <= 0x9F; }

// The length of the well-formed UTF-8 character at text[i] (not ASCII) and
// its code point; 0 where no well-formed character begins there (a stray
// continuation byte, an overlong form, a surrogate, a cut sequence).
std::size_t utf8_character(std::string_view text, std::size_t i, unsigned long& code) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The second byte's range narrows after E0, ED, F0 and F4.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    if (length == 0 || i + length > text.size()) {
        return 0;
    }
    code = lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
            return 0;
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    return length;
}

// Appends the user's UTF-8 `text` as a UTF-8 terminal should show it: a
// C1 control character, or a byte that begins no well-formed character
// (raw 0x80..0x9F among them), as '?'.
void append_shown_utf8(std::string_view text, std::string& out) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            out += text[i++];
            continue;
        }
        unsigned long code = 0;
        const std::size_t length = utf8_character(text, i, code);
        if (length == 0 || is_c1_control(code)) {
            out += '?';
            i += length == 0 ? 1 : length;
            continue;
        }
        out.append(text, i, length);
        i += length;
    }
}

// Appends the user's `text`, in the locale's character set, decoded by
// `cd` (to UTF-32LE) one character at a time: a character that decodes to
// a C1 control, and a byte that the set does not read, as '?'; every other
// character as it stands (in Windows-1251 and KOI8-R the bytes 0x80..0x9F
// are letters, signs and lines).
void append_shown_in_charset(iconv_t cd, std::string_view text, std::string& out) {
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    while (in_left > 0) {
        unsigned char code[4];
        char* next = reinterpret_cast<char*>(code);
        std::size_t room = sizeof code;
        const char* const begin = in;
        const bool whole = iconv(cd, &in, &in_left, &next, &room) != static_cast<std::size_t>(-1);
        const auto taken = static_cast<std::size_t>(in - begin);
        if (room == 0) {  // one character
            const unsigned long point = code[0] | (code[1] << 8) | (code[2] << 16) |
                                        (static_cast<unsigned long>(code[3]) << 24);
            if (is_c1_control(point)) {
                out += '?';
            } else {
                out.append(begin, taken);
            }
            continue;
        }
        if (whole || taken > 0) {  // bytes that only shift the set's state
            out.append(begin, taken);
            continue;
        }
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        out += '?';
        ++in;
        --in_left;
    }
}

// Appends the user's own `text` made safe to show: see the two above.
void append_user_text(std::string_view text, std::string& out) {
    static const iconv_t decoder = locale_charset().empty()
                                       ? NO_CONVERTER
                                       : iconv_open("UTF-32LE", locale_charset().c_str());
    if (decoder == NO_CONVERTER) {
        append_shown_utf8(text, out);
        return;
    }
    append_shown_in_charset(decoder, text, out);
}

// Appends `text` converted by `cd` to `out`, in pieces of any count. False
// when a character has no place in the target set; what was appended is
// then to be dropped. The converter is kept between texts; one that stopped
// early is put back to its initial state.
bool convert_with(iconv_t cd, std::string_view text, std::string& out) {
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    char piece[256];
    while (true) {
        char* next = piece;
        std::size_t out_left = sizeof piece;
        const bool whole = iconv(cd, &in, &in_left, &next, &out_left) != static_cast<std::size_t>(-1);
        const int error = errno;
        out.append(piece, static_cast<std::size_t>(next - piece));
        if (whole) {
            return true;
        }
        if (error != E2BIG) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);  // forget the half-converted character
            return false;
        }
    }
}

// ---- Key wait ------------------------------------------------------------

// The terminal settings to put back, and those of the wait, also for the
// signal handlers.
termios saved_terminal;
termios waiting_terminal;

// Ctrl-C, a hang-up, a kill and their kind during the wait: put the terminal
// back, then let the signal end the program as it would have (it is held
// back until this handler returns).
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

// Every signal whose default action ends the program, besides the real-time
// ones; SIGKILL cannot be caught. Each restores the terminal first.
constexpr int ENDING_SIGNALS[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE,  SIGUSR1,
    SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU,   SIGXFSZ, SIGVTALRM, SIGPROF,
    SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// The actions in force before the wait, by signal number, and which of them
// the wait replaced.
#ifdef _NSIG
constexpr int SIGNAL_LIMIT = _NSIG;
#else
constexpr int SIGNAL_LIMIT = 65;
#endif
struct sigaction saved_actions[SIGNAL_LIMIT];
bool replaced[SIGNAL_LIMIT];

// Sets `action` for `signal_number` during the wait. A signal that the
// program was started with ignored, or handled by someone else, is left so.
void set_wait_handler(int signal_number, void (*action)(int), bool only_over_default) {
    if (signal_number <= 0 || signal_number >= SIGNAL_LIMIT) {
        return;
    }
    struct sigaction before;
    if (sigaction(signal_number, nullptr, &before) != 0 ||
        (only_over_default && before.sa_handler != SIG_DFL)) {
        return;
    }
    struct sigaction ours;
    std::memset(&ours, 0, sizeof ours);
    ours.sa_handler = action;
    sigemptyset(&ours.sa_mask);
    if (sigaction(signal_number, &ours, &saved_actions[signal_number]) == 0) {
        replaced[signal_number] = true;
    }
}

void set_wait_handlers() {
    for (const int signal_number : ENDING_SIGNALS) {
        set_wait_handler(signal_number, restore_and_reraise, true);
    }
#ifdef SIGRTMIN
    for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
        set_wait_handler(signal_number, restore_and_reraise, true);
    }
#endif
    set_wait_handler(SIGTSTP, restore_and_stop, false);
    set_wait_handler(SIGCONT, resume_waiting, false);
}

void put_back_handlers() {
    for (int signal_number = 1; signal_number < SIGNAL_LIMIT; ++signal_number) {
        if (replaced[signal_number]) {
            sigaction(signal_number, &saved_actions[signal_number], nullptr);
            replaced[signal_number] = false;
        }
    }
}

// ---- Picture file ----------------------------------------------------------

// The kernel's own limit on symbolic links followed in one name.
constexpr int LINK_HOPS = 40;

FileFault fault_of(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return FileFault::no_folder;
    case EISDIR:
        return FileFault::is_folder;
    case EACCES:
    case EPERM:
    case ETXTBSY:
        return FileFault::no_permission;
    case EROFS:
        return FileFault::read_only;
    case ENOSPC:
    case EDQUOT:
        return FileFault::no_space;
    case EFBIG:
        return FileFault::too_large;
    case EPIPE:
        return FileFault::no_reader;
    case ENXIO:
    case ENODEV:
        return FileFault::no_device;
    case EIO:
        return FileFault::io_error;
    case ELOOP:
        return FileFault::link_loop;
    case ENAMETOOLONG:
        return FileFault::name_too_long;
    default:
        return FileFault::other;
    }
}

// A fault met on a folder: a permission refused there is the folder's.
FileFault folder_fault(int error) {
    const FileFault fault = fault_of(error);
    return fault == FileFault::no_permission ? FileFault::folder_closed : fault;
}

// A file descriptor, closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { close_now(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            close_now();
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    int get() const { return fd_; }
    bool open() const { return fd_ >= 0; }

    // Closes it now: 0, or the errno of close.
    int close_now() {
        if (fd_ < 0) {
            return 0;
        }
        const int error = close(fd_) == 0 ? 0 : errno;
        fd_ = -1;
        return error;
    }

private:
    int fd_;
};

// A folder opened only to name files in it: no right to read it is needed.
#if defined(O_PATH)
constexpr int FOLDER_FLAGS = O_PATH | O_DIRECTORY | O_CLOEXEC;
#elif defined(O_SEARCH)
constexpr int FOLDER_FLAGS = O_SEARCH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int FOLDER_FLAGS = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// Where the picture goes: a name in an open folder, reached from the name
// the user gave with its symbolic links followed. Every later step names
// the file from that folder, so no path longer than the user's is formed
// (a file deep below the working folder is reached as it was named).
struct Target {
    Descriptor folder;
    std::string name;  // no symbolic link when the target exists
    bool exists = false;
    struct stat status {};  // the target's own, when it exists
};

// Follows `path` to its target: each symbolic link is read and followed
// from the folder it stands in, up to LINK_HOPS of them. A name that ends
// in a folder's own name ("out/", "..") can only be a folder.
FileFault resolve(const char* path, Target& target) {
    if (path[0] == '\0') {
        return FileFault::empty_name;
    }
    // A name longer than the system takes stays too long, although its
    // folder could be opened on its own.
    struct stat named;
    if (fstatat(AT_FDCWD, path, &named, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENAMETOOLONG) {
        return FileFault::name_too_long;
    }
    Descriptor start;  // the folder of the last link followed
    std::string name = path;
    for (int hop = 0; hop <= LINK_HOPS; ++hop) {
        const int from = start.open() ? start.get() : AT_FDCWD;
        const std::size_t slash = name.find_last_of('/');
        const std::string leaf = slash == std::string::npos ? name : name.substr(slash + 1);
        if (leaf.empty() || leaf == "." || leaf == "..") {
            struct stat status;
            if (fstatat(from, name.c_str(), &status, 0) != 0) {
                return fault_of(errno);
            }
            return S_ISDIR(status.st_mode) ? FileFault::is_folder : FileFault::other;
        }
        const std::string folder_name =
            slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
        Descriptor folder(openat(from, folder_name.c_str(), FOLDER_FLAGS));
        if (!folder.open()) {
            return fault_of(errno);
        }
        struct stat status;
        if (fstatat(folder.get(), leaf.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) {
                return fault_of(errno);
            }
            target.folder = std::move(folder);
            target.name = leaf;
            target.exists = false;
            return FileFault::none;
        }
        if (!S_ISLNK(status.st_mode)) {
            target.folder = std::move(folder);
            target.name = leaf;
            target.exists = true;
            target.status = status;
            return FileFault::none;
        }
        char link[PATH_MAX];
        const ssize_t length = readlinkat(folder.get(), leaf.c_str(), link, sizeof link);
        if (length < 0) {
            return fault_of(errno);
        }
        if (static_cast<std::size_t>(length) == sizeof link) {
            return FileFault::name_too_long;
        }
        name.assign(link, static_cast<std::size_t>(length));
        start = std::move(folder);
    }
    return FileFault::link_loop;
}

// True when `status` is that of the file or pipe that standard output
// writes to (--plot /dev/stdout). A device is shared freely: /dev/null may
// take both.
bool is_standard_output(const struct stat& status) {
    struct stat output;
    return (S_ISREG(status.st_mode) || S_ISFIFO(status.st_mode)) &&
           fstat(STDOUT_FILENO, &output) == 0 && output.st_dev == status.st_dev &&
           output.st_ino == status.st_ino;
}

// True for /dev/tty, the controlling terminal under whatever name it is reached.
bool is_controlling_terminal(const struct stat& status) {
    struct stat terminal;
    return S_ISCHR(status.st_mode) && stat("/dev/tty", &terminal) == 0 &&
           S_ISCHR(terminal.st_mode) && terminal.st_rdev == status.st_rdev;
}

// The fault of opening the target for writing. ENXIO names what is missing
// behind it: the reader of a named pipe, the terminal of a program started
// without one (/dev/tty), or the device of a device file.
FileFault open_fault(int error, const struct stat& status) {
    if (error == ENXIO && S_ISFIFO(status.st_mode)) {
        return FileFault::no_reader;
    }
    if (error == ENXIO && is_controlling_terminal(status)) {
        return FileFault::no_terminal;
    }
    return fault_of(error);
}

// A device, a named pipe, a terminal, opened for writing. A named pipe with
// no reader would block the open, so it is opened without blocking (ENXIO
// then); -1 with errno where it cannot be opened.
int open_directly(const Target& target) {
    return openat(target.folder.get(), target.name.c_str(),
                  O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// True for a file whose owner and group are the caller's.
bool owned_by_caller(const struct stat& status) {
    return status.st_uid == geteuid() && status.st_gid == getegid();
}

// ---- Interrupts: a temporary file to remove, a progress line to erase -------

// The signals that end the program at the user's word (Ctrl-C, Ctrl-\, a
// hang-up, a kill), and a pipe's reader leaving, which ends it too.
constexpr int INTERRUPTS[] = {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGPIPE};
constexpr std::size_t INTERRUPT_COUNT = sizeof INTERRUPTS / sizeof INTERRUPTS[0];

// The temporary file that an interrupt removes: its folder and its name
// (".splines-" and six letters), kept where the handler may read them.
std::atomic<bool> removal_pending{false};
int pending_folder = -1;
char pending_name[32];
static_assert(std::atomic<bool>::is_always_lock_free, "read in a signal handler");

// The text that erases the progress line on standard error, made ready
// for the handler.
std::atomic<bool> erase_pending{false};
char erase_text[PROGRESS_ERASE_MOST];
std::size_t erase_size = 0;

// The interrupts' actions before ours, which of them ours replaced, and
// whether ours stand.
struct sigaction interrupt_actions[INTERRUPT_COUNT];
bool interrupt_replaced[INTERRUPT_COUNT];
bool interrupts_handled = false;

// Erases the progress line and removes the temporary file, then lets the
// signal end the program as it would have (it is held back until this
// handler returns), so that the exit status shows it. Only
// async-signal-safe calls.
void clean_up_and_reraise(int signal_number) {
    if (erase_pending.load()) {
        if (write(STDERR_FILENO, erase_text, erase_size) < 0) {
            // Nothing more can be done for the line.
        }
    }
    if (removal_pending.load()) {
        unlinkat(pending_folder, pending_name, 0);
    }
    ::signal(signal_number, SIG_DFL);
    raise(signal_number);
}

// Holds the interrupts back while it lives, so that a temporary file is
// never made, nor a progress line shown, without the handler knowing it.
class InterruptsHeld {
public:
    InterruptsHeld() {
        sigset_t interrupts;
        sigemptyset(&interrupts);
        for (const int signal_number : INTERRUPTS) {
            sigaddset(&interrupts, signal_number);
        }
        pthread_sigmask(SIG_BLOCK, &interrupts, &before_);
    }
    ~InterruptsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
    sigset_t before_;
};

// Puts our handler in place while there is something to clean up, and the
// actions before it back once there is nothing. Signals the program was
// started with ignored, or handled by someone else, are left so. Called
// with the interrupts held back.
void handle_interrupts_as_needed() {
    const bool needed = removal_pending.load() || erase_pending.load();
    if (needed == interrupts_handled) {
        return;
    }
    interrupts_handled = needed;
    for (std::size_t k = 0; k < INTERRUPT_COUNT; ++k) {
        if (!needed) {
            if (interrupt_replaced[k]) {
                sigaction(INTERRUPTS[k], &interrupt_actions[k], nullptr);
                interrupt_replaced[k] = false;
            }
            continue;
        }
        struct sigaction current;
        if (sigaction(INTERRUPTS[k], nullptr, &current) != 0 || current.sa_handler != SIG_DFL) {
            continue;
        }
        struct sigaction ours;
        std::memset(&ours, 0, sizeof ours);
        ours.sa_handler = clean_up_and_reraise;
        sigemptyset(&ours.sa_mask);
        interrupt_replaced[k] = sigaction(INTERRUPTS[k], &ours, &interrupt_actions[k]) == 0;
    }
}

// From now on an interrupt removes `name` in `folder`. Called with the
// interrupts held back.
void remove_on_interrupt(int folder, const std::string& name) {
    pending_folder = folder;
    std::snprintf(pending_name, sizeof pending_name, "%s", name.c_str());
    removal_pending.store(true);
    handle_interrupts_as_needed();
}

// The temporary file is renamed or removed: nothing to remove any more.
void nothing_to_remove_on_interrupt() {
    const InterruptsHeld held;
    removal_pending.store(false);
    handle_interrupts_as_needed();
}

// A new file in a folder, under a short name of its own: written, then
// renamed over the target or removed with this record. While it exists an
// interrupt removes it before the program ends.
class Temporary {
public:
    explicit Temporary(int folder) : folder_(folder) {}
    ~Temporary() { discard(); }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    // Makes the file, open for writing with mode 0600; false with errno
    // where the folder takes none.
    bool make() {
        const InterruptsHeld held;
        static unsigned long long state = first_state();
        constexpr char LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            unsigned long long letters = state >> 16;
            name_ = ".splines-";
            for (int k = 0; k < 6; ++k) {
                name_ += LETTERS[letters % 62];
                letters /= 62;
            }
            file_ = Descriptor(openat(folder_, name_.c_str(),
                                      O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (file_.open()) {
                remove_on_interrupt(folder_, name_);
                return true;
            }
            if (errno != EEXIST) {
                break;
            }
        }
        name_.clear();
        return false;
    }

    int fd() const { return file_.get(); }

    // Closes the file: 0, or the errno of close.
    int close_file() { return file_.close_now(); }

    // Renames the file over `target` in the same folder: 0, or the errno.
    int rename_over(const std::string& target) {
        if (renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0) {
            return errno;
        }
        name_.clear();
        nothing_to_remove_on_interrupt();
        return 0;
    }

    // Closes and removes the file, if one is made and not renamed.
    void discard() {
        file_.close_now();
        if (!name_.empty()) {
            unlinkat(folder_, name_.c_str(), 0);
            name_.clear();
            nothing_to_remove_on_interrupt();
        }
    }

private:
    static unsigned long long first_state() {
        timespec now {};
        clock_gettime(CLOCK_REALTIME, &now);
        return static_cast<unsigned long long>(now.tv_nsec) ^
               (static_cast<unsigned long long>(now.tv_sec) << 20) ^
               (static_cast<unsigned long long>(getpid()) << 40);
    }

    int folder_;
    std::string name_;
    Descriptor file_;
};

// How a regular file gets the picture.
enum class Way {
    replace,   // a temporary file renamed over it
    in_place,  // truncated and written where it is
};

// Makes the temporary file that is to replace `target` (a regular file
// with one link, or a name where there is none) and gives it the target's
// owner and group. Another user's file whose owner the system does not let
// a new file take (only root may give files away), or whose folder takes
// no file of the caller's, keeps its owner by being written in place:
// `way` says so, and no temporary file is kept. A fault where neither way
// is open.
FileFault prepare_replacement(const Target& target, Temporary& temporary, Way& way) {
    way = Way::replace;
    if (!temporary.make()) {
        const int error = errno;
        if (target.exists && !owned_by_caller(target.status) && (error == EACCES || error == EPERM)) {
            way = Way::in_place;
            return FileFault::none;
        }
        // The folder is there (it is open), yet the file cannot be made:
        // a file system such as /proc.
        return error == ENOENT ? FileFault::no_new_files : folder_fault(error);
    }
    if (!target.exists) {
        return FileFault::none;
    }
    struct stat made;
    if (fstat(temporary.fd(), &made) != 0) {
        return fault_of(errno);
    }
    const uid_t owner = target.status.st_uid;
    const gid_t group = target.status.st_gid;
    if ((made.st_uid != owner || made.st_gid != group) && fchown(temporary.fd(), owner, group) != 0) {
        temporary.discard();
        way = Way::in_place;
    }
    return FileFault::none;
}

// Writes all of data to fd; 0, or the errno of the failed write.
int write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n < 0 ? errno : EIO;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

// write_all with SIGPIPE held back: a pipe whose reader leaves fails the
// write with EPIPE, and the signal it raised is taken away before the mask
// is put back. Standard output keeps the signal's usual effect.
int write_all_without_pipe_signal(int fd, const char* data, std::size_t size) {
    sigset_t pipe_signal;
    sigset_t before;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
    sigset_t pending;
    const bool pending_before = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    const int error = write_all(fd, data, size);
    if (error == EPIPE && !pending_before) {
        const timespec no_wait {0, 0};
        while (sigtimedwait(&pipe_signal, nullptr, &no_wait) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return error;
}

// Writes what `produce` makes to fd, each chunk by `write_chunk`; 0, or the
// errno of the first chunk that failed (the producer is told to stop there).
int write_produced(int fd, const ContentProducer& produce,
                   int (*write_chunk)(int fd, const char* data, std::size_t size)) {
    int error = 0;
    produce([&](const char* data, std::size_t size) {
        if (error == 0) {
            error = write_chunk(fd, data, size);
        }
        return error == 0;
    });
    return error;
}

// Ends a write on fd: the first error seen, the one of close included.
FileFault finish_write(Descriptor& fd, int error) {
    const int closed = fd.close_now();
    if (error == 0) {
        error = closed;
    }
    return error == 0 ? FileFault::none : fault_of(error);
}

// A device, a named pipe, a terminal: opened without blocking, written with
// blocking writes.
FileFault write_directly(const Target& target, const ContentProducer& produce) {
    Descriptor fd(open_directly(target));
    if (!fd.open()) {
        return open_fault(errno, target.status);
    }
    const int flags = fcntl(fd.get(), F_GETFL);
    int error = 0;
    if (flags == -1 || fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        error = errno;
    }
    if (error == 0) {
        error = write_produced(fd.get(), produce, write_all_without_pipe_signal);
    }
    return finish_write(fd, error);
}

// A regular file with other links, which a rename would part from this
// name, or another user's file that keeps its owner so.
FileFault write_in_place(const Target& target, const ContentProducer& produce) {
    Descriptor fd(openat(target.folder.get(), target.name.c_str(),
                         O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (!fd.open()) {
        return fault_of(errno);
    }
    return finish_write(fd, write_produced(fd.get(), produce, write_all));
}

mode_t current_umask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// The temporary file, given the old file's permissions (or the usual ones
// of a new file), written, synced and renamed over the target in one step.
FileFault write_replacing(const Target& target, Temporary& temporary,
                          const ContentProducer& produce) {
    const mode_t mode = target.exists ? (target.status.st_mode & 0777) : (0666 & ~current_umask());
    int error = fchmod(temporary.fd(), mode) == 0 ? 0 : errno;
    if (error == 0) {
        error = write_produced(temporary.fd(), produce, write_all);
    }
    if (error == 0 && fsync(temporary.fd()) != 0) {
        error = errno;
    }
    const int closed = temporary.close_file();
    if (error == 0) {
        error = closed;
    }
    if (error == 0) {
        error = temporary.rename_over(target.name);
    }
    return error == 0 ? FileFault::none : fault_of(error);
}

}  // namespace

void append_for_console(StandardStream, std::string_view text, TextOrigin origin, ConsoleText& out) {
    // Arguments arrive in the locale's own character set, the console's.
    if (origin == TextOrigin::user) {
        append_user_text(text, out.bytes);
        return;
    }
    // The converter is opened on first use and kept for the run; the locale
    // cannot change while the program runs. A UTF-8 console, and any whose
    // set cannot hold the texts, gets UTF-8 written by the program itself.
    static const iconv_t locale_converter = open_locale_converter();
    const std::size_t before = out.bytes.size();
    if (locale_converter != NO_CONVERTER && convert_with(locale_converter, text, out.bytes)) {
        return;
    }
    out.bytes.resize(before);
    append_utf8_from_cp1251(text, out.bytes);
}

// The output stream writes through the C stream's buffer (the two are
// synchronised), and std::cerr is tied to std::cout: the order holds.
void write_console_text(StandardStream stream, const ConsoleText& text) {
    std::ostream& out = stream == StandardStream::output ? std::cout : std::cerr;
    out.write(text.bytes.data(), static_cast<std::streamsize>(text.bytes.size()));
}

// Every text goes through the output stream, which sees its own failures.
bool console_output_failed() { return false; }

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

FileFault check_picture_target(const char* path) {
    // /dev/stdout and /proc/self/fd/1 lead to a pipe by a link that names no
    // file ("pipe:[…]"), which resolve() cannot follow: the system's own
    // following of the name finds the pipe.
    struct stat followed;
    if (path[0] != '\0' && stat(path, &followed) == 0 && is_standard_output(followed)) {
        return FileFault::standard_output;
    }
    Target target;
    const FileFault fault = resolve(path, target);
    if (fault != FileFault::none) {
        return fault;
    }
    if (target.exists) {
        if (S_ISDIR(target.status.st_mode)) {
            return FileFault::is_folder;
        }
        if (is_standard_output(target.status)) {
            return FileFault::standard_output;
        }
        if (S_ISCHR(target.status.st_mode)) {
            // Opened once, so that a terminal or device that is not there
            // is found now; a named pipe is not: its reader would see an end.
            Descriptor device(open_directly(target));
            return device.open() ? FileFault::none : open_fault(errno, target.status);
        }
        if (faccessat(target.folder.get(), target.name.c_str(), W_OK, AT_EACCESS) != 0) {
            return fault_of(errno);
        }
        if (!S_ISREG(target.status.st_mode) || target.status.st_nlink > 1) {
            return FileFault::none;  // written directly or in place
        }
    }
    // The temporary file is made, given its owner and removed again, which
    // proves that the replacement can be made (or shows it is written in place).
    Temporary temporary(target.folder.get());
    Way way = Way::replace;
    return prepare_replacement(target, temporary, way);
}

bool same_regular_file(const char* a, const char* b) {
    Target first;
    Target second;
    if (resolve(a, first) != FileFault::none || resolve(b, second) != FileFault::none ||
        first.exists != second.exists) {
        return false;
    }
    if (first.exists) {
        return S_ISREG(first.status.st_mode) && S_ISREG(second.status.st_mode) &&
               first.status.st_dev == second.status.st_dev &&
               first.status.st_ino == second.status.st_ino;
    }
    struct stat first_folder;
    struct stat second_folder;
    return fstat(first.folder.get(), &first_folder) == 0 &&
           fstat(second.folder.get(), &second_folder) == 0 &&
           first_folder.st_dev == second_folder.st_dev &&
           first_folder.st_ino == second_folder.st_ino && first.name == second.name;
}

FileFault write_target(const char* path, const ContentProducer& produce) {
    // Followed again: what stands at `path` may have changed during the run.
    Target target;
    FileFault fault = resolve(path, target);
    if (fault != FileFault::none) {
        return fault;
    }
    if (target.exists) {
        if (S_ISDIR(target.status.st_mode)) {
            return FileFault::is_folder;
        }
        if (!S_ISREG(target.status.st_mode)) {
            return write_directly(target, produce);
        }
        if (target.status.st_nlink > 1) {
            return write_in_place(target, produce);
        }
    }
    Temporary temporary(target.folder.get());
    Way way = Way::replace;
    fault = prepare_replacement(target, temporary, way);
    if (fault != FileFault::none) {
        return fault;
    }
    if (way == Way::in_place) {
        return write_in_place(target, produce);
    }
    return write_replacing(target, temporary, produce);
}

FileFault write_picture_target(const char* path, const char* data, std::size_t size) {
    return write_target(path, [&](const ChunkWriter& write) { write(data, size); });
}

bool is_terminal(std::FILE* stream) { return isatty(fileno(stream)) == 1; }

void pass_standard_output_bytes() {}

// Blocks of this many bytes or more are taken from the system one by one.
constexpr int OWN_MAPPING_BYTES = 128 * 1024;

void prepare_process_limits() {
    struct sigaction ignore;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
#if defined(__GLIBC__)
    // The GNU C library raises this bound, by default, to the largest block
    // freed so far (up to 32 MiB) and keeps what is freed below it: at a
    // million nodes the arrays freed while the splines are built (the
    // cubic's moments, the slopes) would stay beside the three splines,
    // some 23 MB more at the run's peak.
    mallopt(M_MMAP_THRESHOLD, OWN_MAPPING_BYTES);
#endif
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

void erase_on_ending_signal(const char* erase, std::size_t size) {
    const InterruptsHeld held;
    erase_size = size < sizeof erase_text ? size : sizeof erase_text;
    std::memcpy(erase_text, erase, erase_size);
    erase_pending.store(true);
    handle_interrupts_as_needed();
}

void nothing_to_erase_on_ending_signal() {
    const InterruptsHeld held;
    erase_pending.store(false);
    handle_interrupts_as_needed();
}
