/*
 * Polls the wallet on each update and shows its coins or spins; without a wallet or label, nothing
 * changes.
 */
#include "core/BalanceLabel.h"

#include "core/Wallet.h"
#include "core/WalletDisplay.h"
#include "platform/ui/Text.h"

#include <string>

void BalanceLabel::Update() {
    const Wallet* shown = wallet.Get();
    fo::Text* text = label.Get();
    if (!shown || !text) {
        return;
    }
    const std::string now = shows == Shows::Coins ? WalletDisplay::FormatBalance(shown->balance)
                                                  : std::to_string(shown->spinTurns);
    // Skips SetText while the shown string is still right.
    if (text->text() != now) {
        text->SetText(now);
    }
}
