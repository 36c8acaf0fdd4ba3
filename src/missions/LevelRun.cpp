/*
 * Calls a level-run hook if it is set, or logs the skipped call.
 */
#include "missions/LevelRun.h"

#include "platform/engine/Log.h"

void CallHook(const std::function<void()>& hook, const char* who, const char* what) {
    if (hook) {
        hook();
        return;
    }
    fo::Log::Errorf("{}: the level run has no {} hook; skipped", who, what);
}
