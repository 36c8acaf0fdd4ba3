#pragma once
// The mission banner of the level screen. Each ShowGamePlayNotification picks the message of
// the stored level (and, in two-task levels, of the mission's stage), starts the 60 s task
// countdown for most messages, and shows the banner. Other mission components write their
// own text into _notificationText after calling it.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <optional>
#include <string>
#include <string_view>

namespace fo {
class Animator;
class GameObject;
class Text;
}  // namespace fo

class MissionBanner : public fo::Component {
public:
    static constexpr float kTaskSeconds = 60.0f;

    fo::Ref<fo::Animator> AnimatorComponent;  // taken from the label's object; not driven here
    fo::Ref<fo::GameObject> notificationPanel;
    fo::Ref<fo::Text> _notificationText;
    static inline fo::Ref<MissionBanner> _instace;

    void ShowGamePlayNotification();
    void HideGamePlayNotification();
    void ShowRunTimeNotification();

    std::string TypeName() const override { return "MissionBanner"; }

protected:
    void OnEnable() override;

private:
    // Levels 3 to 12: one task, message and timer whatever the stage.
    bool SingleTaskLevel(int level);
    // Levels 14 to 17: one chain, only the first match acts.
    void LateLevels(int level);
    // Levels 7 and 13: the stage decides.
    void TruckLevels();
    // EnemiesLeft and TaskLeft of the kill counter; nothing (logged) when there is none.
    struct Stage {
        int enemiesLeft = 0;
        int taskLeft = 0;
    };
    std::optional<Stage> CurrentStage() const;
    int StoredLevel() const;

    void SetMessage(std::string_view message);
    void StartTaskTimer();
    void ShowTimerPanel(bool show);

    bool published_ = false;
};
