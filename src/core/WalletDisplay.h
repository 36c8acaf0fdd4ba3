#pragma once
// The wallet display: the balance and spin labels of a scene, showing the wallet it is handed.
// The wallet refreshes it after each coin or spin change; before its first frame it fills
// each label that is set. Labels and the wheel are optional (a scene without one only skips
// that refresh).

#include "core/FortuneWheelLabels.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>

namespace fo {
class Text;
}

class Wallet;

class WalletDisplay : public fo::Component {
public:
    fo::Ref<Wallet> wallet;
    fo::Ref<fo::Text> coinsLabel;
    fo::Ref<fo::Text> spinsLabel;
    fo::Ref<FortuneWheelLabels> fortuneWheel;

    // Shows the wallet's balance as a plain decimal ("1500", "250.5") and logs
    // "Total Score==" with it.
    void UpdateCoins();
    // Shows the wallet's spins; asks the wheel to refresh its labels when it is set.
    void UpdateSpins();

    // The balance text: whole balances without a decimal point, never an exponent.
    static std::string FormatBalance(float balance);

    std::string TypeName() const override { return "WalletDisplay"; }

protected:
    void Start() override;
};
