#pragma once
// A label that keeps showing what the wallet holds: its coins (as the wallet display writes
// them) or its wheel spins. The weapon shop, the item store and the wheel carry one beside
// a coin or wheel icon, so the player sees what a purchase or a turn costs against.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>

namespace fo {
class Text;
}
class Wallet;

class BalanceLabel : public fo::Component {
public:
    enum class Shows { Coins, Spins };

    fo::Ref<Wallet> wallet;
    fo::Ref<fo::Text> label;
    Shows shows = Shows::Coins;

    std::string TypeName() const override { return "BalanceLabel"; }

protected:
    void Update() override;
};
