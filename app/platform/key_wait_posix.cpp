// The key wait on POSIX systems: the terminal in non-canonical mode for one
// key, put back whatever signal comes meanwhile.
#include "key_wait.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace {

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

}  // namespace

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
