#pragma once
// The elapsed clock of a level run. It counts scaled time up from 0 while it is not paused
// (so the time scale 0 of pause and of the objectives view stops it), shows the time on the
// level screen, and rates the run with 1 to 3 stars against the level's reference time.
//
// Each run's clock starts paused; the level controller it is handed to starts it when the
// briefing leads to play and stops it when the level-end sequence begins. A second clock in
// one scene removes itself.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>

class LevelReferenceTimes;

namespace fo {
class Text;
}  // namespace fo

class ElapsedClock : public fo::Component {
public:
    static constexpr float kDefaultReferenceTime = 120.0f;

    // ---- set by the scene -------------------------------------------------------------
    const LevelReferenceTimes* referenceTimes = nullptr;  // the reference-time asset (content)
    fo::Ref<fo::Text> timeText;
    // ---- the count --------------------------------------------------------------------
    bool paused = true;
    float elapsed = 0.0f;  // play time of this run, seconds
    std::string shownText;
    float referenceTime = kDefaultReferenceTime;  // of the stored level

    // 1, 2 or 3 for the elapsed time so far; logs "Star Received==" and the number.
    int Stars();

    std::string TypeName() const override { return "ElapsedClock"; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // The reference time of the stored level; the default is kept (logged) when there is none.
    void ReadReferenceTime();

    bool removed_ = false;  // a second clock, on its way out
    // The whole second shownText was made for: the text changes once a second, not per frame.
    long long shownSecond_ = -1;
};
