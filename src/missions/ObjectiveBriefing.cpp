/*
 * Types a level's three objective lines into labels and later shows which objectives the run
 * achieved. Awake fixes the level index, and OnEnable then copies the lines into the level's
 * objective records, where ShowResults reads them back. StartTyping launches a routine that types
 * line after line and ends by showing the OK button. ShowResults and TickAchievedObjectives both
 * go through EvaluateLevel, which refreshes taskDone on the records before they are read.
 */
#include "missions/ObjectiveBriefing.h"

#include "missions/LevelRun.h"
#include "missions/StoredLevelNumber.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <algorithm>
#include <array>

namespace {

// Matches the three labels and ticks of each panel; the arrays below are sized by it.
constexpr std::size_t kShownObjectives = 3;

// Bytes of the UTF-8 character starting at `at`, so a typed character is never split.
std::size_t CharacterLength(const std::string& text, std::size_t at) {
    // Continuation bytes have the form 10xxxxxx. For the bytes C3 A9 the loop steps over A9 and
    // the length is 2; for a plain ASCII letter it is 1.
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        ++end;
    }
    return end - at;
}

}  // namespace

// Has to run before OnEnable, which picks the lines by levelIndex. A stored level number of 1
// gives index 0.
void ObjectiveBriefing::Awake() {
    levelIndex = StoredLevelNumber(engine(), "ObjectiveBriefing") - 1;
}

void ObjectiveBriefing::OnEnable() {
    // The lines are copied on the first enable only; later enables leave the records alone.
    if (linesStored_) {
        return;
    }
    linesStored_ = true;
    auto* records = CurrentObjectives();
    if (!records) {
        fo::Log::Errorf("ObjectiveBriefing: level index {} is outside levelsInfo ({} levels)",
                        levelIndex, objectivesPerLevel.size());
        return;
    }
    // Fewer than three objectives is logged but not fatal: the loop below stops at the shorter of
    // the two counts.
    if (records->size() < kShownObjectives) {
        fo::Log::Errorf("ObjectiveBriefing: level index {} has {} objectives, 3 are shown",
                        levelIndex, records->size());
    }
    const std::array<const std::vector<std::string>*, kShownObjectives> lines = {
        &objectiveLines1, &objectiveLines2, &objectiveLines3};
    for (std::size_t i = 0; i < std::min(kShownObjectives, records->size()); ++i) {
        (*records)[i].taskText = LevelLine(*lines[i], static_cast<int>(i) + 1);
    }
}

std::string ObjectiveBriefing::LevelLine(const std::vector<std::string>& lines,
                                         int lineNumber) const {
    // Each line array is checked on its own, as its length may differ from that of
    // objectivesPerLevel.
    if (levelIndex < 0 || levelIndex >= static_cast<int>(lines.size())) {
        fo::Log::Errorf(
            "ObjectiveBriefing: objectiveLines{} has no line for level index {} ({} lines)",
            lineNumber, levelIndex, lines.size());
        return {};
    }
    return lines[static_cast<std::size_t>(levelIndex)];
}

// The pointer leads into objectivesPerLevel, so changing the size of that vector can invalidate
// it.
std::vector<Objective>* ObjectiveBriefing::CurrentObjectives() {
    if (levelIndex < 0 || levelIndex >= static_cast<int>(objectivesPerLevel.size())) {
        return nullptr;
    }
    return &objectivesPerLevel[static_cast<std::size_t>(levelIndex)].objectiveTasks;
}

// The texts are stored in members first, and the routine reads each one only when its line begins.
void ObjectiveBriefing::StartTyping() {
    briefingText1 = LevelLine(objectiveLines1, 1);
    briefingText2 = LevelLine(objectiveLines2, 2);
    briefingText3 = LevelLine(objectiveLines3, 3);
    if (!typingSource || !typingClip) {
        fo::Log::Warning("ObjectiveBriefing: no typing sound set; the briefing types silently");
    }
    StartRoutine(TypeBriefing());
}

