// Quit signals: handlers that only note the signal, read by the hosts' message loops.
#include "platform/quit_signals.h"

#include <signal.h>

namespace {

// Written by the handler, read by the loop: the one thing a handler may safely do.
volatile sig_atomic_t caught = 0;

void NoteSignal(int signal) { caught = signal; }

constexpr int QuitSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1};

}  // namespace

void QuitSignalsInstall() {
    for (int signal : QuitSignals) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = NoteSignal;
        sigemptyset(&action.sa_mask);
        // Waits the loop is in end early (EINTR) rather than restart; a second signal
        // of the kind finds the system's own action again.
        action.sa_flags = SA_RESETHAND;
        sigaction(signal, &action, nullptr);
    }
}

int QuitSignalTake() {
    const int signal = caught;
    caught = 0;
    return signal;
}

int QuitSignalPending() { return caught; }
