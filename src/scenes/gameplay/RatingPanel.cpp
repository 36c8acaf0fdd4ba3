/*
 * Puts a RatingPrompt on the given panel and wires the panel's controls to it. A star tap calls
 * RateUs with that star's index, while the confirm and later controls call their own prompt
 * methods. The prompt receives its services, store page and continue hook here. Click listeners
 * hold a Ref to the prompt, so a click that comes after it is gone does nothing.
 */
#include "scenes/gameplay/RatingPanel.h"

#include "extras/RatingPrompt.h"
#include "extras/StoreSettings.h"
#include "flow/LevelEndSequence.h"
#include "platform/app/AppServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFactory.h"
#include "scenes/gameplay/GameplayHud.h"

#include <string>

namespace {

// The member pointer lets one helper serve both controls. A null control, or one without a Button,
// is logged and left unwired, and building goes on.
void OnClick(fo::GameObject* control, fo::Ref<RatingPrompt> prompt, void (RatingPrompt::*op)()) {
    fo::Button* button = control ? control->GetComponent<fo::Button>() : nullptr;
    if (!button) {
        fo::Log::Error("rating panel: a confirm or later control is missing");
        return;
    }
    button->onClick.AddListener([prompt, op] {
        if (RatingPrompt* target = prompt.Get()) {
            (target->*op)();
        }
    });
}

}  // namespace

void BuildRatingPanel(fo::Engine& e, fo::GameObject* ratingPanel, std::function<void()> goOn) {
    if (!ratingPanel) {
        fo::Log::Error("rating panel: the level screen has no rating panel");
        return;
    }
    auto* prompt = ratingPanel->AddComponent<RatingPrompt>();
    prompt->yellowStar = "Star";
    prompt->blackStar = "Ring";
    prompt->yourLimit = kGoodRatingFrom;
    for (int i = 0; i < kRatingStars; ++i) {
        // Centres run from -360 to 360 in steps of 180, which puts the third star at x = 0.
        const glm::vec2 position{-360.0f + 180.0f * static_cast<float>(i), 140.0f};
        fo::Button* star = fo::CreateButton(*ratingPanel, "Star " + std::to_string(i + 1), "",
                                            fo::Anchor::Center, position, {140, 140});
        prompt->btns.emplace_back(star);
        fo::Ref<RatingPrompt> ref(prompt);
        star->onClick.AddListener([ref, i] {
            if (RatingPrompt* target = ref.Get()) {
                // The index counts from 0 while the object names count from 1: "Star 4" passes 3,
                // which equals kGoodRatingFrom.
                target->RateUs(i);
            }
        });
    }
    prompt->SetAppServices(e.services().Get<fo::AppServices>());
    prompt->SetStore(e.services().Get<fo::KeyValueStore>());
    if (const auto* addresses = e.services().Get<StoreSettings>()) {
        prompt->SetStorePage(addresses->storePage);
    } else {
        fo::Log::Error("rating panel: no store settings; a good rating opens nothing");
    }
    prompt->SetContinueHook(std::move(goOn));
    OnClick(ratingPanel->FindChild("RateButton"), prompt, &RatingPrompt::Confirm);
    OnClick(ratingPanel->FindChild("LaterButton"), prompt, &RatingPrompt::RemindMeLater);
}

void BuildLevelRatingPanel(fo::Engine& e, const GameplayHud& hud, LevelEndSequence& levelEnd) {
    // If the sequence is gone when the prompt calls the hook, nothing happens.
    BuildRatingPanel(e, hud.ratingPanel, [end = fo::Ref<LevelEndSequence>(&levelEnd)] {
        if (LevelEndSequence* sequence = end.Get()) {
            sequence->RatingPanelDone();
        }
    });
}