// Each TypeLine is awaited to its end, so the lines never overlap. The pause comes between lines
// only; the OK button follows the third line at once.
fo::Routine ObjectiveBriefing::TypeBriefing() {
    co_await TypeLine(briefingText1, briefingLabel1);
    StopTypingSound();
    co_await fo::WaitForSeconds(linePause);
    co_await TypeLine(briefingText2, briefingLabel2);
    StopTypingSound();
    co_await fo::WaitForSeconds(linePause);
    co_await TypeLine(briefingText3, briefingLabel3);
    StopTypingSound();
    if (okButton) {
        okButton->SetActive(true);
    } else {
        fo::Log::Error("ObjectiveBriefing: no OkButon set; the briefing cannot be confirmed");
    }
    // Set even without a button, so code that waits for the typing to end is not held up.
    typingCompleted = true;
}

// Text and label are taken by value because the routine keeps its parameters across waits, when a
// caller's reference might no longer be valid.
fo::Routine ObjectiveBriefing::TypeLine(std::string text, fo::Ref<fo::Text> label) {
    if (!label && !text.empty()) {
        fo::Log::Errorf("ObjectiveBriefing: no briefing label for \"{}\"", text);
    }
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = CharacterLength(text, at);
        // The label is looked up again for each character, since it may go away during a wait.
        // Characters are appended, so text already in the label stays in front.
        if (fo::Text* shown = label.Get()) {
            shown->SetText(shown->text() + text.substr(at, length));
        }
        if (typingSource && typingClip) {
            typingSource->PlayOneShot(typingClip, kTypingVolume);
        }
        at += length;
        co_await fo::WaitForSeconds(characterWait);
    }
}

// Called after each line so that its clicks do not run on into the pause.
void ObjectiveBriefing::StopTypingSound() {
    if (typingSource) {
        typingSource->Stop();
    }
}

std::vector<Objective>* ObjectiveBriefing::EvaluateLevel(const char* caller) {
    auto* records = CurrentObjectives();
    if (!records) {
        fo::Log::Errorf("ObjectiveBriefing.{}: level index {} is outside levelsInfo", caller,
                        levelIndex);
        return nullptr;
    }
    // Without a run the records are still returned with their earlier taskDone, so ShowResults can
    // still fill in the lines.
    if (!run_) {
        fo::Log::Errorf("ObjectiveBriefing.{}: no level run; nothing is evaluated", caller);
        return records;
    }
    for (Objective& record : *records) {
        record.Evaluate(run_->counters);
    }
    return records;
}

void ObjectiveBriefing::ShowResults() {
    auto* records = EvaluateLevel("LevelUp_Text");
    if (!records) {
        return;
    }
    const std::array<fo::Text*, kShownObjectives> labels = {resultLabel1.Get(), resultLabel2.Get(),
                                                            resultLabel3.Get()};
    const std::array<fo::Toggle*, kShownObjectives> ticks = {resultTick1.Get(), resultTick2.Get(),
                                                             resultTick3.Get()};
    // Labels beyond the number of records keep their present text.
    for (std::size_t i = 0; i < std::min(kShownObjectives, records->size()); ++i) {
        const Objective& record = (*records)[i];
        if (labels[i]) {
            labels[i]->SetText(record.taskText);
        }
        // Ticks only ever go on: an earlier tick stays whatever this evaluation says.
        if (record.taskDone && ticks[i]) {
            ticks[i]->SetIsOn(true);
        }
    }
}

void ObjectiveBriefing::TickAchievedObjectives() {
    auto* records = EvaluateLevel("CheckObjectiveStatus");
    if (!records) {
        return;
    }
    const std::array<fo::Toggle*, kShownObjectives> ticks = {viewTick1.Get(), viewTick2.Get(),
                                                             viewTick3.Get()};
    for (std::size_t i = 0; i < std::min(kShownObjectives, records->size()); ++i) {
        if ((*records)[i].taskDone && ticks[i]) {
            ticks[i]->SetIsOn(true);
        }
    }
}

// Works on one record and leaves the others' taskDone untouched. For n = 1 it reads index 0;
// without a run it returns the last result.
std::optional<bool> ObjectiveBriefing::EvaluateObjective(int n) {
    auto* records = CurrentObjectives();
    if (!records || n < 1 || n > static_cast<int>(records->size())) {
        return std::nullopt;
    }
    Objective& record = (*records)[static_cast<std::size_t>(n - 1)];
    if (run_) {
        record.Evaluate(run_->counters);
    }
    return record.taskDone;
}
