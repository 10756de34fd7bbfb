// Interrupts on POSIX systems: one handler, in place only while there is
// something to clean up, erases the progress line and removes the temporary
// file, then lets the signal end the program as it would have.
#include "interrupts.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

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

}  // namespace

InterruptsHeld::InterruptsHeld() {
    sigset_t interrupts;
    sigemptyset(&interrupts);
    for (const int signal_number : INTERRUPTS) {
        sigaddset(&interrupts, signal_number);
    }
    pthread_sigmask(SIG_BLOCK, &interrupts, &before_);
}

InterruptsHeld::~InterruptsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

void remove_on_interrupt(int folder, const std::string& name) {
    pending_folder = folder;
    std::snprintf(pending_name, sizeof pending_name, "%s", name.c_str());
    removal_pending.store(true);
    handle_interrupts_as_needed();
}

void nothing_to_remove_on_interrupt() {
    const InterruptsHeld held;
    removal_pending.store(false);
    handle_interrupts_as_needed();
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
