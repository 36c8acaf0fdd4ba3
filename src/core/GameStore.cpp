/*
 * Looks the store service up afresh at each call and aborts when it is absent, so callers can use
 * the returned reference without a null check.
 */
#include "core/GameStore.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <cstdlib>

fo::KeyValueStore& GameStore(fo::Engine& engine, std::string_view who) {
    fo::KeyValueStore* store = engine.services().Get<fo::KeyValueStore>();
    if (!store) {
        fo::Log::Errorf(
            "{}: no KeyValueStore service; provide one with "
            "engine.services().Provide<fo::KeyValueStore>() before building the scene",
            who);
        std::abort();
    }
    return *store;
}
