/*
 * Builds the contents of the weapon shop, the item store and the fortune wheel inside panels
 * passed in, and creates the component that runs each one. Those three components sit on objects
 * of their own, not on their panels, and get their widgets, the wallet and any neighbouring panels
 * through public fields. A click goes from a button through OnClick to a method of the component,
 * which holds the widgets it has to change. The confirmation, purchase and prize panels are
 * created switched off.
 */
#include "scenes/menu/ShopPanels.h"

#include "core/BalanceLabel.h"

#include "ads/AdManager.h"
#include "core/Wallet.h"
#include "flow/AdCalls.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModelPreview.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRect.h"
#include "shop/FortuneWheel.h"
#include "shop/ItemStore.h"
#include "shop/PurchasePopup.h"
#include "shop/ShopContent.h"
#include "shop/ShortOfFundsPanel.h"
#include "shop/WeaponShop.h"

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <string>

using fo::Anchor;

namespace {

const glm::vec2 kButton{300, 110};
// The wheel image is twice this in size and the pointer's height is worked out from it, so the two
// change together. The labels have a radius of their own, which must stay smaller to keep them on
// the disc.
constexpr float kWheelRadius = 300.0f;

// An icon left of a label: what the figure counts.
void IconBeside(fo::Text& label, const char* sprite) {
    fo::CreateImage(label.gameObject(), "Icon", sprite, Anchor::Left, {-76, 0}, {64, 64})
        ->raycastTarget = false;
    label.alignment = fo::TextAnchor::MiddleLeft;
}

// The wallet's coins (or spins) in the panel's top-right corner, kept current.
void BalanceCorner(fo::GameObject& panel, Wallet* wallet, BalanceLabel::Shows shows) {
    // Coins go at -120 and spins at -210, so a panel can carry both: the labels are 80 high and 90
    // apart. The x of 200 leaves room for the icon on the left.
    const bool coins = shows == BalanceLabel::Shows::Coins;
    fo::Text* text = fo::CreateText(panel, coins ? "Balance" : "SpinBalance", "0", Anchor::TopLeft,
                                    {200, coins ? -120 : -210}, {280, 80});
    IconBeside(*text, coins ? "CoinsIcon" : "SpinsIcon");
    auto* balance = text->gameObject().AddComponent<BalanceLabel>();
    balance->wallet = wallet;
    balance->label = text;
    balance->shows = shows;
}
constexpr float kLabelRadius = 220.0f;

// T has to be written out at the call, as in OnClick<ItemStore>, because it cannot be deduced
// through std::function from a lambda or a method pointer. Taking a function lets one helper bind
// both a plain method and a lambda that carries an amount.
template <typename T>
void OnClick(fo::Button* button, fo::Ref<T> target, std::function<void(T&)> action) {
    button->onClick.AddListener([target, action = std::move(action)] {
        // A click after the component is gone finds null here and is dropped.
        if (T* object = target.Get()) {
            action(*object);
        }
    });
}

// A gun named Rifle with damage 34.6, rate 7.5 and magazine 30 reads "Rifle  damage 34  rate 7.5/s
// magazine 30"; the cast drops the fraction of the damage. Any other kind of weapon shows its name
// alone.
std::string StatsLine(const ShopWeapon& weapon) {
    if (weapon.stats.kind != fo::kit::WeaponKind::Gun) {
        return weapon.name;
    }
    return fmt::format("{}  damage {}  rate {}/s  magazine {}", weapon.name,
                       static_cast<int>(weapon.stats.damage), weapon.stats.fireRate,
                       weapon.stats.magazineSize);
}

// Makes two siblings under the list: the display, which carries the lock, price and highlight, and
// the info line. Hiding the display therefore does not hide the info line, and the entry keeps a
// pointer to each.
ShopWeaponEntry BuildEntry(fo::GameObject& list, const ShopWeapon& weapon, int number) {
    ShopWeaponEntry entry;
    entry.price = weapon.price;
    entry.Locked = weapon.startsLocked;
    entry.weaponNumber = number;
    // The weapon's own picture stays for a weapon without model parts; the branch below replaces
    // it when there are some.
    fo::Image* display =
        fo::CreateImage(list, "Weapon " + std::to_string(number), "Weapon_" + weapon.name,
                        Anchor::Center, {0, 60}, {700, 300});
    fo::GameObject& model = display->gameObject();
    if (!weapon.stats.model.empty()) {
        // The weapon itself turns on a pale display, built from the model it has in the hand.
        display->SetSprite("Background");
        display->color = fo::Color::Rgba8(188, 196, 204);
        model.AddComponent<fo::ModelPreview>()->parts = weapon.stats.model;
    }
    // The price is made a child of the lock, so switching the lock off takes the price with it.
    fo::GameObject& lock =
        fo::CreateImage(model, "Lock", "Lock", Anchor::TopRight, {-40, -40}, {80, 80})
            ->gameObject();
    // The price in the display's bottom corner below the lock, with its coin, clear of the model.
    entry.priceLabel = fo::CreateText(lock, "Price", "", Anchor::Bottom, {0, -170}, {200, 70});
    IconBeside(*entry.priceLabel, "CoinsIcon");
    // It is 20 units wider and higher than the display, so it also shows as a rim of 10 units
    // around it.
    fo::Image* highlight =
        fo::CreateImage(model, "Highlight", "Background", Anchor::Center, {0, 0}, {720, 320});
    // Faint: it lies over the turning weapon, which must still read dark on the display.
    highlight->color = fo::Color{1.0f, 0.8f, 0.1f, 0.18f};
    highlight->raycastTarget = false;
    fo::Text* stats = fo::CreateText(list, "Info " + std::to_string(number), StatsLine(weapon),
                                     Anchor::Center, {0, -160}, {1400, 70});
    stats->alignment = fo::TextAnchor::MiddleCenter;
    fo::GameObject& info = stats->gameObject();
    entry.model = &model;
    entry.lockedTitle = &lock;
    entry.highlighter = &highlight->gameObject();
    entry.info = &info;
    return entry;
}

}  // namespace

