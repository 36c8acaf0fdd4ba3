#pragma once
// The daily-rewards screen: seven day buttons ("Day 1".."Day 7", each showing its prize) and
// a close button. Only the day that can be claimed now takes presses; pressing it claims.
// Days already claimed in the current run of days read "Claimed". The buttons refresh
// whenever the panel is shown and after each claim.
//
// CreateDailyRewardPanel builds it: "<name>" (Panel, DailyRewards, DailyRewardPanel) >
// "Title", "Day 1".."Day 7" (Buttons), "Close" (Button). Bind the coin sink on the
// DailyRewards component before the player can press.

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/packages/DailyRewards.h"

#include <array>
#include <string>

namespace fo {
class Button;
class GameObject;
}  // namespace fo

namespace fo::packages {

class DailyRewardPanel : public Component {
public:
    Ref<DailyRewards> rewards;
    std::array<Ref<Button>, DailyRewards::kDays> dayButtons;
    Ref<Button> closeButton;

    // The close button hid the panel.
    Event<> onClosed;

    void Refresh();
    // The label a day button shows now.
    std::string DayLabel(int day) const;

    std::string TypeName() const override { return "DailyRewardPanel"; }

protected:
    void OnEnable() override { Refresh(); }

private:
    friend DailyRewardPanel* CreateDailyRewardPanel(GameObject& parent, std::string name);
    void Bind();
};

DailyRewardPanel* CreateDailyRewardPanel(GameObject& parent, std::string name = "DailyRewardPanel");

}  // namespace fo::packages
