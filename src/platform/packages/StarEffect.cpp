/*
 * Shows the star effect by switching prepared objects on and off, with a routine spacing the stars
 * in time. Play first resets everything through Hide, then applies the look, shows the background
 * and starts BringStarsIn, which calls ShowStars with a rising count. The routine id in routine_
 * links the two: Hide uses it to stop a sequence that is still running. CreateStarEffect builds
 * the objects and fills the references the other methods work through.
 */
#include "platform/packages/StarEffect.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"

#include <algorithm>

namespace fo::packages {

void StarEffect::SetChoices(int image, int fx, int bg) {
    starImage = image;
    starFx = fx;
    bgFx = bg;
    ApplyLook();
}

void StarEffect::SetStars(int count) {
    if (count < 1 || count > kMaxStars) {
        Log::Warningf("StarEffect {}: {} stars asked, showing {}", gameObject().name(), count,
                      std::clamp(count, 1, kMaxStars));
    }
    count_ = std::clamp(count, 1, kMaxStars);
}

void StarEffect::Play() {
    // Stops a sequence still under way, so a second Play starts again from no stars instead of
    // running beside the first.
    Hide();
    gameObject().SetActive(true);
    ApplyLook();
    if (GameObject* bg = background.Get()) {
        bg->SetActive(true);
    }
    playing_ = true;
    routine_ = StartRoutine(BringStarsIn());
}

void StarEffect::Hide() {
    // Zero means that no sequence is waiting to be stopped.
    if (routine_ != 0) {
        StopRoutine(routine_);
        routine_ = 0;
    }
    playing_ = false;
    ShowStars(0);
    if (GameObject* bg = background.Get()) {
        bg->SetActive(false);
    }
}

Routine StarEffect::BringStarsIn() {
    for (int i = 1; i <= count_; ++i) {
        ShowStars(i);
        // No wait follows the last star: three stars at 0.4 seconds appear at 0, 0.4 and 0.8
        // seconds.
        if (i < count_) {
            co_await WaitForSecondsRealtime(starInterval);
        }
    }
    // playing_ stays true here; the finished effect remains on screen until Hide.
    routine_ = 0;
}

void StarEffect::ShowStars(int shown) {
    shown_ = shown;
    for (int i = 0; i < kMaxStars; ++i) {
        if (GameObject* star = stars[static_cast<std::size_t>(i)].Get()) {
            // Slots fill from the front: a count of 2 lights slots 0 and 1, and 0 clears them all.
            star->SetActive(i < shown);
        }
    }
}

std::string StarEffect::StarSpriteName() const {
    return "Star_" + std::to_string(starImage);
}

std::string StarEffect::BackgroundSpriteName() const {
    return "StarBg_" + std::to_string(bgFx);
}

// Slots without an object or an Image are passed over, so a partly wired effect still gets the
// rest of its look.
void StarEffect::ApplyLook() {
    for (const auto& star : stars) {
        if (GameObject* object = star.Get()) {
            if (auto* image = object->GetComponent<Image>()) {
                image->SetSprite(StarSpriteName());
            }
        }
    }
    if (GameObject* bg = background.Get()) {
        if (auto* image = bg->GetComponent<Image>()) {
            image->SetSprite(BackgroundSpriteName());
        }
    }
}

StarEffect* CreateStarEffect(GameObject& parent, std::string name) {
    GameObject* root = CreateUiObject(parent, std::move(name));
    auto* effect = root->AddComponent<StarEffect>();
    Image* bg = CreateImage(*root, "Background", "", Anchor::Center, {0, 0}, {900, 500});
    bg->raycastTarget = false;
    effect->background = Ref<GameObject>(&bg->gameObject());
    for (int i = 0; i < StarEffect::kMaxStars; ++i) {
        // The three slots land at x -220, 0 and 220, with the middle one raised by 40.
        Image* star = CreateImage(*root, "Star " + std::to_string(i + 1), "", Anchor::Center,
                                  {(i - 1) * 220.0f, i == 1 ? 40.0f : 0.0f}, {180, 180});
        star->raycastTarget = false;
        effect->stars[static_cast<std::size_t>(i)] = Ref<GameObject>(&star->gameObject());
    }
    // Runs after the references are filled, since Hide and ApplyLook reach the images only through
    // them.
    effect->Hide();
    effect->ApplyLook();
    return effect;
}

}  // namespace fo::packages
