/*
 * Hands a signal over to the game loop through one atomic: the handler stores its number, and the
 * frame-end hook reads it later and quits from ordinary code, where logging and saving are
 * allowed.
 */
#include "platform/app/QuitSignals.h"

#include "platform/engine/Log.h"

#include <atomic>
#include <csignal>

namespace fo {
namespace {

// Lock-free, so the handler may touch it.
std::atomic<int> gQuitSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void NoteQuitSignal(int signal) {
    int none = 0;
    if (!gQuitSignal.compare_exchange_strong(none, signal)) {
        std::signal(signal, SIG_DFL);  // asked twice: the game is not answering
        // This signal is blocked while its handler runs, so the default action ends the process as
        // the handler returns.
        std::raise(signal);
    }
}

}  // namespace

void InstallQuitSignalHandlers() {
    for (int signal : kQuitSignals) {
        struct sigaction action {};
        action.sa_handler = NoteQuitSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(signal, &action, nullptr);
    }
}

int QuitSignalReceived() {
    return gQuitSignal.load();
}

void QuitOnSignal::OnFrameEnd(Engine&) {
    const int signal = QuitSignalReceived();
    // The stored number is never cleared; quitting_ keeps later frames from calling Quit again.
    if (signal == 0 || quitting_) {
        return;
    }
    quitting_ = true;
    Log::Infof("Asked to quit by signal {}; saving and quitting", signal);
    app_.Quit();
}

}  // namespace fo
