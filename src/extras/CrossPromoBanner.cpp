/*
 * GameIndex ties the picture on show to the address the download control opens, so both lists must
 * keep the same order. SetGames has to run before Start, which takes TotalAds from the list and,
 * in random mode, makes its single pick; otherwise Start begins the timed cycle.
 */
#include "extras/CrossPromoBanner.h"

#include "extras/AddressOpener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

void CrossPromoBanner::SetGames(const std::vector<PromotedGame>& games) {
    AllAdsTextures.clear();
    AllGamesURL.clear();
    for (const PromotedGame& game : games) {
        AllAdsTextures.push_back(game.picture);
        AllGamesURL.push_back(game.address);
    }
}

void CrossPromoBanner::Start() {
    Ad = GetComponent<fo::Image>();
    if (!Ad) {
        fo::Log::Error("CrossPromoBanner: no image on its object; the pictures cannot be shown");
    }
    TotalAds = static_cast<int>(AllAdsTextures.size()) - 1;
    if (RandomMode) {
        ShowRandomAds();
    } else {
        // Cycling sets no picture yet: until the first move the image keeps its own sprite, while
        // GameIndex already decides what the download control opens.
        StartRoutine(Cycle());
    }
}

// Routines stop when the banner is hidden; showing it again resumes the cycle.
void CrossPromoBanner::OnEnable() {
    // On the first enable Start has not run and will begin the cycle itself; without this check
    // two cycles could run together.
    if (started() && !RandomMode) {
        StartRoutine(Cycle());
    }
}

fo::Routine CrossPromoBanner::Cycle() {
    for (;;) {
        co_await fo::WaitForSeconds(kCycleSeconds);
        ShowRandomAds();
    }
}

void CrossPromoBanner::ShowRandomAds() {
    if (AllAdsTextures.empty()) {
        fo::Log::Error("CrossPromoBanner: no promoted games; nothing to show");
        return;
    }
    if (RandomMode) {
        GameIndex = engine().random().Range(0, static_cast<int>(AllAdsTextures.size()));
    } else {
        // With three games TotalAds is 2 and the index goes 0, 1, 2, 0.
        GameIndex = GameIndex < TotalAds ? GameIndex + 1 : 0;
    }
    // TotalAds is taken at start and GameIndex is a scene field: neither may index outside
    // the list as it is now.
    if (GameIndex < 0 || GameIndex >= static_cast<int>(AllAdsTextures.size())) {
        GameIndex = 0;
    }
    if (fo::Image* image = Ad.Get()) {
        image->SetSprite(AllAdsTextures[static_cast<std::size_t>(GameIndex)]);
    }
}

void CrossPromoBanner::DownloadBtnClick() {
    // The address list is checked on its own because it can be shorter than the picture list.
    if (GameIndex < 0 || GameIndex >= static_cast<int>(AllGamesURL.size())) {
        fo::Log::Errorf("CrossPromoBanner: game {} has no store address ({} are set); ignored",
                        GameIndex, AllGamesURL.size());
        return;
    }
    OpenAddress(app_, AllGamesURL[static_cast<std::size_t>(GameIndex)], "CrossPromoBanner");
}
