#pragma once
// The mission banner of the level screen. Each ShowMissionMessage names the task that is open
// in the stored level, as the level's content says: in a one-task level its task, whatever
// the stage; in a two-task level, once every enemy is down (read from the run's kill
// counter), the first task while both are open and the second after. It says that task's
// message, does its countdown step (start the run's task countdown, hide its panel, or
// neither), and shows the banner. A level without tasks keeps the label's text. Other
// mission components write their own text into messageText after calling it.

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
struct GameContent;
struct LevelRun;
struct TaskObjectContent;

class MissionBanner : public fo::Component {
public:
    explicit MissionBanner(std::shared_ptr<LevelRun> run = nullptr) : run_(std::move(run)) {}

    fo::Ref<fo::GameObject> panel;
    fo::Ref<fo::Text> messageText;
    float taskSeconds = 0.0f;              // the task countdown a message starts (content)
    const GameContent* content = nullptr;  // the levels whose tasks the banner names

    void ShowMissionMessage();
    void Hide();
    void Show();

    std::string TypeName() const override { return "MissionBanner"; }

private:
    // The task the banner names in `level`, or null (no content, no task, or not its stage).
    const TaskObjectContent* OpenTask(int level) const;
    void Announce(const TaskObjectContent& task);
    // enemiesLeft and tasksLeft of the kill counter; nothing (logged) when there is none.
    struct Stage {
        int enemiesLeft = 0;
        int taskLeft = 0;
    };
    std::optional<Stage> CurrentStage() const;

    void SetMessage(std::string_view message);
    void StartTaskTimer();
    void ShowTimerPanel(bool show);
    MissionCountdown* Countdown() const;

    std::shared_ptr<LevelRun> run_;
};
