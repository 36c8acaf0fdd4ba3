/*
 * Builds the daily-rewards screen and keeps its cards in step with the calendar component on the
 * same object. The factory creates the object tree, hands the panel its references, then binds the
 * listeners and draws the first state. A press claims through the calendar and redraws every card,
 * so the panel keeps no claim state of its own.
 */
#include "platform/packages/DailyRewardPanel.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

#include <fmt/format.h>

namespace fo::packages {

std::string DailyRewardPanel::DayLabel(int day) const {
    const DailyRewards* calendar = rewards.Get();
    const auto index = static_cast<std::size_t>(day);
    if (!calendar) {
        return fmt::format("Day {}", day + 1);
    }
    const int next = calendar->NextDay();
    // A run finished today: the calendar starts over tomorrow, so every day reads claimed.
    const bool runDone = next == 0 && calendar->ClaimedToday();
    // With next = 3, days 0 to 2 read claimed and day 3 still shows its prize.
    if (runDone || day < next) {
        return fmt::format("Day {}\nClaimed", day + 1);
    }
    return fmt::format("Day {}\n{} coins", day + 1, static_cast<int>(calendar->prizes[index]));
}

void DailyRewardPanel::Refresh() {
    const DailyRewards* calendar = rewards.Get();
    for (int day = 0; day < DailyRewards::kDays; ++day) {
        Button* button = dayButtons[static_cast<std::size_t>(day)].Get();
        // Unset slots are skipped, so a refresh is harmless before the references are filled in.
        if (!button) {
            continue;
        }
        // After the seventh claim NextDay is 0 again, but CanClaim keeps day 1 disabled until the
        // date moves on.
        button->SetInteractable(calendar && calendar->CanClaim() && calendar->NextDay() == day);
        if (auto* label = button->gameObject().GetComponentInChildren<Text>(true)) {
            label->SetText(DayLabel(day));
        }
    }
}

// Needs every button reference set, and should run once, since each call adds another set of
// listeners.
void DailyRewardPanel::Bind() {
    Ref<DailyRewardPanel> self(this);
    for (auto& dayButton : dayButtons) {
        // No day is captured: any card claims the calendar's next day, so Refresh must leave only
        // that card pressable.
        dayButton->onClick.AddListener([self] {
            if (DailyRewardPanel* panel = self.Get(); panel && panel->rewards) {
                panel->rewards->Claim();
                panel->Refresh();
            }
        });
    }
    closeButton->onClick.AddListener([self] {
        if (DailyRewardPanel* panel = self.Get()) {
            panel->gameObject().SetActive(false);
            panel->onClosed.Invoke();
        }
    });
}

DailyRewardPanel* CreateDailyRewardPanel(GameObject& parent, std::string name) {
    Panel* background = CreatePanel(parent, std::move(name), 80.0f);
    GameObject& root = background->gameObject();
    auto* calendar = root.AddComponent<DailyRewards>();
    CreateText(root, "Title", "Daily Rewards", Anchor::Top, {0, -60}, {800, 90})->fontSize = 56;
    for (int day = 0; day < DailyRewards::kDays; ++day) {
        // Four cards above, three below: day 5 gives column 1, so x = -160 and y = -180.
        const glm::vec2 position{(day % 4) * 320.0f - 480.0f, day < 4 ? 120.0f : -180.0f};
        Button* card = CreateButton(root, fmt::format("Day {}", day + 1), "", Anchor::Center,
                                    position, {280, 240});
        // The day and its prize take two or three lines: a button's one-line size would
        // spill them out of the card.
        if (GameObject* label = card->gameObject().FindChild("Text")) {
            label->GetComponent<Text>()->fontSize = 44;
        }
    }
    auto* panel = root.AddComponent<DailyRewardPanel>();
    panel->rewards = Ref<DailyRewards>(calendar);
    for (int day = 0; day < DailyRewards::kDays; ++day) {
        // Found by name, so this format must match the one the cards were created with.
        panel->dayButtons[static_cast<std::size_t>(day)] =
            Ref<Button>(root.FindChild(fmt::format("Day {}", day + 1))->GetComponent<Button>());
    }
    panel->closeButton =
        Ref<Button>(CreateButton(root, "Close", "Close", Anchor::TopRight, {-40, -40}, {160, 80}));
    panel->Bind();
    panel->Refresh();
    return panel;
}

}  // namespace fo::packages
