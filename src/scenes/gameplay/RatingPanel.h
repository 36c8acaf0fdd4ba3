#pragma once
// The level-complete rating panel: five star buttons ("Star 1".."Star 5"), the rating prompt
// on the panel, its confirm ("RateButton") and later ("LaterButton") controls. A good rating
// opens the game's store page and is remembered in "rate"; either control then hands back
// through `goOn`, which leads the level-complete flow on.

#include <functional>

namespace fo {
class Engine;
class GameObject;
}  // namespace fo

class LevelEndSequence;
struct GameplayHud;

inline constexpr int kRatingStars = 5;
// The star index from which a rating counts as good (the fourth star).
inline constexpr int kGoodRatingFrom = 3;

void BuildRatingPanel(fo::Engine& e, fo::GameObject* ratingPanel, std::function<void()> goOn);

// The level screen's rating panel, leading the level-end sequence on when it is done.
void BuildLevelRatingPanel(fo::Engine& e, const GameplayHud& hud, LevelEndSequence& levelEnd);
