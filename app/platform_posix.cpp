// Console services on POSIX systems. The texts are converted into the
// character set that the user's locale names for the terminal (UTF-8 by the
// program itself, any other set with iconv); the key
// wait puts the terminal into non-canonical mode for one key; the picture
// file is written as its kind asks (replaced, written in place or directly).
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
    case EROFS:
    case ETXTBSY:
        return FileFault::no_permission;
    case ENOSPC:
    case EDQUOT:
        return FileFault::no_space;
    case EFBIG:
        return FileFault::too_large;
    case ENXIO:
        return FileFault::no_reader;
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

// The temporary file's name in the target's folder, for mkstemp: short, so
// that it fits wherever the target's own name does.
constexpr char TEMPORARY_NAME[] = ".splines-XXXXXX";

// The folder that holds `path`'s last name: "." for a bare name.
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Where the picture goes: `path` with its symbolic links followed.
struct Target {
    std::string path;  // names no symbolic link when the target exists
    bool exists = false;
    struct stat status {};  // the target's own, when it exists
};

// Follows the links of a name that leads nowhere (a link whose target is
// not there yet) to the name that a new file would take.
FileFault resolve_missing(const char* path, Target& target) {
    target.path = path;
    for (int hop = 0; hop < LINK_HOPS; ++hop) {
        struct stat status;
        if (lstat(target.path.c_str(), &status) != 0) {
            return errno == ENOENT ? FileFault::none : fault_of(errno);
        }
        if (!S_ISLNK(status.st_mode)) {
            return FileFault::other;  // it appeared meanwhile
        }
        char link[PATH_MAX];
        const ssize_t length = readlink(target.path.c_str(), link, sizeof link);
        if (length < 0) {
            return fault_of(errno);
        }
        if (static_cast<std::size_t>(length) == sizeof link) {
            return FileFault::name_too_long;
        }
        const std::string next(link, static_cast<std::size_t>(length));
        target.path = next[0] == '/' ? next : folder_of(target.path) + "/" + next;
    }
    return FileFault::other;  // a loop of links
}

// A regular file is named by its real path, so that the temporary file is
// made beside the target and the rename replaces the target, not the link.
// Anything else keeps the name given: opening it follows the links.
FileFault resolve(const char* path, Target& target) {
    if (stat(path, &target.status) != 0) {
        return errno == ENOENT ? resolve_missing(path, target) : fault_of(errno);
    }
    target.exists = true;
    target.path = path;
    if (S_ISREG(target.status.st_mode)) {
        char real[PATH_MAX];
        if (realpath(path, real) == nullptr) {
            return fault_of(errno);
        }
        target.path = real;
    }
    return FileFault::none;
}

// resolve() for a name the user gave, which may be empty.
FileFault resolve_named(const char* path, Target& target) {
    return path[0] == '\0' ? FileFault::empty_name : resolve(path, target);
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

// For a new file or one to be replaced: the folder must exist and let us
// create a file, and in a sticky folder another user's file can be replaced
// only by the owner of the folder (or by root). A temporary file is then
// made and removed, which proves the rest.
FileFault check_folder(const Target& target) {
    const std::string folder = folder_of(target.path);
    struct stat status;
    if (stat(folder.c_str(), &status) != 0) {
        return fault_of(errno);
    }
    if (!S_ISDIR(status.st_mode)) {
        return FileFault::no_folder;
    }
    if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        return folder_fault(errno);
    }
    const uid_t user = geteuid();
    if (target.exists && (status.st_mode & S_ISVTX) != 0 && user != 0 &&
        target.status.st_uid != user && status.st_uid != user) {
        return FileFault::not_replaceable;
    }
    std::string name = folder + "/" + TEMPORARY_NAME;
    const int fd = mkstemp(&name[0]);
    if (fd < 0) {
        return folder_fault(errno);
    }
    close(fd);
    unlink(name.c_str());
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

// Ends a write on fd: the first error seen, the one of close included.
FileFault finish_write(int fd, int error) {
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    return error == 0 ? FileFault::none : fault_of(error);
}

// A device, a named pipe, a terminal. A named pipe with no reader would
// block the open, so it is opened without blocking (ENXIO then) and
// written with blocking writes.
FileFault write_directly(const std::string& path, const char* data, std::size_t size) {
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return fault_of(errno);
    }
    const int flags = fcntl(fd, F_GETFL);
    int error = 0;
    if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        error = errno;
    }
    if (error == 0) {
        error = write_all(fd, data, size);
    }
    return finish_write(fd, error);
}

// A regular file with other links, which a rename would part from this name.
FileFault write_in_place(const std::string& path, const char* data, std::size_t size) {
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return fault_of(errno);
    }
    return finish_write(fd, write_all(fd, data, size));
}

mode_t current_umask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// A temporary file with a short name of its own in the target's folder,
// given the old file's owner (where we may) and permissions, written,
// synced and renamed over the target in one step.
FileFault write_replacing(const Target& target, const char* data, std::size_t size) {
    std::string name = folder_of(target.path) + "/" + TEMPORARY_NAME;
    const int fd = mkstemp(&name[0]);
    if (fd < 0) {
        return folder_fault(errno);
    }
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    int error = 0;
    if (target.exists) {
        const uid_t owner = target.status.st_uid;
        const gid_t group = target.status.st_gid;
        if ((owner != geteuid() || group != getegid()) && fchown(fd, owner, group) != 0) {
            // Not ours to give away: the new file stays the user's own.
        }
    }
    const mode_t mode = target.exists ? (target.status.st_mode & 0777) : (0666 & ~current_umask());
    if (fchmod(fd, mode) != 0) {
        error = errno;
    }
    if (error == 0) {
        error = write_all(fd, data, size);
    }
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    FileFault fault = finish_write(fd, error);
    if (fault == FileFault::none && std::rename(name.c_str(), target.path.c_str()) != 0) {
        fault = fault_of(errno);
    }
    if (fault != FileFault::none) {
        unlink(name.c_str());
    }
    return fault;
}

}  // namespace

void append_for_console(StandardStream, std::string_view text, TextOrigin origin, ConsoleText& out) {
    // Arguments arrive in the locale's own character set, the console's.
    if (origin == TextOrigin::user) {
        out.bytes.append(text);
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
    Target target;
    const FileFault fault = resolve_named(path, target);
    if (fault != FileFault::none) {
        return fault;
    }
    if (!target.exists) {
        return check_folder(target);
    }
    if (S_ISDIR(target.status.st_mode)) {
        return FileFault::is_folder;
    }
    if (is_standard_output(target.status)) {
        return FileFault::standard_output;
    }
    if (faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) {
        return fault_of(errno);
    }
    if (!S_ISREG(target.status.st_mode) || target.status.st_nlink > 1) {
        return FileFault::none;  // written directly or in place
    }
    return check_folder(target);
}

FileFault write_picture_target(const char* path, const char* data, std::size_t size) {
    // Followed again: what stands at `path` may have changed during the run.
    Target target;
    const FileFault fault = resolve_named(path, target);
    if (fault != FileFault::none) {
        return fault;
    }
    if (!target.exists) {
        return write_replacing(target, data, size);
    }
    if (S_ISDIR(target.status.st_mode)) {
        return FileFault::is_folder;
    }
    if (!S_ISREG(target.status.st_mode)) {
        return write_directly(target.path, data, size);
    }
    if (target.status.st_nlink > 1) {
        return write_in_place(target.path, data, size);
    }
    return write_replacing(target, data, size);
}

void prepare_process_limits() {
    struct sigaction ignore;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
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
