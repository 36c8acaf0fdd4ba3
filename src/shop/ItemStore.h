#pragma once
// The menu's item store: grenades and health boxes for coins, with the two held counts.
// A purchase needs a balance strictly above the total price (a balance equal to it opens the
// short-of-funds panel); the wallet charges and adds the items, the purchase popup confirms
// and grenades raise the running total "PurchaseGrenades". The counts refresh every frame
// while the game runs (they hold still while the short-of-funds panel pauses it).

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>

class PurchasePopup;
class ShortOfFundsPanel;
class Wallet;

namespace fo {
class GameObject;
class Text;
}  // namespace fo

class ItemStore : public fo::Component {
public:
    float grenadePrice = 100.0f;
    float healthBoxPrice = 100.0f;
    fo::Ref<fo::Text> grenadeCount;
    fo::Ref<fo::Text> healthBoxCount;
    fo::Ref<fo::GameObject> currentPanel;
    fo::Ref<fo::GameObject> previousPanel;
    fo::Ref<Wallet> wallet;
    fo::Ref<PurchasePopup> popup;
    fo::Ref<ShortOfFundsPanel> shortOfFunds;

    void PurchaseGrenades(int amount);
    void PurchaseHealthBoxes(int amount);
    void CloseButton();
    void RefreshCounts();

    std::string TypeName() const override { return "GameStore_UI"; }

protected:
    void Update() override;
};
