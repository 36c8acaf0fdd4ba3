/*
 * A star press and its confirmation are separate steps joined by `press` and `ratedStars`: RateUs
 * records the choice and repaints the row, Confirm consumes it. Start paints the row unlit.
 * Confirm and RemindMeLater both end in HideAndContinue, so the level-complete flow resumes
 * whichever way the player leaves.
 */
#include "extras/RatingPrompt.h"

#include "core/SavedKeys.h"
#include "extras/AddressOpener.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"

void RatingPrompt::Start() {
    for (std::size_t i = 0; i < btns.size(); ++i) {
        ShowStar(i, false);
    }
}

void RatingPrompt::RateUs(int star) {
    if (star < 0 || star >= static_cast<int>(btns.size())) {
        fo::Log::Errorf("RatingPrompt: star {} has no button (the panel has {}); ignored", star,
                        btns.size());
        return;
    }
    press = true;
    ratedStars = star;
    for (std::size_t i = 0; i < btns.size(); ++i) {
        // Indices count from 0, so pressing star 2 lights three stars: 0, 1 and 2.
        ShowStar(i, static_cast<int>(i) <= star);
    }
}

void RatingPrompt::Confirm() {
    if (!press) {
        return;
    }
    press = false;
    // With the default limit of 3, the fourth star opens the store page; index 2 just closes the
    // panel and saves nothing.
    if (ratedStars >= yourLimit) {
        OpenAddress(app_, storePage_, "RatingPrompt");
        if (store_) {
            store_->SetInt(SavedKeys::kRate, 1);
        } else {
            fo::Log::Error("RatingPrompt: no store was handed in; the rating is not remembered");
        }
    }
    HideAndContinue();
}

void RatingPrompt::RemindMeLater() {
    HideAndContinue();
}

void RatingPrompt::HideAndContinue() {
    // Hiding comes before the hook, so a hook that shows this panel again is not undone.
    gameObject().SetActive(false);
    if (continue_) {
        continue_();
    } else {
        fo::Log::Error("RatingPrompt: no continue hook was handed in; the flow cannot go on");
    }
}

void RatingPrompt::ShowStar(std::size_t index, bool lit) {
    fo::Button* button = btns[index].Get();
    fo::Image* image = button ? button->GetComponent<fo::Image>() : nullptr;
    if (!image) {
        fo::Log::Errorf("RatingPrompt: star {} has no button with a picture; skipped", index);
        return;
    }
    image->SetSprite(lit ? yellowStar : blackStar);
}
