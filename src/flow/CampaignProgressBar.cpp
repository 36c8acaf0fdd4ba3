#include "flow/CampaignProgressBar.h"

#include "core/GameStore.h"
#include "core/SavedKeys.h"
#include "flow/LevelSelect.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

std::string CampaignProgressBar::FormatPercentage(float fraction) {
    const int percent = static_cast<int>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * 100.0f));
    return fmt::format("{:02d}%", percent);
}

void CampaignProgressBar::Refresh() {
    // The bar shows before the level list has ever opened: on a first run it must read
    // the unlock the list will write, not an absent key.
    WriteFirstRunUnlocks(engine());
    LevelsCompleted = static_cast<float>(
        GameStore(engine(), "CampaignProgressBar").GetInt(SavedKeys::kEasyLevelUnlock));
    if (TotalLevels > 0.0f) {
        Percentage = std::clamp(LevelsCompleted / TotalLevels, 0.0f, 1.0f);
    } else {
        fo::Log::Errorf("CampaignProgressBar: TotalLevels is {}; the bar stays empty", TotalLevels);
        Percentage = 0.0f;
    }
    if (fo::Image* bar = FillBar.Get()) {
        bar->SetFillAmount(Percentage);
    }
    if (fo::Text* text = PercentageText.Get()) {
        text->SetText(FormatPercentage(Percentage));
    }
}
