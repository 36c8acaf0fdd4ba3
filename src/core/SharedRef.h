#pragma once
// Calls through a scene-wide shared reference (`Wallet::Instance`, ...). The reference is
// weak: once its scene is gone it reads as empty, and a call through it is a set-up fault of
// the calling scene, logged and skipped rather than a crash.

#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"

#include <string_view>

// Runs `call(T&)` when `shared` refers to a live object; otherwise logs that `what` (the
// reference's name, "Wallet.Instance") is empty and who asked.
template <typename T, typename Call>
void WithShared(const fo::Ref<T>& shared, std::string_view what, std::string_view caller,
                Call&& call) {
    if (T* live = shared.Get()) {
        call(*live);
        return;
    }
    fo::Log::Errorf("{}: {} is empty (no live one in this scene); call skipped", caller, what);
}
