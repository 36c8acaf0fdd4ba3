#pragma once
// The mission banner of the level screen. Each ShowMissionMessage picks the message of the
// stored level (and, in two-task levels, of the mission's stage, read from the run's kill
// counter), starts the run's task countdown for most messages, and shows the banner.
// Other mission components write their own text into messageText after calling it.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace fo {
class GameObject;
class Text;
}  // namespace fo

class MissionCountdown;
struct LevelRun;

class MissionBanner : public fo::Component {
public:
    explicit MissionBanner(std::shared_ptr<LevelRun> run = nullptr) : run_(std::move(run)) {}

    fo::Ref<fo::GameObject> panel;
    fo::Ref<fo::Text> messageText;
    float taskSeconds = 0.0f;  // the task countdown a message starts (content)

    void ShowMissionMessage();
    void Hide();
    void Show();

    std::string TypeName() const override { return "MissionBanner"; }

private:
    // Levels 3 to 12: one task, message and timer whatever the stage.
    bool SingleTaskLevel(int level);
    // Levels 14 to 17: one chain, only the first match acts.
    void LateLevels(int level);
    // Levels 7 and 13: the stage decides.
    void TruckLevels();
    // enemiesLeft and tasksLeft of the kill counter; nothing (logged) when there is none.
    struct Stage {
        int enemiesLeft = 0;
        int taskLeft = 0;
    };
    std::optional<Stage> CurrentStage() const;
    int StoredLevel() const;

    void SetMessage(std::string_view message);
    void StartTaskTimer();
    void ShowTimerPanel(bool show);
    MissionCountdown* Countdown() const;

    std::shared_ptr<LevelRun> run_;
};
