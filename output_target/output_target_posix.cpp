// Output files on POSIX systems: a name followed to its final target from
// the folder it stands in; a regular file replaced through a temporary file
// renamed over it, one with several links or another user's written in
// place, anything else (a device, a pipe, a terminal) written directly.
#include "output_target.h"
#include "interrupts.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

namespace {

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

// Where the file goes: a name in an open folder, reached from the name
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

// How a regular file gets its content.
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

FileFault check_output_target(const char* path) {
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

FileFault write_output_target(const char* path, const ContentProducer& produce) {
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

