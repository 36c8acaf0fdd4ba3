#pragma once
// The star-rating panel the level-complete flow shows. The player lights stars up to the one
// pressed; confirming a rating of at least `yourLimit` (a star index, from 0) sends them to
// the game's store page and remembers it in "rate", so the panel is not offered again. Both
// the confirm and the later control hand back to whoever showed the panel through the
// continue hook once the panel is hidden.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"

#include <functional>
#include <string>
#include <vector>

namespace fo {
class AppServices;
class KeyValueStore;
}  // namespace fo

class RatingPrompt : public fo::Component {
public:
    std::string yellowStar;                 // sprite of a lit star
    std::string blackStar;                  // sprite of an unlit star
    std::vector<fo::Ref<fo::Button>> btns;  // from the first star; each shows its own Image
    int yourLimit = 3;
    int ratedStars = 0;  // index of the star pressed last
    bool press = false;  // a star was pressed since the last confirmation

    // What the scene hands in: the device's address opener, the saves, the game's store
    // page and the hook that goes on with the level-complete flow.
    void SetAppServices(fo::AppServices* app) { app_ = app; }
    void SetStore(fo::KeyValueStore* store) { store_ = store; }
    void SetStorePage(std::string address) { storePage_ = std::move(address); }
    void SetContinueHook(std::function<void()> hook) { continue_ = std::move(hook); }

    // Star button `star` (its own index). An index without a button is logged and ignored.
    void RateUs(int star);
    // The confirm control. Without a pressed star nothing happens and the panel stays.
    void Confirm();
    // The later control: hides the panel.
    void RemindMeLater();

    std::string TypeName() const override { return "RatingPrompt"; }

protected:
    void Start() override;

private:
    void ShowStar(std::size_t index, bool lit);
    void HideAndContinue();

    fo::AppServices* app_ = nullptr;
    fo::KeyValueStore* store_ = nullptr;
    std::string storePage_;
    std::function<void()> continue_;
};
