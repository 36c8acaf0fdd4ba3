#pragma once
// The process asked to quit by a signal: SIGTERM (the system ending it), SIGINT (Ctrl-C) or
// SIGHUP (its terminal closed). The first one is only noted, and the game then quits the way
// its quit control does, at the end of the frame, so every save reaches the disk; a second
// one ends the process at once, for a game that no longer answers.

#include "platform/app/AppServices.h"
#include "platform/engine/EngineSystem.h"

namespace fo {

// Once per process, before the loop starts.
void InstallQuitSignalHandlers();
// The signal that asked to quit, or 0.
int QuitSignalReceived();

// Turns a noted signal into AppServices::Quit at the end of a frame.
class QuitOnSignal final : public EngineSystem {
public:
    explicit QuitOnSignal(AppServices& app) : app_(app) {}
    void OnFrameEnd(Engine&) override;

private:
    AppServices& app_;
    bool quitting_ = false;
};

}  // namespace fo
