/*
 * Finds the task open in the stored level, puts its message on the label, carries out its
 * countdown step and then turns the panel on. The stage comes from the run's kill counter and the
 * timer from the same run, both looked up at each use rather than kept. A missing reference is
 * logged and only its own step is skipped, so the remaining steps still run.
 */
#include "missions/MissionBanner.h"

#include "missions/GameContent.h"
#include "missions/KillCounter.h"
#include "missions/LevelRun.h"
#include "missions/MissionCountdown.h"
#include "missions/StoredLevelNumber.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* kWho = "MissionBanner";

}  // namespace

void MissionBanner::ShowMissionMessage() {
    // Null is a normal answer here: the label keeps its last text and the banner is shown all the
    // same.
    if (const TaskObjectContent* task = OpenTask(StoredLevelNumber(engine(), kWho))) {
        Announce(*task);
    }
    Show();
}

// The result points into the content's own task list, so use it only while that content stays
// alive and unchanged.
const TaskObjectContent* MissionBanner::OpenTask(int level) const {
    if (!content) {
        fo::Log::Errorf("{}: no level content set; the message stays", kWho);
        return nullptr;
    }
    const LevelContent* levelContent = content->Level(level);
    if (!levelContent || levelContent->Tasks.empty()) {
        return nullptr;  // no task (or a level outside the content): the text stays
    }
    const std::vector<TaskObjectContent>& tasks = levelContent->Tasks;
    // Answered before the kill counter is read, so a one-task level can name its task without one.
    if (tasks.size() == 1) {
        return &tasks.front();
    }
    const auto stage = CurrentStage();
    // Keeps the index below inside the list. With two tasks, taskLeft 2 gives 2 - 2 = 0 and
    // taskLeft 1 gives 2 - 1 = 1, but 0 would give 2, one past the end.
    if (!stage || stage->enemiesLeft != 0 || stage->taskLeft < 1 ||
        stage->taskLeft > static_cast<int>(tasks.size())) {
        return nullptr;
    }
    // Both tasks open: the first; one left: the second.
    return &tasks[tasks.size() - static_cast<std::size_t>(stage->taskLeft)];
}

void MissionBanner::Announce(const TaskObjectContent& task) {
    SetMessage(task.message);
    switch (task.countdown) {
        case TaskCountdown::Start:
            ShowTimerPanel(true);
            StartTaskTimer();
            break;
        case TaskCountdown::Hide:
            ShowTimerPanel(false);
            break;
        case TaskCountdown::Keep:
            break;
    }
}

std::optional<MissionBanner::Stage> MissionBanner::CurrentStage() const {
    // A null run and an empty counter reference both end at the log line below.
    if (const KillCounter* counter = run_ ? run_->killCounter.Get() : nullptr) {
        return Stage{counter->enemiesLeft, counter->tasksLeft};
    }
    fo::Log::Errorf("{}: the level run has no kill counter; the message stays", kWho);
    return std::nullopt;
}

MissionCountdown* MissionBanner::Countdown() const {
    MissionCountdown* timer = run_ ? run_->countdown.Get() : nullptr;
    if (!timer) {
        fo::Log::Errorf("{}: the level run has no mission countdown; no task timer", kWho);
    }
    return timer;
}

void MissionBanner::SetMessage(std::string_view message) {
    if (messageText) {
        messageText->SetText(message);
    } else {
        fo::Log::Errorf("{}: no messageText set; message \"{}\" not shown", kWho, message);
    }
}

void MissionBanner::StartTaskTimer() {
    if (MissionCountdown* timer = Countdown()) {
        timer->StartCountdown(taskSeconds);
    }
}

void MissionBanner::ShowTimerPanel(bool show) {
    MissionCountdown* timer = Countdown();
    if (!timer) {
        return;
    }
    if (timer->timerPanel) {
        timer->timerPanel->SetActive(show);
    } else {
        fo::Log::Errorf("{}: MissionCountdown has no timerPanel set", kWho);
    }
}

void MissionBanner::Hide() {
    if (panel) {
        panel->SetActive(false);
    } else {
        fo::Log::Errorf("{}: no panel set", kWho);
    }
}

void MissionBanner::Show() {
    if (panel) {
        panel->SetActive(true);
    } else {
        fo::Log::Errorf("{}: no panel set", kWho);
    }
}
