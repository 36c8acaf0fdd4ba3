#pragma once
// The cross-promotion banner: a picture of one of the developer's other games, and a
// download control that opens the store page of the game on show. Cycling, it moves to the
// next game every 5 s of game time (the first move 5 s after start; it stops while the time
// scale is 0 or the banner is hidden); in random mode it picks one game at start.

#include "extras/StoreSettings.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"

#include <string>
#include <vector>

namespace fo {
class AppServices;
}

class CrossPromoBanner : public fo::Component {
public:
    static constexpr double kCycleSeconds = 5.0;

    std::vector<std::string> AllAdsTextures;  // one sprite per promoted game
    std::vector<std::string> AllGamesURL;     // each game's store page, in the same order
    int GameIndex = 0;                        // the game on show
    int TotalAds = 0;                         // the last index, set at start
    fo::Ref<fo::Image> Ad;                    // the image on this object, taken at start
    bool RandomMode = false;

    void SetAppServices(fo::AppServices* app) { app_ = app; }
    // Fills both lists from the content's promoted games.
    void SetGames(const std::vector<PromotedGame>& games);

    // The banner's control: opens the store page of the game on show.
    void DownloadBtnClick();
    // The next game (or a random one) onto the banner.
    void ShowRandomAds();

    std::string TypeName() const override { return "CrossPromoBanner"; }

protected:
    void Start() override;
    void OnEnable() override;

private:
    fo::Routine Cycle();

    fo::AppServices* app_ = nullptr;
};
