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
    void Updatebuttons() override { ++refreshes; }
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
        e.CreateObject("Wallet")->AddComponent<Wallet>();
        fo::GameObject* canvas = e.CreateObject("Canvas");
        auto* display = canvas->AddComponent<WalletDisplay>();
        display->_CoinsCount = e.CreateObject("Coins", canvas)->AddComponent<fo::Text>();
        display->_SpinCount = e.CreateObject("Spins", canvas)->AddComponent<fo::Text>();
        if (withWheel) {
            display->_FortuneWheelManager =
                e.CreateObject("Wheel", canvas)->AddComponent<CountingWheel>();
        }
    }

    Wallet& Load(int scene) {
        engine.LoadScene(scene);
        engine.AdvanceFrames(1);
        Wallet* wallet = Wallet::Instance.Get();
        EXPECT_NE(wallet, nullptr) << "the scene's wallet is published";
        return *wallet;
    }

    std::string CoinsLabel() const { return WalletDisplay::_Instance->_CoinsCount->text(); }
    std::string SpinsLabel() const { return WalletDisplay::_Instance->_SpinCount->text(); }
};

}  // namespace wallet_test
