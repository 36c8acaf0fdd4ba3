#pragma once
// Shop components on a deterministic clock over an in-memory store, with the scene's wallet.
// Components are added to active objects and a frame is run, so their Awake and Start have
// run when a test acts.

#include "core/SavedKeys.h"
#include "core/Wallet.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace shop_test {

class ShopTest : public ::testing::Test {
protected:
    fo::MemoryStore store;
    fo::DeterministicClock clock;
    fo::Engine engine{clock};
    fo::LogCapture log;
    Wallet* wallet = nullptr;

    ShopTest() {
        engine.services().Provide<fo::KeyValueStore>(&store);
        wallet = engine.CreateObject("Data_Store")->AddComponent<Wallet>();
    }

    // Runs one frame: components added so far start, the wallet loads from the store.
    void Frame() { engine.AdvanceFrames(1); }

    // The wallet's balance, in memory and in the store.
    void SetBalance(float coins) {
        store.SetFloat(SavedKeys::kTotalScore, coins);
        wallet->balance = coins;
    }

    fo::GameObject* Object(const std::string& name, fo::GameObject* parent = nullptr) {
        return engine.CreateObject(name, parent);
    }
    fo::Text* Label(const std::string& name) { return Object(name)->AddComponent<fo::Text>(); }
    int Stored(const std::string& key) { return store.GetInt(key); }
};

}  // namespace shop_test
