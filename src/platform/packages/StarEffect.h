#pragma once
// The level-complete star effect: a background effect and three star slots. The scene picks
// the look (which star picture, which star effect, which background effect, each a number
// into the package's sets); SetStars chooses how many stars the next Play shows (1 to 3);
// Play shows the effect and brings the stars in one after another, `starInterval` seconds of
// real time apart (it plays while the game is paused); Hide takes it all away at once.
//
// CreateStarEffect builds the object tree: "<name>" > "Background" and "Star 1".."Star 3",
// each an Image whose sprite follows the chosen look ("StarBg_<n>", "Star_<n>").

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <array>
#include <string>

namespace fo {
class GameObject;
class Image;
}  // namespace fo

namespace fo::packages {

class StarEffect : public Component {
public:
    static constexpr int kMaxStars = 3;

    int starImage = 0;  // which star picture
    int starFx = 0;     // which star effect (the burst each star arrives with)
    int bgFx = 0;       // which background effect
    float starInterval = 0.4f;

    Ref<GameObject> background;
    std::array<Ref<GameObject>, kMaxStars> stars;

    void SetChoices(int image, int fx, int bg);
    // 1..3; other counts are logged and limited to that range.
    void SetStars(int count);
    int starCount() const { return count_; }
    void Play();
    void Hide();

    bool playing() const { return playing_; }
    // Stars on screen now (0 while hidden, rising to starCount while playing).
    int shownStars() const { return shown_; }
    // The sprite names the current choices give.
    std::string StarSpriteName() const;
    std::string BackgroundSpriteName() const;
    // Puts the chosen pictures on the background and star images.
    void ApplyLook();

    std::string TypeName() const override { return "StarEffect"; }

private:
    Routine BringStarsIn();
    void ShowStars(int shown);

    int count_ = kMaxStars;
    int shown_ = 0;
    bool playing_ = false;
    RoutineId routine_ = 0;
};

// The effect's tree under `parent` (a canvas or a UI object), hidden until played.
StarEffect* CreateStarEffect(GameObject& parent, std::string name = "StarEffect");

}  // namespace fo::packages
