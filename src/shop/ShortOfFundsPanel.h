#pragma once
// The panel that opens when coins, grenades or health boxes run short, in the menu and in a
// level. It pauses the game behind it (time scale 0) and offers rewarded videos.
//
// Opening: the picture follows the item this call asks for, and that item's flag is stored
// ("Coins", "Gernades" or "Health" = 1); a flag left over from an earlier opening (flags
// survive restarts while the panel stays open) never picks the picture. Without an item the
// picture is chosen from the flags as they stand (health, then grenades, then coins).
// Closing hides it, restores time scale 1 and clears the three flags.
//
// Watch-video offers set their item's flag (and clear the other two), then need a connection:
// offline the no-network panel shows instead. Online the video is asked for with the item's
// flag as its purpose; the answer comes back once, to this panel only, and a granted answer
// pays by that purpose through the wallet's rewarded operations (amounts from content).
// The offer without an item asks for a video that grants nothing. A video that ends without
// its reward grants nothing and the status says so.
//
// The scene hands in the wallet, the pictures, and the hooks to the connection check and to
// the ad layer; `onGranted` tells the scene to refresh its counters.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "shop/ShopContent.h"
#include "shop/ShortItem.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class Wallet;

namespace fo {
class GameObject;
class Image;
class Text;
}  // namespace fo

class ShortOfFundsPanel : public fo::Component {
public:
    // A rewarded video for `purpose`; `answer(granted)` is called once when it is settled.
    using RewardedVideo =
        std::function<void(const std::string& purpose, std::function<void(bool granted)> answer)>;

    fo::Ref<fo::GameObject> thisPanel;
    fo::Ref<fo::Image> targetImage;
    // Sprite names: 0 health box, 1 grenade, 2 coins.
    std::array<std::string, 3> itemIcons = {"HealthBoxIcon", "GrenadeIcon", "CoinsIcon"};
    fo::Ref<fo::Text> statusLabel;  // optional: what the last offer did
    fo::Ref<Wallet> wallet;
    RewardedGrants grants;

    std::function<bool()> internetAvailable;   // unset: offline
    std::function<void()> showNoNetwork;       // the no-network panel
    std::function<void()> requestRewardedAds;  // preloads videos when the panel starts
    RewardedVideo playRewardedVideo;
    std::function<void()> onGranted;  // a reward was paid into the wallet

    // Opens for `item`.
    void Open(ShortItem item);
    // Opens with the picture of the flags as they stand.
    void Open();
    void Close();
    bool isOpen() const;

    void WatchVideo();  // grants nothing
    void WatchVideoForCoins() { WatchVideoFor(ShortItem::Coins); }
    void WatchVideoForGrenades() { WatchVideoFor(ShortItem::Grenades); }
    void WatchVideoForHealth() { WatchVideoFor(ShortItem::Health); }

    // Rewards paid since the scene started (automation and tests).
    int grantsPaid() const { return grantsPaid_; }
    // A video asked for and not answered yet.
    bool waitingForVideo() const { return waiting_.has_value(); }

    std::string TypeName() const override { return "UnSufficient_PanelShow"; }

protected:
    void Start() override;

private:
    void Reveal();  // shows the panel and pauses the game
    void WatchVideoFor(std::optional<ShortItem> item);
    void ShowPicture(ShortItem item);
    void SetFlags(std::optional<ShortItem> item);
    void Answered(std::uint64_t request, std::optional<ShortItem> item, bool granted);
    void Grant(ShortItem item);
    void Status(const std::string& text);

    std::optional<std::uint64_t> waiting_;
    std::uint64_t nextRequest_ = 1;
    int grantsPaid_ = 0;
};
