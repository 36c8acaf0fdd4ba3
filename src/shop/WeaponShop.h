#pragma once
// The menu's weapon shop: look through the weapon list, buy locked weapons with coins, equip
// the weapon carried into the next levels. Entry k of the list is weapon k + 1, owned when
// "Weapon_<k+1>" holds 1; "SlectedWeaponIndex" is the equipped weapon's number and
// "UnlockedWeaponIndex" counts the weapons bought here.
//
// Creation writes the first-run values once ("RepeatOnce"): weapon 1 owned and equipped. The
// start reads the store back, refreshes every entry's lock and shows the equipped weapon.
// Every pass covers every entry, the last one included, and exactly one entry shows as
// equipped. Browsing (next, previous, pick) moves the entry on show and shows it.
//
// The scene hands in the entries' objects, the controls, the wallet, the short-of-funds hook
// and the ad hooks (banners at start, an interstitial on equip).

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <functional>
#include <string>
#include <vector>

class Wallet;

namespace fo {
class GameObject;
class Text;
}  // namespace fo

struct ShopWeaponEntry {
    float price = 0.0f;
    bool Locked = true;
    bool Selected = false;
    int weaponNumber = 1;  // the entry's position + 1
    fo::Ref<fo::GameObject> lockedTitle;
    fo::Ref<fo::Text> priceLabel;
    fo::Ref<fo::GameObject> highlighter;
    fo::Ref<fo::GameObject> model;
    fo::Ref<fo::GameObject> info;
};

class WeaponShop : public fo::Component {
public:
    std::vector<ShopWeaponEntry> entries;
    int currentWeaponIndex = 0;  // the entry on show
    int unlockedWeapons = 0;
    int currentSelected = 1;  // weapon number of the equipped weapon

    fo::Ref<fo::GameObject> confirmPurchasePanel;
    fo::Ref<fo::GameObject> buyButton;
    fo::Ref<fo::GameObject> equipButton;
    fo::Ref<fo::GameObject> currentPanel;
    fo::Ref<fo::GameObject> previousPanel;
    fo::Ref<fo::GameObject> nextPanel;
    fo::Ref<Wallet> wallet;
    std::function<void()> shortOfCoins;
    std::function<void()> showBanners;
    std::function<void()> equipInterstitial;

    void WeaponShow(int index);
    void UpdateWeaponInfo(int index);
    void NextWeapon();
    void PreviousWeapon();
    void PurchaseButton();
    void PurchaseYes();
    void PurchaseCancel();
    void EquipButton();
    void BackButton();
    // Every entry's lock from the store.
    void RefreshLocks();

    std::string TypeName() const override { return "Weapopons_Statics"; }

protected:
    void Awake() override;
    void Start() override;

private:
    ShopWeaponEntry* EntryAt(int index, const char* what);
    int Count() const { return static_cast<int>(entries.size()); }
};
