/*
 * Shows the wallet's coin and spin counts as text. Awake publishes this display so that Data_Store
 * can call its update methods after a change, and each update reads the current value back from
 * the shared Data_Store, so no balance is held here.
 */
#include "core/Coins_Store.h"

#include "core/Data_Store.h"
#include "core/SharedRef.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

#include <cmath>

std::string Coins_Store::FormatBalance(float balance) {
    // Balances stay far below 2^53, so whole values print exactly without an exponent.
    const double value = balance;
    if (std::trunc(value) == value) {
        return fmt::format("{:.0f}", value);
    }
    // A fractional balance prints as the shortest text that reads back to the same float: 12.5
    // gives "12.5", while 1500 has already left above as "1500".
    return fmt::format("{}", balance);
}

void Coins_Store::Awake() {
    _Instance = this;
}

void Coins_Store::Start() {
    if (_CoinsCount) {
        UpdateCoins();
    }
    if (_SpinCount) {
        UpdateSpins();
    }
}

void Coins_Store::UpdateCoins() {
    fo::Text* label = _CoinsCount.Get();
    if (!label) {
        return;
    }
    WithShared(Data_Store::Instance, "Data_Store.Instance", "Coins_Store.UpdateCoins",
               [&](Data_Store& wallet) {
                   const std::string balance = FormatBalance(wallet.totalScore);
                   label->SetText(balance);
                   fo::Log::Info("Total Score==" + balance);
               });
}

void Coins_Store::UpdateSpins() {
    WithShared(Data_Store::Instance, "Data_Store.Instance", "Coins_Store.UpdateSpins",
               [&](Data_Store& wallet) {
                   if (fo::Text* label = _SpinCount.Get()) {
                       label->SetText(std::to_string(wallet.TotalSpinTurns));
                   }
               });
    // The wheel is refreshed even when there is no spin label.
    if (FortuneWheelLabels* wheel = _FortuneWheelManager.Get()) {
        wheel->Updatebuttons();
    }
}