// The targets must be filled in before this call: their pointers are copied into the shop, and a
// later change to the struct does not reach it.
WeaponShop* BuildWeaponShop(fo::Engine& engine, fo::GameObject& panel, const ShopContent& content,
                            const ShopPanelTargets& targets) {
    // On an object of its own: the first-run values are stored at menu load, before the panel
    // is ever opened.
    auto* shop = engine.CreateObject("Weapopons_Statics")->AddComponent<WeaponShop>();
    fo::GameObject& list = *fo::CreateUiObject(panel, "Weapons");
    // Entries keep the order of the content, and numbers are one above the index: entries[0] is
    // weapon number 1, with the objects "Weapon 1" and "Info 1".
    for (std::size_t i = 0; i < content.weapons.size(); ++i) {
        shop->entries.push_back(BuildEntry(list, content.weapons[i], static_cast<int>(i) + 1));
    }
    fo::Button* previous =
        fo::CreateButton(panel, "PreviousButton", "<", Anchor::Left, {160, 60}, {160, 160});
    fo::Button* next =
        fo::CreateButton(panel, "NextButton", ">", Anchor::Right, {-160, 60}, {160, 160});
    // Buy and Equip share one place, so with both active one covers the other. The shop gets both
    // objects below and can switch them separately.
    fo::Button* buy =
        fo::CreateButton(panel, "BuyButton", "Buy", Anchor::Bottom, {0, 140}, kButton);
    fo::Button* equip =
        fo::CreateButton(panel, "EquipButton", "Equip", Anchor::Bottom, {0, 140}, kButton);
    // Created after the arrows, Buy and Equip, so its backdrop lies over them while the question
    // is open.
    fo::GameObject& confirm = fo::CreatePanel(panel, "ConfirmPurchasePanel")->gameObject();
    fo::CreateBackdrop(confirm);
    confirm.SetActive(false);
    fo::CreateText(confirm, "Question", "Buy this weapon?", Anchor::Center, {0, 100}, {900, 100});
    fo::Button* yes =
        fo::CreateButton(confirm, "YesButton", "Yes", Anchor::Center, {-200, -60}, kButton);
    fo::Button* no =
        fo::CreateButton(confirm, "NoButton", "No", Anchor::Center, {200, -60}, kButton);

    shop->buyButton = &buy->gameObject();
    shop->equipButton = &equip->gameObject();
    shop->confirmPurchasePanel = &confirm;
    shop->currentPanel = &panel;
    shop->previousPanel = targets.mainPanel;
    shop->nextPanel = targets.afterEquip;
    shop->wallet = targets.wallet;
    BalanceCorner(panel, targets.wallet, BalanceLabel::Shows::Coins);
    // The callback runs long after this build, so it holds a Ref; with the panel missing or
    // destroyed, it does nothing.
    fo::Ref<ShortOfFundsPanel> shortOfFunds(targets.shortOfFunds);
    shop->shortOfCoins = [shortOfFunds] {
        if (ShortOfFundsPanel* p = shortOfFunds.Get()) {
            p->Open(ShortItem::Coins);
        }
    };
    // Both ad callbacks capture the engine by plain pointer, so the engine must outlive the shop.
    // They go through WithAds each time they run and keep no ad manager of their own.
    fo::Engine* e = &engine;
    shop->showBanners = [e] {
        WithAds(*e, "Weapopons_Statics", [](AdManager& ads) {
            ads.ShowBanner02();
            ads.ShowBanner();
            ads.HideAdmobBannerRectangle();
        });
    };
    shop->equipInterstitial = [e] {
        WithAds(*e, "Weapopons_Statics", [](AdManager& ads) {
            ads.ExecuteSequence_Interstitial(0);
            ads.RequestInterstitialDelayed(2.0f);
        });
    };

    // Each of the six handlers keeps a copy of this Ref, so none holds the shop by plain pointer.
    fo::Ref<WeaponShop> ref(shop);
    OnClick<WeaponShop>(previous, ref, &WeaponShop::PreviousWeapon);
    OnClick<WeaponShop>(next, ref, &WeaponShop::NextWeapon);
    OnClick<WeaponShop>(buy, ref, &WeaponShop::PurchaseButton);
    OnClick<WeaponShop>(equip, ref, &WeaponShop::EquipButton);
    OnClick<WeaponShop>(yes, ref, &WeaponShop::PurchaseYes);
    OnClick<WeaponShop>(no, ref, &WeaponShop::PurchaseCancel);
    return shop;
}

