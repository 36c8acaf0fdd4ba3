#pragma once
// The elapsed clock of a level run. It counts scaled time up from 0 while it is not paused
// (so the time scale 0 of pause and of the objectives view stops it), shows the time on the
// level screen, and rates the run with 1 to 3 stars against the level's reference time.
//
// The pause flag and the reference time belong to the program, not to a scene: a run that
// ends without completing leaves the clock unpaused, and the next scene's clock then counts
// from its first frame. A second clock in one scene removes itself.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>

class LevelReferenceTimes;

namespace fo {
class Text;
}  // namespace fo

class ElapsedClock : public fo::Component {
public:
    static constexpr float kDefaultMaxTime = 120.0f;

    const LevelReferenceTimes* mgameEmpire = nullptr;  // the reference-time asset (content)
    fo::Ref<fo::Text> timeText;
    float timeCounter = 0.0f;  // elapsed play time of this run, seconds
    std::string str;           // last text shown
    static inline fo::Ref<ElapsedClock> instance;
    static inline bool isTimerPaused = true;
    static inline float maxTime = kDefaultMaxTime;  // reference time of the current level

    // 1, 2 or 3 for the elapsed time so far; logs "Star Received==" and the number.
    int givingStars();

    std::string TypeName() const override { return "ElapsedClock"; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // The reference time of the stored level; maxTime is kept (logged) when there is none.
    void ReadReferenceTime();

    bool removed_ = false;  // a second clock, on its way out
};
