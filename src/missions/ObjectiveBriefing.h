#pragma once
// The level's objective briefing and its ticks. At level start it types the level's three
// objective lines into the briefing labels, one character per short wait in game time with a
// typing click, then shows the briefing's OK button. At level end it fills the
// level-complete panel with the lines and ticks the objectives achieved; the objectives view
// of the level screen ticks them the same way.
//
// Objectives are judged against the level run's counters. The level index is the stored
// "LevelNumber" minus 1, read when the component is created.
// A level index the editor data does not cover is a content fault: it is logged, the
// briefing types nothing and the OK button still appears, so the player is never stuck.

#include "missions/LevelObjectives.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fo {
class AudioSource;
class GameObject;
class Text;
class Toggle;
}  // namespace fo

struct LevelRun;

class ObjectiveBriefing : public fo::Component {
public:
    explicit ObjectiveBriefing(std::shared_ptr<LevelRun> run = nullptr) : run_(std::move(run)) {}

    // Seconds of game time per typed character and between lines (content).
    double characterWait = 0.0;
    double linePause = 0.0;
    static constexpr float kTypingVolume = 0.5f;

    std::string briefingText1, briefingText2, briefingText3;
    fo::Ref<fo::Text> briefingLabel1, briefingLabel2, briefingLabel3;
    std::vector<std::string> objectiveLines1, objectiveLines2, objectiveLines3;
    bool typingCompleted = false;
    fo::Ref<fo::GameObject> okButton;
    int levelIndex = 0;  // level index: stored "LevelNumber" minus 1
    fo::Ref<fo::AudioSource> typingSource;
    fo::AudioClipPtr typingClip;
    fo::Ref<fo::Text> resultLabel1, resultLabel2, resultLabel3;
    fo::Ref<fo::Toggle> resultTick1, resultTick2, resultTick3;
    fo::Ref<fo::Toggle> viewTick1, viewTick2, viewTick3;
    std::vector<LevelObjectives> objectivesPerLevel;

    // Starts typing the briefing (the level controller calls it once, at level start).
    void StartTyping();
    // Evaluates the level's objectives and fills the level-complete panel's lines and ticks.
    void ShowResults();
    // Evaluates the level's objectives and ticks the achieved ones in the objectives view.
    void TickAchievedObjectives();

    // The level's objective list, or null when the level index is outside objectivesPerLevel.
    std::vector<Objective>* CurrentObjectives();
    // Evaluates objective n (1-based, as shown) and returns whether it is achieved; nothing
    // when the level has no such objective. For automation's `expect objective N`.
    std::optional<bool> EvaluateObjective(int n);

    std::string TypeName() const override { return "ObjectiveBriefing"; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    fo::Routine TypeBriefing();
    fo::Routine TypeLine(std::string text, fo::Ref<fo::Text> label);
    void StopTypingSound();
    // The entry at levelIndex of one of the three line arrays; "" (logged) when missing.
    std::string LevelLine(const std::vector<std::string>& lines, int lineNumber) const;
    // Evaluate on every record of the level's list, first to last; null when none.
    std::vector<Objective>* EvaluateLevel(const char* caller);

    std::shared_ptr<LevelRun> run_;
    bool linesStored_ = false;
};