ItemStore* BuildItemStore(fo::GameObject& panel, const ShopContent& content,
                          const ShopPanelTargets& targets) {
    // The engine is taken from the panel, so the store always lands in the engine its panel
    // belongs to.
    auto* store = panel.engine().CreateObject("GameStore_UI")->AddComponent<ItemStore>();
    store->grenadePrice = content.itemStore.grenadePrice;
    store->healthBoxPrice = content.itemStore.healthBoxPrice;
    store->wallet = targets.wallet;
    BalanceCorner(panel, targets.wallet, BalanceLabel::Shows::Coins);
    store->shortOfFunds = targets.shortOfFunds;
    store->currentPanel = &panel;
    store->previousPanel = targets.mainPanel;
    fo::CreateText(panel, "GrenadesLabel", "Grenades", Anchor::Center, {-400, 200}, {400, 80});
    fo::CreateText(panel, "HealthBoxesLabel", "Health boxes", Anchor::Center, {400, 200},
                   {400, 80});
    store->grenadeCount =
        fo::CreateText(panel, "GrenadeCount", "0", Anchor::Center, {-400, 120}, {200, 80});
    store->healthBoxCount =
        fo::CreateText(panel, "HealthBoxCount", "0", Anchor::Center, {400, 120}, {200, 80});
    IconBeside(*store->grenadeCount, "GrenadeIcon");
    IconBeside(*store->healthBoxCount, "HealthIcon");

    fo::Ref<ItemStore> ref(store);
    // Each amount adds a row with grenades on the left and health boxes on the right, 130 units
    // below the last: three amounts give y = 0, -130 and -260. An empty list leaves the store
    // without buy buttons.
    float y = 0.0f;
    for (int amount : content.itemStore.buyAmounts) {
        // The amount becomes part of the object names, so it must not repeat in the content if the
        // names are to stay unique.
        const std::string n = std::to_string(amount);
        // With a price of 50 and an amount of 3 the button reads "3 for 150 coins". The text is
        // fixed here, so a later change of the store's price does not reach it.
        const std::string price =
            fmt::format("{} coins", static_cast<int>(content.itemStore.grenadePrice) * amount);
        // The amount is captured by value, so each button keeps its own number after the loop
        // moves on.
        OnClick<ItemStore>(fo::CreateButton(panel, "BuyGrenades" + n, n + " for " + price,
                                            Anchor::Center, {-400, y}, {420, 100}),
                           ref, [amount](ItemStore& s) { s.PurchaseGrenades(amount); });
        const std::string boxPrice =
            fmt::format("{} coins", static_cast<int>(content.itemStore.healthBoxPrice) * amount);
        OnClick<ItemStore>(fo::CreateButton(panel, "BuyHealthBoxes" + n, n + " for " + boxPrice,
                                            Anchor::Center, {400, y}, {420, 100}),
                           ref, [amount](ItemStore& s) { s.PurchaseHealthBoxes(amount); });
        y -= 130.0f;
    }

    fo::GameObject& popupPanel = fo::CreatePanel(panel, "PurchasedPanel")->gameObject();
    fo::CreateBackdrop(popupPanel);
    popupPanel.SetActive(false);
    // A purchase that went through says so with a green tick, above what was bought.
    fo::CreateText(popupPanel, "Title", "Purchase complete", Anchor::Center, {0, 330}, {900, 100})
        ->alignment = fo::TextAnchor::MiddleCenter;
    fo::CreateImage(popupPanel, "SuccessMark", "SuccessMark", Anchor::Center, {-200, 120},
                    {120, 120})
        ->raycastTarget = false;
    // The popup component sits on the very panel it closes, which starts switched off, so opening
    // it has to come from outside, through the store's popup pointer.
    auto* popup = popupPanel.AddComponent<PurchasePopup>();
    popup->panel = &popupPanel;
    // The grenade picture and the "0" are starting values; the popup holds both widgets so that it
    // can show what was bought.
    popup->targetImage = fo::CreateImage(popupPanel, "ItemImage", "GrenadeIcon", Anchor::Center,
                                         {0, 120}, {200, 200});
    popup->itemCountText =
        fo::CreateText(popupPanel, "ItemCount", "0", Anchor::Center, {0, -20}, {300, 80});
    OnClick<PurchasePopup>(
        fo::CreateButton(popupPanel, "CloseButton", "OK", Anchor::Center, {0, -160}, kButton),
        fo::Ref<PurchasePopup>(popup), &PurchasePopup::ClosePanel);
    store->popup = popup;
    return store;
}

