/*
 * Fetches the store from the engine's services on each call and holds no copy here, so a later
 * call goes back to the store.
 */
#include "missions/StoredLevelNumber.h"

#include "core/SavedInts.h"
#include "core/SavedKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"

int StoredLevelNumber(fo::Engine& engine, std::string_view caller) {
    const auto* store = engine.services().Get<fo::KeyValueStore>();
    if (!store) {
        fo::Log::Errorf("{}: no key-value store service; \"{}\" reads as 0", caller,
                        SavedKeys::kLevelNumber);
        return 0;
    }
    return saved_ints::ReadLevelNumber(*store);
}
