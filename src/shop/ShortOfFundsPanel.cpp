/*
 * Turns a shortage into a paused panel and a watched video into a wallet payment. An offer goes
 * from WatchVideoFor to the ad layer's callback, then through Answered to Grant, with the item
 * carried inside the callback rather than read back from the store. The stored flags serve only
 * the picture of an opening without an item. Each outcome of an offer that reaches the panel is
 * written to the optional status label.
 */
#include "shop/ShortOfFundsPanel.h"

#include "core/GameStore.h"
#include "core/SavedKeys.h"
#include "core/Wallet.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

namespace {

constexpr const char* kWho = "UnSufficient_PanelShow";

// Indexes itemIcons, whose order is not the enum's: Coins is the first enumerator but has icon 2,
// so casting the enum would show the wrong picture.
std::size_t IconOf(ShortItem item) {
    switch (item) {
        case ShortItem::Health:
            return 0;
        case ShortItem::Grenades:
            return 1;
        case ShortItem::Coins:
            return 2;
    }
    return 2;
}

}  // namespace

void ShortOfFundsPanel::Start() {
    if (requestRewardedAds) {
        requestRewardedAds();
    }
}

void ShortOfFundsPanel::Open(ShortItem item) {
    ShowPicture(item);
    // Writes this one flag and leaves the other two as stored, which is why the picture is taken
    // from the argument.
    GameStore(engine(), kWho).SetInt(FlagKey(item), 1);
    Reveal();
}

void ShortOfFundsPanel::Open() {
    fo::KeyValueStore& store = GameStore(engine(), kWho);
    // The first flag found wins: with grenades and coins both at 1, the grenade picture shows.
    // With no flag set, the image keeps the sprite it had.
    for (ShortItem item : {ShortItem::Health, ShortItem::Grenades, ShortItem::Coins}) {
        if (store.GetInt(FlagKey(item)) == 1) {
            ShowPicture(item);
            break;
        }
    }
    Reveal();
}

void ShortOfFundsPanel::Reveal() {
    if (fo::GameObject* panel = thisPanel.Get()) {
        panel->SetActive(true);
    } else {
        fo::Log::Error("UnSufficient_PanelShow: no panel to show");
    }
    engine().SetTimeScale(0.0);
}

void ShortOfFundsPanel::Close() {
    if (fo::GameObject* panel = thisPanel.Get()) {
        panel->SetActive(false);
    }
    engine().SetTimeScale(1.0);
    // An empty item matches none of the three, so every flag is written as 0.
    SetFlags(std::nullopt);
}

bool ShortOfFundsPanel::isOpen() const {
    const fo::GameObject* panel = thisPanel.Get();
    return panel && panel->activeSelf();
}

void ShortOfFundsPanel::ShowPicture(ShortItem item) {
    if (fo::Image* image = targetImage.Get()) {
        image->SetSprite(itemIcons[IconOf(item)]);
    }
}

// Comparing an optional with a plain item is false when the optional is empty. Grenades therefore
// writes health 0, grenades 1, coins 0.
void ShortOfFundsPanel::SetFlags(std::optional<ShortItem> item) {
    fo::KeyValueStore& store = GameStore(engine(), kWho);
    fo::StoreTransaction transaction(store);  // the three flags change together
    for (ShortItem each : {ShortItem::Health, ShortItem::Grenades, ShortItem::Coins}) {
        store.SetInt(FlagKey(each), item == each ? 1 : 0);
    }
}

void ShortOfFundsPanel::WatchVideo() {
    WatchVideoFor(std::nullopt);
}

void ShortOfFundsPanel::WatchVideoFor(std::optional<ShortItem> item) {
    // Runs before the connection check, so an offer refused offline still leaves its flag set
    // until the panel closes or another item is offered.
    if (item) {
        SetFlags(item);
    }
    if (!internetAvailable || !internetAvailable()) {
        Status("No internet connection");
        if (showNoNetwork) {
            showNoNetwork();
        } else {
            fo::Log::Error("UnSufficient_PanelShow: offline and no no-network panel to show");
        }
        return;
    }
    if (!playRewardedVideo) {
        Status("No video is available right now");
        fo::Log::Error("UnSufficient_PanelShow: no ad layer handed in; no video shown");
        return;
    }
    // The number and the status are set before the ad layer is called, so an answer given inside
    // that call still finds its request waiting and its message is not overwritten by the loading
    // text.
    const std::uint64_t request = nextRequest_++;
    waiting_ = request;
    Status("Loading video...");
    fo::Ref<ShortOfFundsPanel> self(this);
    // The grant goes by the item chosen now, whatever flags later offers set.
    playRewardedVideo(item ? FlagKey(*item) : "", [self, request, item](bool granted) {
        if (ShortOfFundsPanel* panel = self.Get()) {
            panel->Answered(request, item, granted);
        } else {
            fo::Log::Error("UnSufficient_PanelShow: a video was answered after its panel went");
        }
    });
}

void ShortOfFundsPanel::Answered(std::uint64_t request, std::optional<ShortItem> item,
                                 bool granted) {
    // Only the newest request ends the wait. If 1 and 2 are both out, the answer to 1 leaves 2
    // waiting, yet a granted 1 is still paid.
    if (waiting_ == request) {
        waiting_.reset();
    }
    if (!granted) {
        Status("No reward: the video did not play to its end");
        return;
    }
    if (!item) {
        Status("Thanks for watching");
        return;
    }
    Grant(*item);
}

void ShortOfFundsPanel::Grant(ShortItem item) {
    Wallet* purse = wallet.Get();
    if (!purse) {
        fo::Log::Error("UnSufficient_PanelShow: no wallet handed in; the reward is lost");
        return;
    }
    switch (item) {
        case ShortItem::Coins:
            purse->AddCoins(grants.coins);
            // The cast drops any fraction from the message only; the wallet receives the full
            // float.
            Status(fmt::format("You got {} coins", static_cast<int>(grants.coins)));
            break;
        case ShortItem::Grenades:
            purse->PurchaseGrenades(grants.grenades, true);
            Status(fmt::format("You got {} grenades", grants.grenades));
            break;
        case ShortItem::Health:
            purse->PurchaseHealthBoxes(grants.healthBoxes, true);
            Status(fmt::format("You got {} health boxes", grants.healthBoxes));
            break;
    }
    ++grantsPaid_;
    fo::Log::Infof("UnSufficient_PanelShow: rewarded video paid for {}", FlagKey(item));
    // Called after the wallet is paid, so counters refreshed here read the new amounts.
    if (onGranted) {
        onGranted();
    }
}

void ShortOfFundsPanel::Status(const std::string& text) {
    if (fo::Text* label = statusLabel.Get()) {
        label->SetText(text);
    }
}