FortuneWheel* BuildFortuneWheel(fo::GameObject& panel, fo::GameObject* closeControl,
                                const ShopPanelTargets& targets) {
    // On an object of its own, so the wallet display reaches it while the panel is hidden.
    auto* wheel = panel.engine().CreateObject("FortuneWheelManager")->AddComponent<FortuneWheel>();
    fo::GameObject& circle = fo::CreateImage(panel, "Wheel", "Circle", Anchor::Center, {0, 40},
                                             {2 * kWheelRadius, 2 * kWheelRadius})
                                 ->gameObject();
    // The wheel moves these round its centre as it turns (Angle 0 is the pointer at the top;
    // positive angles run anticlockwise).
    for (float sector : FortuneWheel::kSectorAngles) {
        // The starting place comes from the wheel class's own angle and position functions, at 220
        // of the disc's 300 units, so the text lies inside the rim.
        const glm::vec2 at =
            FortuneWheel::LabelPosition(FortuneWheel::LabelAngle(sector), kLabelRadius);
        // Turns the sector into the angle the wheel rests at: fmod drops whole turns and the sign
        // is flipped. A sector of 750 would give 750 - 720 = 30 and so -30, while 360 gives 0. The
        // figure on the label comes from PrizeForRestAngle, so no second prize list has to be kept
        // in step.
        const int restAngle = -static_cast<int>(std::fmod(sector, 360.0f));
        fo::Text* label = fo::CreateText(circle, fmt::format("Prize {}", static_cast<int>(sector)),
                                         std::to_string(FortuneWheel::PrizeForRestAngle(restAngle)),
                                         Anchor::Center, at, {180, 60});
        wheel->prizeLabels.push_back(&fo::UiRect::Of(label->gameObject()));
    }
    // Must equal the radius used for the starting places, or the labels would jump when the wheel
    // first moves them.
    wheel->labelRadius = kLabelRadius;
    // The height is 40 + 300 + 20 = 360: the wheel's centre, its radius, and 20 units beyond the
    // rim.
    fo::CreateImage(panel, "Pointer", "Triangle", Anchor::Center, {0, 40 + kWheelRadius + 20},
                    {60, 60});
    fo::Button* turn =
        fo::CreateButton(panel, "TurnButton", "Spin", Anchor::Bottom, {0, 120}, kButton);
    wheel->spinTurnCount =
        fo::CreateText(panel, "SpinCount", "0", Anchor::BottomRight, {-200, 120}, {200, 80});
    fo::GameObject& prize = fo::CreatePanel(panel, "YouGotPanel")->gameObject();
    fo::CreateBackdrop(prize);
    prize.SetActive(false);
    wheel->youGot = fo::CreateText(prize, "YouGot", "0", Anchor::Center, {0, 60}, {600, 100});
    fo::Button* collect =
        fo::CreateButton(prize, "CloseButton", "Collect", Anchor::Center, {0, -100}, kButton);
    // Collect just hides the prize panel; this handler touches neither the wallet nor the wheel.
    collect->onClick.AddListener([hide = fo::Ref<fo::GameObject>(&prize)] {
        if (fo::GameObject* p = hide.Get()) {
            p->SetActive(false);
        }
    });
    wheel->turnButton = turn;
    wheel->circle = &circle;
    wheel->youGotPanel = &prize;
    wheel->spinWheelPanel = &panel;
    wheel->closeButton = closeControl;
    wheel->wallet = targets.wallet;
    IconBeside(*wheel->spinTurnCount, "SpinsIcon");
    // The corner shows coins; spins have their own figure at the bottom right, in spinTurnCount.
    BalanceCorner(panel, targets.wallet, BalanceLabel::Shows::Coins);
    OnClick<FortuneWheel>(turn, fo::Ref<FortuneWheel>(wheel), &FortuneWheel::TurnWheel);
    return wheel;
}
