/*
 * Copies the wallet's balance and spins into the scene's text labels. Start fills the labels that
 * are set, and later calls to the update methods read the wallet's current fields again, so the
 * display keeps no amounts of its own.
 */
#include "core/WalletDisplay.h"

#include "core/Wallet.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

#include <cmath>

std::string WalletDisplay::FormatBalance(float balance) {
    // Balances stay far below 2^53, so whole values print exactly without an exponent.
    const double value = balance;
    if (std::trunc(value) == value) {
        return fmt::format("{:.0f}", value);
    }
    // Formats the float itself: 0.1f prints as "0.1", whereas its double value would show the
    // extra digits of the conversion.
    return fmt::format("{}", balance);
}

void WalletDisplay::Start() {
    if (coinsLabel) {
        UpdateCoins();
    }
    // Without a spins label the wheel is not refreshed here either, because that happens inside
    // UpdateSpins.
    if (spinsLabel) {
        UpdateSpins();
    }
}

void WalletDisplay::UpdateCoins() {
    fo::Text* label = coinsLabel.Get();
    if (!label) {
        return;
    }
    const Wallet* shown = wallet.Get();
    if (!shown) {
        fo::Log::Error("WalletDisplay.UpdateCoins: no wallet is handed in; the label stays");
        return;
    }
    const std::string balance = FormatBalance(shown->balance);
    label->SetText(balance);
    fo::Log::Info("Total Score==" + balance);
}

void WalletDisplay::UpdateSpins() {
    if (const Wallet* shown = wallet.Get()) {
        if (fo::Text* label = spinsLabel.Get()) {
            label->SetText(std::to_string(shown->spinTurns));
        }
    } else {
        fo::Log::Error("WalletDisplay.UpdateSpins: no wallet is handed in; the label stays");
    }
    // Runs even when the wallet or the label is absent.
    if (FortuneWheelLabels* wheel = fortuneWheel.Get()) {
        wheel->UpdateButtons();
    }
}
