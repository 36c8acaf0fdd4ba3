#pragma once
// Fills the menu's weapon shop, item store and fortune wheel panels (built empty with a title
// and a close control by MenuPanels) with their controls and components, and wires them to
// the wallet, the short-of-funds panel and the ad layer. Object names are stable for scripts.

class FortuneWheel;
class ItemStore;
class ShortOfFundsPanel;
class Wallet;
class WeaponShop;
struct ShopContent;

namespace fo {
class Engine;
class GameObject;
}  // namespace fo

struct ShopPanelTargets {
    Wallet* wallet = nullptr;
    ShortOfFundsPanel* shortOfFunds = nullptr;
    fo::GameObject* mainPanel = nullptr;   // the back control's panel
    fo::GameObject* afterEquip = nullptr;  // the panel that follows equipping
};

WeaponShop* BuildWeaponShop(fo::Engine& engine, fo::GameObject& panel, const ShopContent& content,
                            const ShopPanelTargets& targets);
ItemStore* BuildItemStore(fo::GameObject& panel, const ShopContent& content,
                          const ShopPanelTargets& targets);
// `closeControl`: the panel's close control, hidden while the wheel turns.
FortuneWheel* BuildFortuneWheel(fo::GameObject& panel, fo::GameObject* closeControl,
                                const ShopPanelTargets& targets);
