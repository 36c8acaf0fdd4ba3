// Commands about the game's ad layer: which banners are up, which ad-manager calls the
// screens made, and the application going to the background and back.

#include "ads/AdManager.h"
#include "automation/Driver.h"

#include <fmt/format.h>

namespace fo::automation {
namespace {

AdManager* Manager(Driver& d) {
    return AdManager::Instance(d.engine());
}

std::optional<std::string> CheckSlotWord(const std::string& word) {
    if (!ParseBannerSlot(word)) {
        return "SLOT is slot1, slot2, rect or unity, not " + word;
    }
    return std::nullopt;
}

Outcome ExpectBanner(Driver& d, const Args& a) {
    std::optional<BannerSlot> slot = ParseBannerSlot(a[0]);
    AdManager* ads = Manager(d);
    if (!ads) {
        return Outcome::Fail("no AdManager is alive");
    }
    const bool showing = slot && ads->IsBannerShowing(*slot);
    if (showing == (a[1] == "showing")) {
        return Outcome::Ok();
    }
    return Outcome::Fail(a[0] + (showing ? " is showing" : " is hidden"));
}

Outcome ExpectAdCalls(Driver& d, const Args& a) {
    AdManager* ads = Manager(d);
    if (!ads) {
        return Outcome::Fail("no AdManager is alive");
    }
    const std::string made = fmt::format("{}", fmt::join(ads->TakeCallRecord(), ","));
    if (made == a[0]) {
        return Outcome::Ok();
    }
    return Outcome::Fail("calls since the last check: \"" + made + "\"");
}

Outcome AppPause(Driver& d, const Args& a) {
    const bool paused = OnOffOf(a[0]);
    // Going to the background loses focus first; coming back regains it after resuming.
    if (paused) {
        d.engine().SetApplicationFocus(false);
        d.engine().SetApplicationPause(true);
    } else {
        d.engine().SetApplicationPause(false);
        d.engine().SetApplicationFocus(true);
    }
    return Outcome::Ok();
}

}  // namespace

void RegisterAdCommands(Driver& d) {
    d.AddExpectation("banner", {"banner SLOT showing|hidden", 2, 2, ExpectBanner,
                                EachWord({CheckSlotWord, OneOf("banner", {"showing", "hidden"})})});
    d.AddExpectation("ad-calls", {"ad-calls \"ShowBanner02,ShowBanner,...\"", 1, 1, ExpectAdCalls});
    d.AddCommand("app-pause", {"app-pause on|off", 1, 1, AppPause, EachWord({OnOff("app-pause")})});
}

}  // namespace fo::automation
