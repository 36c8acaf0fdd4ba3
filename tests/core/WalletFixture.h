#pragma once
// Wallet scenes on a deterministic clock over an in-memory store: the menu (index 1) and the
// gameplay scene (index 2) each hold a wallet and its display with both labels, as the real
// scenes do. Load(n) loads a scene and runs its first frame, so the wallet has started.

#include "core/FortuneWheelLabels.h"
#include "core/Wallet.h"
#include "core/WalletDisplay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace wallet_test {

inline constexpr int kMenu = 1;
inline constexpr int kGamePlay = 2;

// Counts the display's wheel refreshes.
class CountingWheel : public FortuneWheelLabels {
public:
    int refreshes = 0;
    void UpdateButtons() override { ++refreshes; }
};

class WalletTest : public ::testing::Test {
protected:
    fo::MemoryStore store;
    fo::DeterministicClock clock;
    fo::Engine engine{clock};
    fo::LogCapture log;

    WalletTest() {
        engine.services().Provide<fo::KeyValueStore>(&store);
        engine.scenes().Add(kMenu, "Menu", [](fo::Engine& e) { BuildWalletScene(e, true); });
        engine.scenes().Add(kGamePlay, "GamePlay",
                            [](fo::Engine& e) { BuildWalletScene(e, false); });
    }

    // The wallet comes before its display, as in the game's scenes.
    static void BuildWalletScene(fo::Engine& e, bool withWheel) {
        auto* wallet = e.CreateObject("Wallet")->AddComponent<Wallet>();
        fo::GameObject* canvas = e.CreateObject("Canvas");
        auto* display = canvas->AddComponent<WalletDisplay>();
        display->wallet = wallet;
        wallet->display = display;
        display->coinsLabel = e.CreateObject("Coins", canvas)->AddComponent<fo::Text>();
        display->spinsLabel = e.CreateObject("Spins", canvas)->AddComponent<fo::Text>();
        if (withWheel) {
            display->fortuneWheel = e.CreateObject("Wheel", canvas)->AddComponent<CountingWheel>();
        }
    }

    Wallet& Load(int scene) {
        engine.LoadScene(scene);
        engine.AdvanceFrames(1);
        Wallet* wallet = engine.FindObjectOfType<Wallet>();
        EXPECT_NE(wallet, nullptr) << "the scene holds a wallet";
        return *wallet;
    }

    WalletDisplay& Display() const { return *engine.FindObjectOfType<WalletDisplay>(); }
    std::string CoinsLabel() const { return Display().coinsLabel->text(); }
    std::string SpinsLabel() const { return Display().spinsLabel->text(); }
};

}  // namespace wallet_test
