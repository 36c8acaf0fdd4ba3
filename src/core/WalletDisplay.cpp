#include "core/WalletDisplay.h"

#include "core/SharedRef.h"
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
    return fmt::format("{}", balance);
}

void WalletDisplay::Awake() {
    _Instance = this;
}

void WalletDisplay::Start() {
    if (_CoinsCount) {
        UpdateCoins();
    }
    if (_SpinCount) {
        UpdateSpins();
    }
}

void WalletDisplay::UpdateCoins() {
    fo::Text* label = _CoinsCount.Get();
    if (!label) {
        return;
    }
    WithShared(Wallet::Instance, "Wallet.Instance", "WalletDisplay.UpdateCoins",
               [&](Wallet& wallet) {
                   const std::string balance = FormatBalance(wallet.totalScore);
                   label->SetText(balance);
                   fo::Log::Info("Total Score==" + balance);
               });
}

void WalletDisplay::UpdateSpins() {
    WithShared(Wallet::Instance, "Wallet.Instance", "WalletDisplay.UpdateSpins",
               [&](Wallet& wallet) {
                   if (fo::Text* label = _SpinCount.Get()) {
                       label->SetText(std::to_string(wallet.TotalSpinTurns));
                   }
               });
    if (FortuneWheelLabels* wheel = _FortuneWheelManager.Get()) {
        wheel->Updatebuttons();
    }
}
